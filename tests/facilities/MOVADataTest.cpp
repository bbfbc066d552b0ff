/*
 * Checks how the MOVA interface data is saved, loaded, summed and kept in step with the stages.
 * Most tests feed section text to Load and compare the result of Save with it character by
 * character, so the order and spelling of the lines are part of what is checked. The data lives in
 * a single shared object that closing the source deletes, which gives each test a fresh one with
 * default values. The last tests go through the structure changer and through a real file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/MOVAData.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The MOVA interface data ("[MOVAData]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

class MOVADataTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  static CDMOVAData& Mova() { return *CDMOVAData::GetInstance(); }
  // Takes one character per key, in the order of the keys, so the argument must have at least ten
  // characters.
  static QString Flags(const char* values) {
    const char* keys[] = {"Man Op G1:",
                          "Man Op RR:",
                          "Man Sel G1:",
                          "Man Sel RR:",
                          "No Lamp G1:",
                          "No Lamp RR:",
                          "Not Normal G1:",
                          "Not Normal RR:",
                          "Remote Reconnect Button G1:",
                          "Remote Reconnect Button RR:"};
    QString text;
    for (int i = 0; i < 10; ++i) text += QLatin1String(keys[i]) + QLatin1Char(values[i]) + u'\n';
    return text;
  }
  static QString Section(const QString& fBits, const QString& gBits, const char* flags, const QString& tail) {
    return QStringLiteral("[MOVAData]\nF Bits:") + fBits + QStringLiteral("\nG Bits:") + gBits + u'\n' +
           Flags(flags) + tail + QStringLiteral("**EOO\n");
  }
  // Load starts behind the section header, while Save writes it. The first line is therefore cut
  // off before saved text is loaded again.
  static QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

  CJyxDoc doc_;
};

TEST_F(MOVADataTest, ANewObjectSavesItsDefaultsAndLoadsThemBack) {
  const QString expected =
      Section(Repeat(",", 32), Repeat(",", 32), "0000000000",
              QStringLiteral("MOVA Compat Mode:0\nMOVA Ctrl Timer:24\nMOVA Deact Timer:2.0\n"
                             "MOVA RelTimer:1\n"));
  EXPECT_EQ(Save(Mova()), expected);
  // Eleven flags of 0 add 1 each, the control timer 25, "2.0" 50 + 46 + 48 + 3,
  // the release timer 2; empty names add nothing.
  EXPECT_EQ(Crc(Mova()), 185);
  ASSERT_EQ(Load(Mova(), Body(expected)), 0);
  EXPECT_EQ(Save(Mova()), expected);
}

TEST_F(MOVADataTest, EverySettingRoundTrips) {
  // Both lines carry 32 names, each ended by a comma: 2 + 29 + 1 for F and 1 + 31 for G. The
  // filled first and last places would reveal names shifted by one.
  const QString fBits = QStringLiteral("F1,F2,") + Repeat(",", 29) + QStringLiteral("F32,");
  const QString gBits = QStringLiteral("G1 A,") + Repeat(",", 31);
  const QString section =
      Section(fBits, gBits, "1010101010",
              QStringLiteral("MOVA Compat Mode:1\nMOVA Ctrl Timer:200\nMOVA Deact Timer:12.5\n"
                             "MOVA RelTimer:9\n"));
  ASSERT_EQ(Load(Mova(), Body(section)), 0);
  EXPECT_EQ(Save(Mova()), section);
  EXPECT_EQ(Mova().GetFBit(31), QStringLiteral("F32"));
  EXPECT_EQ(Mova().GetGBit(0), QStringLiteral("G1 A"));
  EXPECT_EQ(Mova().GetMovaDeactTimer(), QStringLiteral("12.5"));
  EXPECT_EQ(Mova().m_remoteReconnectG1, 1);
  EXPECT_EQ(Mova().m_remoteReconnectRR, 0);
  // Names: "F1" 70+49+2, "F2" 70+50+2, "F32" 70+51+50+3, "G1 A" 71+49+32+65+4;
  // flags 5 × 2 + 5 × 1, compat 2; timers 201, "12.5" 49+50+46+53+4, 10.
  EXPECT_EQ(Crc(Mova()), std::uint8_t(121 + 122 + 174 + 221 + 17 + 201 + 202 + 10));
}

TEST_F(MOVADataTest, BitNameLinesTakeOnlyNamesEndedByAComma) {
  // The C has no comma behind it, so it is not taken and the third name stays empty.
  ASSERT_EQ(Load(Mova(), QStringLiteral("F Bits:A,B,C\n**EOO\n")), 0);
  EXPECT_EQ(Mova().GetFBit(0), QStringLiteral("A"));
  EXPECT_EQ(Mova().GetFBit(1), QStringLiteral("B"));
  EXPECT_EQ(Mova().GetFBit(2), QString());
  // No comma at all: nothing changes.
  ASSERT_EQ(Load(Mova(), QStringLiteral("F Bits:X\n**EOO\n")), 0);
  EXPECT_EQ(Mova().GetFBit(0), QStringLiteral("A"));
  // More than 32 names: the first 32.
  ASSERT_EQ(
      Load(Mova(), QStringLiteral("G Bits:") + Repeat("g,", 31) + QStringLiteral("last,extra,\n**EOO\n")), 0);
  // The line has 31 short names and then two more. The 32nd is kept, and the 33rd is dropped
  // without making the load fail.
  EXPECT_EQ(Mova().GetGBit(31), QStringLiteral("last"));
  EXPECT_TRUE(
      Save(Mova()).contains(QStringLiteral("\nG Bits:") + Repeat("g,", 31) + QStringLiteral("last,\n")));
}

TEST_F(MOVADataTest, OtherLinesAreSkippedSilentlyAndAMissingEndReadsOn) {
  // Neither line stops the load. The first has no matching key, and the second has a known key but
  // no number, so the timer keeps its default of 24.
  ASSERT_EQ(Load(Mova(), QStringLiteral("Colour:%s%n\nMOVA Ctrl Timer:x\n**EOO\n")), 0);
  EXPECT_EQ(Mova().m_movaCtrlTimer, 24);
  // Without "**EOO" the following section's lines are read up to its end.
  ASSERT_EQ(Load(Mova(), QStringLiteral("[Stage]\nMOVA RelTimer:5\n**EOO\n[LRTData]\n")), 0);
  // The foreign header is skipped like any other unknown line, and reading ends at the first end
  // mark. If the text runs out before one is found, as in the last check, Load returns 1.
  EXPECT_EQ(Mova().m_movaRelTimer, 5);
  EXPECT_FALSE(Ui().WasShown(42049));
  EXPECT_EQ(Load(Mova(), QStringLiteral("MOVA RelTimer:6\n")), 1);
}

TEST_F(MOVADataTest, StagesOutsideTheNamesAndUnsafeNamesAreRefused) {
  const QString before = Save(Mova());
  // The two ends are treated differently: setting index 32 just returns false, while a negative
  // index throws. The getters throw at both ends, so callers must check the index before reading.
  EXPECT_FALSE(Mova().SetFBit(32, QStringLiteral("F")));
  EXPECT_FALSE(Mova().SetGBit(32, QStringLiteral("G")));
  EXPECT_THROW(Mova().SetFBit(-1, QStringLiteral("F")), std::invalid_argument);
  EXPECT_THROW(Mova().SetGBit(-1, QStringLiteral("G")), std::invalid_argument);
  EXPECT_THROW(Mova().GetFBit(32), std::invalid_argument);
  EXPECT_THROW(Mova().GetGBit(-1), std::invalid_argument);
  // These names would damage the saved section: a comma ends a name early, a line break starts a
  // new line that could set another value, and the end mark cuts the section short. Other control
  // characters are refused as well. Indexes 0 and 31 are valid, so only the name can be the
  // reason.
  const char* unsafe[] = {"F1,F2", "two\nlines", "x\rMOVA RelTimer:9", "end**EOO", "bell\x07"};
  for (const char* name : unsafe) {
    EXPECT_FALSE(Mova().SetFBit(0, QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Mova().SetGBit(31, QString::fromLatin1(name))) << name;
  }
  EXPECT_EQ(Save(Mova()), before);
  EXPECT_TRUE(Mova().SetFBit(31, QStringLiteral("O1/F8")));
  EXPECT_EQ(Mova().GetFBit(31), QStringLiteral("O1/F8"));
}

// The bit names are kept per stage: they move with their stage, a new stage
// has none and they go with their stage. (Kept at their index, they would
// name the bits of other stages after a stage was inserted or deleted.)
TEST_F(MOVADataTest, BitNamesFollowTheirStage) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  Mova().SetFBit(2, QStringLiteral("F3"));
  Mova().SetGBit(2, QStringLiteral("G3"));
  Mova().SetFBit(3, QStringLiteral("F4"));
  // Inserting at 0 moves every name up by one, so those at 2 and 3 are now at 3 and 4. Index 2
  // must be empty again, since a leftover name there would be a duplicate.
  ASSERT_TRUE(StructureChanger::InsertStage(0));
  EXPECT_EQ(Mova().GetFBit(0), QString());
  EXPECT_EQ(Mova().GetFBit(2), QString());
  EXPECT_EQ(Mova().GetFBit(3), QStringLiteral("F3"));
  EXPECT_EQ(Mova().GetGBit(3), QStringLiteral("G3"));
  EXPECT_EQ(Mova().GetFBit(4), QStringLiteral("F4"));
  // Deleting stage 3 removes F3 and G3 together. F4 moves down from 4 to 3, but its stage never
  // had a G name, so that one reads empty.
  ASSERT_TRUE(StructureChanger::DeleteStage(3));
  EXPECT_EQ(Mova().GetFBit(3), QStringLiteral("F4"));
  EXPECT_EQ(Mova().GetGBit(3), QString());
  EXPECT_EQ(Mova().GetFBit(31), QString());
}

TEST_F(MOVADataTest, TheSectionRoundTripsInAWholeConfiguration) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("mova.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  Mova().SetFBit(0, QStringLiteral("F1"));
  Mova().m_movaDeactTimer = QStringLiteral("3.5");
  Mova().m_noLampRR = 1;
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // The bytes are read before the second save writes to the same path. Closing the source in
  // between makes sure that the values checked later come from the file and not from the old
  // object.
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  EXPECT_EQ(CDMOVAData::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(Mova().GetFBit(0), QStringLiteral("F1"));
  EXPECT_EQ(Mova().GetMovaDeactTimer(), QStringLiteral("3.5"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
}

}  // namespace
