/*
 * Checks two singletons, one for general settings and one for signal names, by loading section
 * text into them and comparing what they save, their checksum contribution and the messages they
 * raise. Most tests work on the objects directly through the section helpers, and the fixture
 * deletes both objects around each test so that each one starts from defaults. The last test takes
 * both sections through a whole document instead, where save order and the file checksum also
 * matter. Expected signal text comes from one builder, so a change of format has to be made there.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <stdexcept>

#include "datamodel/JyxDoc.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "foundation/DebugFlags.h"
#include "foundation/StringTable.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// The UTC general data, section "[UTCGeneral]", and the UTC signal names,
// section "[UTCSignals]".
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Commas(int count) { return QString(count, u','); }

// The "[UTCSignals]" text of an object whose only names are given here.
QString SignalsText(const QStringList& controlWord0, const QString& fBits, int manOpG1) {
  QString text = QStringLiteral("[UTCSignals]\n");
  for (int w = 0; w < 4; ++w) {
    text += QStringLiteral("Control:%1,").arg(w);
    for (int b = 0; b < 8; ++b)
      text += (w == 0 && b < controlWord0.size() ? controlWord0[b] : QString()) + u',';
    text += u'\n';
  }
  for (int w = 0; w < 14; ++w) text += QStringLiteral("Reply:%1,").arg(w) + Commas(8) + u'\n';
  text += QStringLiteral("F Bits:") + fBits + QStringLiteral("\nG Bits:") + Commas(32) +
          QStringLiteral("\nSD Bits:") + Commas(32) + QStringLiteral("\nMan Op G1:%1\n").arg(manOpG1) +
          QStringLiteral(
              "Man Op RR:0\nMan Sel G1:0\nMan Sel RR:0\nNo Lamp G1:0\nDet Flt DF:0\nNot Normal G1:0\n"
              "Not Normal RR:0\nRemote Reconnect Button G1:0\nRemote Reconnect Button RR:0\n**EOO\n");
  return text;
}

const QString kNewGeneral = QStringLiteral(
    "[UTCGeneral]\nType:0\nControl:0\nReply:0\nAddress:0\nTc:0\nPriority:0\nSync Day:0\nSync Confirm Day:0\n"
    "Sync Time:00:00:00\nSync Confirm Time:00:00:00\nRTC input name:\n**EOO\n");

// Load takes the text that follows the heading line, so the heading is cut off here. Text without
// a line feed comes back whole, since indexOf gives -1 and the cut then starts at 0.
QString Body(const QString& section) { return section.mid(section.indexOf(u'\n') + 1); }

class UTCDataTest : public ::testing::Test {
 protected:
  void SetUp() override { Release(); }
  void TearDown() override { Release(); }
  // Deleting the instances makes the next Signals() or General() start with a new object that
  // holds defaults.
  static void Release() {
    CDUTCSignals::DeleteInstance();
    CDUTCGeneral::DeleteInstance();
  }
  static CDUTCSignals& Signals() { return *CDUTCSignals::GetInstance(); }
  static CDUTCGeneral& General() { return *CDUTCGeneral::GetInstance(); }
};

TEST_F(UTCDataTest, NewObjectsSaveTheirDefaultsAndAdd119And64) {
  EXPECT_EQ(Save(Signals()), SignalsText({}, Commas(32), 0));
  EXPECT_TRUE(Save(Signals()).contains(QStringLiteral("\nControl:0,,,,,,,,,\n")));
  // The total is made up of word numbers plus one and flags plus one: control words 0 to 2 give 1
  // + 2 + 3 = 6, reply words 0 to 13 give 105, and the eight flags that count at zero give 8.
  // Empty names add nothing.
  EXPECT_EQ(Crc(Signals()), 119);
  // Eight zero bytes, then "00:00:00" twice: 8 + 2 x (6 x 48 + 2 x 58 + 8).
  EXPECT_EQ(Save(General()), kNewGeneral);
  // The sum is 8 + 2 x 412 = 832, and a byte keeps 832 - 3 x 256 = 64.
  EXPECT_EQ(Crc(General()), 64);
}

TEST_F(UTCDataTest, TheLastControlWordCountsOnlyOnceABitIsNamed) {
  // Word 3 is left out of the 119 while all its names are empty; naming one bit brings in the word
  // number as well as the name. The sum 292 wraps to 36 as a byte.
  ASSERT_TRUE(Signals().SetControlBitName(3, 5, QStringLiteral("TS")));
  // Word number 3 as a byte (4), the name ('T' 84 + 'S' 83 + length 2).
  EXPECT_EQ(Crc(Signals()), std::uint8_t(119 + 4 + 84 + 83 + 2));
  // Clearing the name must take the word out of the sum again, not just the letters.
  ASSERT_TRUE(Signals().SetControlBitName(3, 5, QString()));
  EXPECT_EQ(Crc(Signals()), 119);
  // The reconnect flags count only when set; the others always.
  Signals().m_remoteReconnectRR = 2;
  // This flag already counted 1 at value 0, so setting it to 1 adds one more. The reconnect flag
  // counted nothing before, so its value 2 adds the full 2 + 1 = 3.
  Signals().m_manOpG1 = 1;
  EXPECT_EQ(Crc(Signals()), std::uint8_t(119 + 3 + 1));
}

TEST_F(UTCDataTest, AWordLineSetsItsOwnEightNamesOnly) {
  // Old names in all eight bits show which ones the short line below leaves alone.
  for (int b = 0; b < 8; ++b) Signals().SetControlBitName(2, b, QStringLiteral("old%1").arg(b));
  ASSERT_EQ(Load(Signals(), QStringLiteral("Control:2,a,b,c,\n**EOO\n")), 0);
  const QStringList expected = {"a", "b", "c", "old3", "old4", "old5", "old6", "old7"};
  for (int b = 0; b < 8; ++b) EXPECT_EQ(Signals().GetControlBitName(2, b), expected[b]) << b;

  struct Case {
    const char* line;
    const char* developerText;  // null: nothing said
  };
  // An index that is a number but too high gets its own message, while a negative, empty or
  // non-numeric one is reported as not recognised. In no case may the saved text change.
  const Case ignored[] = {
      {"Control:4,x,y,", "UTC Control word data index too great in CDUTCSignals::Load"},
      {"Control:-1,x,", "UTC Control word data not recognised in CDUTCSignals::Load"},
      {"Control:,x,", "UTC Control word data not recognised in CDUTCSignals::Load"},
      {"Reply:14,x,", "UTC Reply word data index too great in CDUTCSignals::Load"},
      {"Reply:z", "UTC Reply word data not recognised in CDUTCSignals::Load"},
      {"Control:2", nullptr},  // a word without names
  };
  // The developer texts are expected with this flag at 1. It is set back to 0 at the end because
  // the setting is not part of the objects the fixture deletes.
  DebugFlags::Set(1);
  const QString before = Save(Signals());
  for (const Case& c : ignored) {
    // Without clearing, a text from an earlier case could satisfy a later one, and the silent case
    // would find old messages.
    Ui().ClearRecord();
    ASSERT_EQ(Load(Signals(), QString::fromLatin1(c.line) + QStringLiteral("\n**EOO\n")), 0) << c.line;
    EXPECT_EQ(Save(Signals()), before) << c.line;
    if (c.developerText)
      EXPECT_TRUE(Ui().WasShownText(QString::fromLatin1(c.developerText))) << c.line;
    else
      EXPECT_TRUE(Ui().Messages().empty()) << c.line;
  }
  DebugFlags::Set(0);
}

TEST_F(UTCDataTest, ReplyAndStageLinesFillFromTheStartAndIgnoreTheRest) {
  // The reply line holds nine names for eight bits, so R7 lands in bit 7 and R8 is dropped. Empty
  // places still count, which puts R2 in bit 2. The 40 G names likewise fill the 32 entries and
  // the rest are ignored.
  ASSERT_EQ(Load(Signals(), QStringLiteral("Reply:13,R0,,R2,,,,,R7,R8,\nF Bits:f0,f1,tail\n"
                                           "G Bits:") +
                                QStringLiteral("g,").repeated(40) +
                                QStringLiteral("\nSD Bits:,sd1,\nDet Flt DF:1\n**EOO\n")),
            0);
  EXPECT_EQ(Signals().GetReplyBitName(13, 0), QStringLiteral("R0"));
  EXPECT_EQ(Signals().GetReplyBitName(13, 2), QStringLiteral("R2"));
  EXPECT_EQ(Signals().GetReplyBitName(13, 7), QStringLiteral("R7"));
  EXPECT_EQ(Signals().GetFBitName(1), QStringLiteral("f1"));
  EXPECT_EQ(Signals().GetFBitName(2), QString());  // the text after the last comma is no name
  EXPECT_EQ(Signals().GetGBit(31), QStringLiteral("g"));
  EXPECT_EQ(Signals().GetSDBit(1), QStringLiteral("sd1"));
  EXPECT_EQ(Signals().m_detFltDF, 1);
}

TEST_F(UTCDataTest, SyncTimesKeepTheirColons) {
  // The values contain the same character that ends the key, so the loader must take everything
  // after the first colon. Lines may also come in another order than the saved one, and fields may
  // be missing.
  ASSERT_EQ(Load(General(), QStringLiteral("Sync Time:07:30:00\nSync Confirm Time:23:59:58\nSync Day:7\n"
                                           "Address:14\nRTC input name:RTC IN\n**EOO\n")),
            0);
  EXPECT_EQ(General().GetSyncTime(), QStringLiteral("07:30:00"));
  EXPECT_EQ(General().GetSyncConfirmTime(), QStringLiteral("23:59:58"));
  EXPECT_EQ(General().GetSyncDay(), CDUTCGeneral::kEveryDay);
  EXPECT_EQ(General().GetAddress(), 14);
  EXPECT_EQ(General().GetRtcInputName(), QStringLiteral("RTC IN"));
}

TEST_F(UTCDataTest, AnUnmatchedLineIsSilentInSignalsButShownForGeneral) {
  const QString body = QStringLiteral("Colour:red\n**EOO\n");
  EXPECT_EQ(Load(Signals(), body), 0);
  // The empty record also matters for the next check: the single message counted there must come
  // from the general data.
  EXPECT_TRUE(Ui().Messages().empty());

  EXPECT_EQ(Load(General(), body), 0);
  ASSERT_EQ(Ui().Messages().size(), 1u);
  const MessageRequest& message = Ui().Messages()[0];
  EXPECT_FALSE(message.developer);
  EXPECT_EQ(message.text, QStringLiteral("CDUTCGeneral::") + LoadText(42049) + QStringLiteral("Colour:red"));
  EXPECT_EQ(LoadText(42049),
            QStringLiteral("Load failed to find match for (or failed to load) the following: "));
  // The end of the file before "**EOO".
  EXPECT_EQ(Load(General(), QStringLiteral("Tc:1\n")), 1);
  EXPECT_EQ(Load(Signals(), QStringLiteral("Man Op RR:1\n")), 1);
}

TEST_F(UTCDataTest, AnEmptyNameAsksForAnUnnamedBit) {
  // An empty name matches an entry that has none, so the answer is true as long as one bit is
  // free.
  EXPECT_TRUE(Signals().HasReplyBitName(QString()));
  EXPECT_TRUE(Signals().HasControlBitName(QString()));
  EXPECT_FALSE(Signals().HasReplyBitName(QStringLiteral("GX")));
  // 14 words of 8 bits take the names R0 to R111, the last being 13 x 8 + 7 = 111. With no reply
  // bit free the empty name is no longer found, while the control names, held apart, still have
  // free bits.
  for (int w = 0; w < 14; ++w)
    for (int b = 0; b < 8; ++b) Signals().SetReplyBitName(w, b, QStringLiteral("R%1").arg(w * 8 + b));
  EXPECT_FALSE(Signals().HasReplyBitName(QString()));
  EXPECT_TRUE(Signals().HasReplyBitName(QStringLiteral("R111")));
  // The comparison is case sensitive.
  EXPECT_FALSE(Signals().HasReplyBitName(QStringLiteral("r111")));
  EXPECT_TRUE(Signals().HasControlBitName(QString()));
}

TEST_F(UTCDataTest, IndexesOutsideTheTablesAreIgnoredBySettersAndRefusedByGetters) {
  EXPECT_THROW(Signals().GetControlBitName(4, 0), std::invalid_argument);
  EXPECT_THROW(Signals().GetReplyBitName(14, 0), std::invalid_argument);
  EXPECT_THROW(Signals().GetFBitName(32), std::invalid_argument);
  EXPECT_THROW(Signals().GetSDBit(-1), std::invalid_argument);
  // Setters treat the two ends differently: a negative index throws, as in the getters, but one
  // that is too high just returns false and changes nothing.
  EXPECT_THROW(Signals().SetControlBitName(0, -1, QStringLiteral("x")), std::invalid_argument);
  EXPECT_THROW(Signals().SetGBitName(-1, QStringLiteral("x")), std::invalid_argument);
  const QString before = Save(Signals());
  EXPECT_FALSE(Signals().SetControlBitName(4, 0, QStringLiteral("x")));
  // Bit 8 of word 0 would be entry 8 of the table, which exists, yet the setter refuses it because
  // it checks the bit by itself.
  EXPECT_FALSE(Signals().SetControlBitName(0, 8, QStringLiteral("x")));
  EXPECT_FALSE(Signals().SetReplyBitName(14, 0, QStringLiteral("x")));
  EXPECT_FALSE(Signals().SetFBitName(32, QStringLiteral("x")));
  EXPECT_EQ(Save(Signals()), before);
  // An index within the table is taken as word x 8 + bit.
  Signals().SetControlBitName(1, 1, QStringLiteral("W1B1"));
  // Word 1, bit 1 is entry 1 x 8 + 1 = 9, and the getter reaches the same entry as word 0, bit 9,
  // since it checks just the combined index.
  EXPECT_EQ(Signals().GetControlBitName(0, 9), QStringLiteral("W1B1"));
}

TEST_F(UTCDataTest, NamesThatWouldBreakTheSectionAreIgnored) {
  // A comma would split one name into two, a line feed would end the line early and the end marker
  // would stop the load. The marker is refused anywhere in the name, not just at its start.
  const char* const unsafe[] = {"a,b", "x\ny", "tab\there", "**EOO", "end**EOO"};
  // An existing name shows that a refusal keeps the old value and does not clear it.
  Signals().SetControlBitName(0, 0, QStringLiteral("kept"));
  for (const char* name : unsafe) {
    const QString text = QString::fromLatin1(name);
    EXPECT_FALSE(Signals().SetControlBitName(0, 0, text)) << name;
    EXPECT_FALSE(Signals().SetReplyBitName(0, 0, text)) << name;
    EXPECT_FALSE(Signals().SetFBitName(0, text)) << name;
    EXPECT_FALSE(Signals().SetGBitName(0, text)) << name;
    EXPECT_FALSE(Signals().SetSDBitName(0, text)) << name;
  }
  EXPECT_EQ(Save(Signals()), SignalsText({QStringLiteral("kept")}, Commas(32), 0));
}

TEST_F(UTCDataTest, EveryFieldRoundTrips) {
  // The replacements search for the exact default text, so the nine commas after "Reply:5" have to
  // agree with the builder. The new line puts G1 in bit 0 and RR in bit 7.
  const QString signalsText =
      SignalsText({"I0", "", "DX", "", "", "", "", "SF"}, QStringLiteral("F1,F2,") + Commas(30), 1)
          .replace(QStringLiteral("Reply:5,,,,,,,,,"), QStringLiteral("Reply:5,G1,,,,,,,RR,"))
          .replace(QStringLiteral("Remote Reconnect Button RR:0"),
                   QStringLiteral("Remote Reconnect Button RR:1"));
  ASSERT_EQ(Load(Signals(), Body(signalsText)), 0);
  EXPECT_EQ(Save(Signals()), signalsText);
  // The two times differ in their seconds, so a mix-up of the two fields would show.
  const QString generalText = QStringLiteral(
      "[UTCGeneral]\nType:1\nControl:2\nReply:3\nAddress:14\nTc:1\nPriority:1\nSync Day:7\nSync Confirm "
      "Day:2\n"
      "Sync Time:07:30:00\nSync Confirm Time:07:30:05\nRTC input name:RTC\n**EOO\n");
  ASSERT_EQ(Load(General(), Body(generalText)), 0);
  EXPECT_EQ(Save(General()), generalText);
}

class UTCSectionsInTheDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }
  void TearDown() override {
    doc.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }

  QTemporaryDir folder;
  CJyxDoc doc;
};

TEST_F(UTCSectionsInTheDocument, BothSectionsRoundTripByteForByteWithTheChecksum) {
  const QString path = folder.filePath(QStringLiteral("utc.QSD"));
  const QString general = QStringLiteral(
      "[UTCGeneral]\nType:1\nControl:2\nReply:3\nAddress:5\nTc:1\nPriority:0\nSync Day:3\nSync Confirm "
      "Day:7\n"
      "Sync Time:07:30:00\nSync Confirm Time:07:31:00\nRTC input name:\n**EOO\n");
  const QString signalsText = SignalsText({"F1", "F2", "DX"}, QStringLiteral("F1,F2,") + Commas(30), 1);
  // Out of save order and without a checksum: the load is suspect, the save writes it.
  WriteConfigurationText(path, general + signalsText);
  ASSERT_EQ(doc.Load(path), kLoadChecksumSuspect);
  ASSERT_EQ(doc.Save(), 0);
  const QByteArray saved = ReadFile(path);
  doc.CloseSource();
  EXPECT_EQ(CDUTCSignals::GetPointer(), nullptr);
  EXPECT_EQ(CDUTCGeneral::GetPointer(), nullptr);

  ASSERT_EQ(doc.Load(path), kLoadOk);
  EXPECT_EQ(CDUTCGeneral::GetPointer()->GetSyncTime(), QStringLiteral("07:30:00"));
  EXPECT_EQ(CDUTCSignals::GetPointer()->GetControlBitName(0, 2), QStringLiteral("DX"));
  ASSERT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadFile(path), saved);
  const QString text = QString::fromUtf8(saved.mid(3)).remove(u'\r');
  // The file was written with the general section first, so this order proves that the save sorted
  // them. A missing general section gives -1 and fails here; the next check rules out the same for
  // the signals.
  EXPECT_GT(text.indexOf(general), text.indexOf(signalsText));
  EXPECT_GE(text.indexOf(signalsText), 0);
}

}  // namespace
