/*
 * Checks how a set of intergreen rows and settings is saved, loaded, bounded and kept in step with
 * the phases. A row names its from-phase by number and its to-phases by a bit mask, with 255 as
 * the from-phase of an unused row. The phase tests fill rows, change the structure through
 * StructureChanger and then look at the shifted numbers and bits. AllRed() creates the shared
 * object on first use and CloseSource removes it, so a row must be set before the structure
 * changes. The last tests cover a separate phase-by-phase matrix and a reload of the whole
 * document.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/IndependIntrgrns.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"

// The extended all-red facility ("[ExtendAllRed]") and its independent
// intergreens ("[ExtAllRedIndependIntrgrns]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

class ExtendAllRedTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  static CDExtendAllRed& AllRed() { return *CDExtendAllRed::GetInstance(); }
  static void MakePhases(int real, int dummy) {
    for (int i = 0; i < real; ++i) ASSERT_TRUE(StructureChanger::AppendRealPhase());
    for (int i = 0; i < dummy; ++i) ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  }
  // The text a new object saves. It also shows the sizes: 12 modes, 8 streams, 7 units with 8
  // detector names and 64 intergreen rows. Number lists have a blank before an entry, name lists
  // have none, and the keys come in saving order.
  static QString Default() {
    QString text = QStringLiteral("[ExtendAllRed]\nMode AR Ext:") + Repeat(" 0,", 12) +
                   QStringLiteral("\nMode AutoMax:") + Repeat(" 0,", 12) +
                   QStringLiteral("\nARExtIntTimes:") + Repeat(" 0,", 8) +
                   QStringLiteral("\nARExtDecTimes:") + Repeat(" 0,", 8) +
                   QStringLiteral("\nAR Max Time: 0, 0, 0, 0, 0, 0, 0, 0,\n");
    for (int unit = 0; unit < 7; ++unit) text += QStringLiteral("AR Ass Det[%1]:,,,,,,,,\n").arg(unit);
    text += QStringLiteral("IG Descriptions:") + Repeat(",", 64) + QStringLiteral("\nIG From Phases:") +
            Repeat(" 255,", 64) + QStringLiteral("\nIG To Phases:") + Repeat(" 0,", 64) +
            QStringLiteral("\nIG Inputs Names:") + Repeat(",", 64) + QStringLiteral("\nIG Max Times:") +
            Repeat(" 0,", 64) + QStringLiteral("\nIG AutoMax:") + Repeat(" 0,", 12) +
            QStringLiteral("\n**EOO\n");
    return text;
  }
  // Drops the header line, because Load takes the text that follows it.
  static QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }
  // A row in use: from-phase and to-phase mask.
  static void SetRow(int row, std::uint32_t from, std::uint32_t mask) {
    // Writes straight to the members without a range check, so row must be below 64. Bit k of the
    // mask stands for phase k, and a from of 0 is phase A, not an empty row.
    AllRed().m_igFromPhases[row] = from;
    AllRed().m_igToPhases[row] = mask;
  }

  CJyxDoc doc_;
};

// ---- the section

TEST_F(ExtendAllRedTest, ANewObjectSavesItsDefaultsAndLoadsThemBackUnchanged) {
  EXPECT_EQ(Save(AllRed()), Default());
  // 20 bytes of modes 0 to 9 and 24 stream bytes, each 0 adding 1; modes 10
  // and 11, the intergreen choices, the rows and the detectors add nothing.
  EXPECT_EQ(Crc(AllRed()), 44);
  ASSERT_EQ(Load(AllRed(), Body(Default())), 0);
  EXPECT_EQ(Save(AllRed()), Default());
  EXPECT_EQ(AllRed().GetNumIGRows(), 0);
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ExtendAllRedTest, EverySettingRoundTripsAndCountsAsItShould) {
  // Starts from the defaults and changes single entries. The key is part of the search text, so a
  // change cannot reach another line with the same numbers.
  QString section = Default();
  section.replace(QStringLiteral("Mode AR Ext: 0, 0,"), QStringLiteral("Mode AR Ext: 1, 0,"));
  section.replace(QStringLiteral("ARExtIntTimes: 0, 0, 0,"), QStringLiteral("ARExtIntTimes: 0, 0, 3,"));
  // The text between the first and second comma is entry 1, so the name lands in m_assDet[6][1].
  section.replace(QStringLiteral("AR Ass Det[6]:,,"), QStringLiteral("AR Ass Det[6]:,D6 B,"));
  section.replace(QStringLiteral("IG Descriptions:,"), QStringLiteral("IG Descriptions:AB,"));
  section.replace(QStringLiteral("IG From Phases: 255,"), QStringLiteral("IG From Phases: 2,"));
  // The mask is written as a signed 32-bit number: -2147483647 is 0x80000001, the bits of phases 0
  // and 31.
  section.replace(QStringLiteral("IG To Phases: 0,"), QStringLiteral("IG To Phases: -2147483647,"));
  section.replace(QStringLiteral("IG Inputs Names:,"), QStringLiteral("IG Inputs Names:*X,"));
  section.replace(QStringLiteral("IG Max Times: 0,"), QStringLiteral("IG Max Times: 300,"));
  // The long search text is needed to reach the twelfth entry, mode 11, which adds 2 to the
  // checksum when it is 1 and nothing when it is 0.
  section.replace(QStringLiteral("IG AutoMax: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"),
                  QStringLiteral("IG AutoMax: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,"));
  // The checksum expected after this load adds up to 503, which is 247 in one byte.
  ASSERT_EQ(Load(AllRed(), Body(section)), 0);
  EXPECT_EQ(Save(AllRed()), section);
  EXPECT_EQ(AllRed().m_igToPhases[0], 0x80000001u);
  EXPECT_EQ(AllRed().m_assDet[6][1], QStringLiteral("D6 B"));
  EXPECT_EQ(AllRed().GetIGInputName(0), QStringLiteral("*X"));
  EXPECT_EQ(AllRed().GetExtInt(2), 3);
  // 44, then: mode 0 one more, stream 2 three more; "AB" 65 + 66 + 2; from 2
  // (2 + 4), mask 0x80000001 (1 + 128 + 4), "*X" 42 + 88 + 2, 300 (44 + 1 + 4);
  // IG AutoMax of mode 11 (1 + 1); the detector name nothing.
  EXPECT_EQ(Crc(AllRed()), std::uint8_t(44 + 1 + 3 + 133 + 6 + 133 + 132 + 49 + 2));
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ExtendAllRedTest, ShortAndLongListLinesFillWhatTheyHold) {
  // Row 2 lies past the two entries of the line loaded next, so its value shows whether a short
  // line clears the rest.
  SetRow(2, 7, 1);
  ASSERT_EQ(Load(AllRed(), QStringLiteral("IG From Phases: 3, 255,\n"
                                          "Mode AutoMax: 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9,\n"
                                          "AR Ass Det[1]:D1,D2\n**EOO\n")),
            0);
  EXPECT_EQ(AllRed().m_igFromPhases[0], 3u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 255u);
  EXPECT_EQ(AllRed().m_igFromPhases[2], 7u);  // rows 2 to 63 as they were
  EXPECT_EQ(AllRed().m_igFromPhases[3], 255u);
  // The line holds fourteen values; the last two, both 9, find no mode and are dropped.
  EXPECT_EQ(AllRed().m_modeAutoMax, ByteArray(12, 1));
  // The text after the last ',' is not taken.
  EXPECT_EQ(AllRed().m_assDet[1][0], QStringLiteral("D1"));
  EXPECT_EQ(AllRed().m_assDet[1][1], QString());
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ExtendAllRedTest, AMaskWithBit31IsWrittenNegativeAndReadsBackTheSame) {
  // 0x80000004 has the top bit set, so as a signed number it is 2147483652 - 4294967296 =
  // -2147483644.
  SetRow(0, 0, 0x80000004u);
  const QString saved = Save(AllRed());
  EXPECT_TRUE(saved.contains(QStringLiteral("\nIG To Phases: -2147483644, 0,")));
  // Cleared first, so that the mask can only come back from the text.
  AllRed().m_igToPhases[0] = 0;
  ASSERT_EQ(Load(AllRed(), Body(saved)), 0);
  EXPECT_EQ(AllRed().m_igToPhases[0], 0x80000004u);
  EXPECT_EQ(Save(AllRed()), saved);
}

TEST_F(ExtendAllRedTest, UnknownLinesAreShownAndTheEndOfTheFileGivesOne) {
  EXPECT_EQ(Load(AllRed(), QStringLiteral("Colour:%s%n\n**EOO\n")), 0);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
  EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("CDExtendAllRed::") +
                                         StringTable::Instance().Text(42049) + QStringLiteral("Colour:%s%n"));
  // A known line alone is not enough: without **EOO the load returns 1.
  EXPECT_EQ(Load(AllRed(), QStringLiteral("IG AutoMax: 1,\n")), 1);
}

// ---- access

TEST_F(ExtendAllRedTest, RowsInUseCountTheGapsBelowTheLastOne) {
  EXPECT_EQ(AllRed().GetNumIGRows(), 0);
  // From-phase 0 with an empty mask is still a row in use. The count is the last used row plus
  // one, so row 5 gives 6 although rows 0 to 4 are unused.
  SetRow(5, 0, 0);
  EXPECT_EQ(AllRed().GetNumIGRows(), 6);
  SetRow(63, 31, 0);
  EXPECT_EQ(AllRed().GetNumIGRows(), 64);
}

TEST_F(ExtendAllRedTest, StreamSettersRefuseAnIndexBeyondTheArray) {
  DebugFlags::Set(1);
  EXPECT_EQ(AllRed().SetExtInt(7, 4), 0);
  EXPECT_EQ(AllRed().SetExtDec(0, 5), 0);
  EXPECT_EQ(AllRed().SetARMaxTime(3, 60), 0);
  EXPECT_EQ(AllRed().SetExtInt(8, 9), 1);
  EXPECT_TRUE(
      Ui().WasShownText(QStringLiteral("Index for All Red to be Set in CDExtendAllRed::SetExtInt \n "
                                       "is outside of current array bounds \n, Index 8  Upper Bound 7")));
  EXPECT_EQ(AllRed().SetExtDec(255, 9), 1);
  EXPECT_EQ(AllRed().SetARMaxTime(8, 9), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("CDExtendAllRed::SetARMaxTime \n")));
  EXPECT_EQ(AllRed().GetExtInt(7), 4);
  EXPECT_EQ(AllRed().GetExtInt(8), 0);
  EXPECT_EQ(AllRed().GetExtDec(0), 5);
  EXPECT_EQ(AllRed().GetExtDec(200), 0);
  EXPECT_EQ(AllRed().m_arMaxTime[3], 60);
  // Whole arrays: the first entries given, at most 8.
  EXPECT_EQ(AllRed().SetExtInts(ByteArray{1, 2, 3}), 0);
  // The three given values replace entries 0 to 2; entry 7 keeps the 4 set above.
  EXPECT_EQ(AllRed().GetExtInts(), ByteArray({1, 2, 3, 0, 0, 0, 0, 4}));
  EXPECT_EQ(AllRed().SetExtDecs(ByteArray(10, 9)), 0);
  EXPECT_EQ(AllRed().GetExtDecs(), ByteArray(8, 9));
  AllRed().SetModeAutoMax(11, 1);
  // Mode 12 is one past the end; the call is ignored and does not lengthen the array.
  AllRed().SetModeAutoMax(12, 1);
  EXPECT_EQ(AllRed().m_modeAutoMax.size(), 12u);
  EXPECT_EQ(AllRed().m_modeAutoMax[11], 1);
}

TEST_F(ExtendAllRedTest, DetectorAndInputNamesAreBoundedAndMustKeepTheirList) {
  EXPECT_TRUE(AllRed().SetAssociatedDetector(6, 7, QStringLiteral("DET 7")));
  EXPECT_EQ(AllRed().m_assDet[6][7], QStringLiteral("DET 7"));
  // Units go up to 6 and names up to 7. An index beyond that throws, unlike a bad text below,
  // which gives false.
  EXPECT_THROW(AllRed().SetAssociatedDetector(0, 8, QStringLiteral("D")), std::invalid_argument);
  EXPECT_THROW(AllRed().SetAssociatedDetector(7, 0, QStringLiteral("D")), std::invalid_argument);
  EXPECT_THROW(AllRed().GetIGInputName(64), std::invalid_argument);
  const QString before = Save(AllRed());
  // The names are saved as a comma-separated line, so a comma or line break would split a name and
  // **EOO would end the section. A control character is refused as well.
  for (const char* text : {"D1,D2", "two\nlines", "end**EOO", "bell\x07"})
    EXPECT_FALSE(AllRed().SetAssociatedDetector(0, 0, QString::fromLatin1(text))) << text;
  EXPECT_EQ(Save(AllRed()), before);
}

// ---- phase hooks

TEST_F(ExtendAllRedTest, RowsFollowInsertedAndDeletedPhases) {
  MakePhases(3, 0);
  SetRow(0, 1, 0b11);  // from B to A and B
  SetRow(1, 0, 0b100);
  // Phase number 1 and mask bit 1 both move up to 2, while bit 0 stays: row 0 gets from-phase 2
  // and mask 0b101.
  ASSERT_TRUE(StructureChanger::InsertRealPhase(1));
  // The new phase starts outside the mask.
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b101u);
  EXPECT_EQ(AllRed().m_igFromPhases[0], 2u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 0u);
  EXPECT_EQ(AllRed().m_igToPhases[1], 0b1000u);
  // Bit 0 is dropped and the higher bits move down one, so 0b101 becomes 0b10. Row 1 started from
  // phase 0 and becomes unused, yet its mask is shifted as well.
  ASSERT_TRUE(StructureChanger::DeletePhase(0));
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b10u);
  EXPECT_EQ(AllRed().m_igFromPhases[0], 1u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 255u);
  EXPECT_EQ(AllRed().m_igToPhases[1], 0b100u);
  // Unused rows stay unused.
  EXPECT_EQ(AllRed().m_igFromPhases[2], 255u);
  EXPECT_EQ(AllRed().GetNumIGRows(), 1);
}

TEST_F(ExtendAllRedTest, DeletingTheLastDummyPhaseDropsItsBitAndItsRows) {
  MakePhases(5, 5);
  SetRow(0, 9, 0x3FF);
  SetRow(1, 8, 0x200);
  // Ten phases use bits 0 to 9, and bit 9 is the last dummy phase. Row 0 starts from it and falls
  // out of use; row 1 only leads to it, so it stays in use with an empty mask.
  ASSERT_TRUE(StructureChanger::DeleteLastDummyPhase());
  EXPECT_EQ(AllRed().m_igToPhases[0], 0x1FFu);
  EXPECT_EQ(AllRed().m_igFromPhases[0], 255u);
  EXPECT_EQ(AllRed().m_igToPhases[1], 0u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 8u);
}

TEST_F(ExtendAllRedTest, RowsFromDummyPhasesFollowThemWhenTheLastRealPhaseGoes) {
  MakePhases(3, 2);
  SetRow(0, 2, 0b11100);  // from C, to C, D and E
  SetRow(1, 3, 0b00001);  // from D
  SetRow(2, 4, 0b00010);  // from E
  SetRow(3, 1, 0b11000);
  // C is the last real phase, index 2. D and E move from 3 and 4 to 2 and 3, so 0b11100 loses bit
  // 2 and shifts to 0b1100, while the from-phase 1 of row 3 stays.
  ASSERT_TRUE(StructureChanger::DeleteLastRealPhase());
  EXPECT_EQ(AllRed().m_igFromPhases[0], 255u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 2u);
  EXPECT_EQ(AllRed().m_igFromPhases[2], 3u);
  EXPECT_EQ(AllRed().m_igFromPhases[3], 1u);
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b1100u);
  EXPECT_EQ(AllRed().m_igToPhases[3], 0b1100u);
  EXPECT_EQ(AllRed().m_igToPhases[1], 0b1u);
}

TEST_F(ExtendAllRedTest, AnAppendedRealPhaseMovesTheDummyPhasesUp) {
  MakePhases(2, 1);
  SetRow(0, 2, 0b101);  // from the dummy phase C, to A and C
  SetRow(1, 1, 0b10);
  // The new real phase takes index 2 and pushes the dummy phase to 3. From-phase 2 turns to 3 and
  // mask bit 2 to bit 3, so 0b101 becomes 0b1001.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  EXPECT_EQ(AllRed().m_igFromPhases[0], 3u);
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b1001u);
  EXPECT_EQ(AllRed().m_igFromPhases[1], 1u);
  EXPECT_EQ(AllRed().m_igToPhases[1], 0b10u);
  // An appended dummy phase changes nothing; an inserted one moves those above it.
  ASSERT_TRUE(StructureChanger::AppendDummyPhase());
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b1001u);
  // Real phases now fill 0 to 2. The new dummy phase takes 3 and the old one goes to 4.
  ASSERT_TRUE(StructureChanger::InsertDummyPhase(3));
  EXPECT_EQ(AllRed().m_igFromPhases[0], 4u);
  EXPECT_EQ(AllRed().m_igToPhases[0], 0b10001u);
}

TEST_F(ExtendAllRedTest, HooksWithoutTheObject) {
  DebugFlags::Set(1);
  // GetPointer does not create the object, so the hooks below really run without one.
  ASSERT_EQ(CDExtendAllRed::GetPointer(), nullptr);
  EXPECT_EQ(CDExtendAllRed::AddRealPhase(0), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Position is not with the Group of current Dummy Phases CDExtendAllRed::AddDummyPhaseAt")));
  EXPECT_EQ(CDExtendAllRed::AddDummyPhaseAt(0), 1);
  EXPECT_EQ(CDExtendAllRed::DelPhaseAt(0), 1);
  // These three give no result; the check after them shows that they do not create the object.
  CDExtendAllRed::AppendRealPhase();
  CDExtendAllRed::DelLastRealPhase();
  CDExtendAllRed::DelLastDummyPhase();
  EXPECT_EQ(CDExtendAllRed::GetPointer(), nullptr);
}

// ---- independent intergreens

TEST_F(ExtendAllRedTest, IndependentIntergreensRefuseADummyInsertionInTheRealGroup) {
  DebugFlags::Set(1);
  MakePhases(3, 1);
  CDIndependIntrgrns& m = *CDIndependIntrgrns::GetInstance();
  ASSERT_EQ(m.GetSize(), 4);
  m.SetAt(1, 2, 1);
  const QString before = Save(m);
  // Position 2 belongs to the real phases 0 to 2, so the hook returns 1 and must leave the cells
  // alone.
  EXPECT_EQ(CDIndependIntrgrns::AddDummyPhaseAt(2), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral(
      "Position is not with the Group of current Dummy Phases CDIndependIntrgrns::AddDummyPhaseAt")));
  EXPECT_EQ(Save(m), before);
  // An appended real phase: a row and column of zeros at R - 1, before the dummy phase.
  ASSERT_TRUE(StructureChanger::AppendRealPhase());
  ASSERT_EQ(m.GetSize(), 5);
  EXPECT_EQ(m.GetAt(1, 2), 1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(m.GetAt(3, k), 0);
    EXPECT_EQ(m.GetAt(k, 3), 0);
  }
  EXPECT_EQ(Save(m), QStringLiteral("[ExtAllRedIndependIntrgrns]\n**SOA\nROW0: 0, 0, 0, 0, 0,\n"
                                    "ROW1: 0, 0, 1, 0, 0,\nROW2: 0, 0, 0, 0, 0,\nROW3: 0, 0, 0, 0, 0,\n"
                                    "ROW4: 0, 0, 0, 0, 0,\n**EOA\n**EOO\n"));
  // The 25 cells count one each, and the single 1 adds one more: 26.
  EXPECT_EQ(Crc(m), std::uint8_t(25 + 1));
}

TEST_F(ExtendAllRedTest, IndependentIntergreensLoadTheirBlockAndReportAnEarlyEnd) {
  DebugFlags::Set(1);
  MakePhases(2, 0);
  CDIndependIntrgrns& m = *CDIndependIntrgrns::GetInstance();
  EXPECT_EQ(Load(m, QStringLiteral("**SOA\nROW0: 0, 1,\nROW1: 0, 0,\n**EOA\n**EOO\n")), 0);
  EXPECT_EQ(m.GetAt(0, 1), 1);
  EXPECT_EQ(Load(m, QStringLiteral("**SOA\n")), 1);
  EXPECT_TRUE(Ui().WasShownText(QStringLiteral("End Of File in CDIndependIntrgrns::Load")));
}

// ---- the whole configuration

TEST_F(ExtendAllRedTest, BothSectionsRoundTripInAWholeConfiguration) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("allred.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  MakePhases(3, 1);
  SetRow(4, 3, 0b111);
  AllRed().m_igDescriptions[4] = QStringLiteral("Dummy to all");
  AllRed().SetARMaxTime(1, 12);
  AllRed().SetAssociatedDetector(2, 0, QStringLiteral("DX"));
  CDIndependIntrgrns::GetInstance()->SetAt(3, 0, 1);
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // Reads the file as raw bytes so that two saves can be compared exactly; a file that cannot be
  // opened gives an empty array.
  const auto read = [&path] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray saved = read();
  // Closing removes both objects, so what is found after Load must come from the file.
  doc_.CloseSource();
  EXPECT_EQ(CDExtendAllRed::GetPointer(), nullptr);
  EXPECT_EQ(CDIndependIntrgrns::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(AllRed().m_igFromPhases[4], 3u);
  EXPECT_EQ(AllRed().m_igDescriptions[4], QStringLiteral("Dummy to all"));
  EXPECT_EQ(AllRed().m_assDet[2][0], QStringLiteral("DX"));
  EXPECT_EQ(CDIndependIntrgrns::GetPointer()->GetAt(3, 0), 1);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(read(), saved);
  const QString text = QString::fromUtf8(saved);
  EXPECT_LT(text.indexOf(QStringLiteral("[ExtAllRedIndependIntrgrns]")),
            text.indexOf(QStringLiteral("[ExtendAllRed]")));
  // 42049 is the message for unknown lines seen above; it must not come up in the reload.
  EXPECT_FALSE(Ui().WasShown(42049));
}

}  // namespace
