/*
 * Checks the two manual control sections: the step-on table, with one row of 32 cells per stream,
 * and the manual panel with its button titles, calls and switches. Both keep stage numbers in
 * which 255 means none, so they have to follow when stages are inserted or deleted. Most tests
 * compare saved text and the one-byte checksum, to which a stored number adds its value plus one,
 * so that 255 adds nothing. Streams made directly do not update the step-on table; its stream
 * hooks or the structure changer must do that.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "foundation/ToolOptions.h"
#include "support/ScriptedUiServices.h"
#include "support/SectionText.h"
#include "support/TestFiles.h"

// Manual step-on ("[ManualStepOn]") and the manual panel ("[ManualMode]").
namespace {

using SectionRoundTrip::Crc;
using SectionRoundTrip::Load;
using SectionRoundTrip::Save;

QString Repeat(const char* item, int times) { return QString::fromLatin1(item).repeated(times); }

class ManualControlTest : public ::testing::Test {
 protected:
  void SetUp() override { doc_.CloseSource(); }
  void TearDown() override {
    doc_.CloseSource();
    CDToolOptions::GetInstance()->SetCurrentEdit(QStringLiteral("BLANK"));
  }
  // Creates the streams only. The step-on object takes its row count from them when it is first
  // created, so tests call this before they first use StepOn().
  static void MakeStreams(int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(CDStreams::New(), nullptr);
  }
  static CDManStepOn& StepOn() { return *CDManStepOn::GetInstance(); }
  static CDManualMode& Manual() { return *CDManualMode::GetInstance(); }
  static QString StepOnRows(int rows) {
    QString text;
    for (int row = 0; row < rows; ++row)
      text += QStringLiteral("ROW%1:").arg(row) + Repeat(" 255,", 32) + u'\n';
    return text;
  }
  static QString DefaultManualMode() {
    QString text = QStringLiteral("[ManualMode]\nPhase Appearance:") + Repeat("2,", 32) + u'\n';
    for (int b = 0; b < 8; ++b) text += QStringLiteral("Button %1 Title:\n").arg(b);
    for (int b = 0; b < 8; ++b) text += QStringLiteral("Button %1 Calls:").arg(b) + Repeat("255,", 8) + u'\n';
    return text +
           QStringLiteral(
               "Enable:0\nSignals On:1\nSwitch VA Disable:0\nSwitch FT Disable:0\nSwitch CLF Disable:0\n"
               "Cond. AUX LEDs:1,1,1,0,0,\nCond. SWs:0,0,0,\nDim Override SWs:0,0,0,\nMomentary Sws:0,0,0,\n"
               "Remote Reconnect SWs:0,0,0,\n**EOO\n");
  }

  CJyxDoc doc_;
};

// ---- manual step-on

TEST_F(ManualControlTest, ANewStepOnObjectHasARowOfNoStagesPerStream) {
  MakeStreams(3);
  const QString expected = QStringLiteral("[ManualStepOn]\nStepTimes:") + Repeat(" 0,", 32) +
                           QStringLiteral("\n**SOA\n") + StepOnRows(3) + QStringLiteral("**EOA\n**EOO\n");
  EXPECT_EQ(Save(StepOn()), expected);
  // 32 times of 0 add 1 each; a cell of 255 adds 256.
  EXPECT_EQ(Crc(StepOn()), 32);
}

TEST_F(ManualControlTest, StepOnRowsFollowTheStreams) {
  MakeStreams(3);
  // This first use creates the object with its three rows. The 7 marks row 1, so that its move to
  // row 2 can be seen.
  StepOn().SetAt(1, 0, 7);
  // An inserted stream gets a row of no stages at its place.
  ASSERT_NE(CDStreams::NewAt(1), nullptr);
  // The hook follows the change to the streams, because it checks the position against the streams
  // that now exist. With four of them, position 4 is refused.
  EXPECT_EQ(CDManStepOn::AddStreamAt(1), 0);
  ASSERT_EQ(StepOn().GetRowCount(), 4);
  EXPECT_EQ(StepOn().GetRow(1), ByteArray(32, 255));
  EXPECT_EQ(StepOn().GetAt(2, 0), 7);
  // A position beyond the streams is refused.
  EXPECT_EQ(CDManStepOn::AddStreamAt(4), 1);
  EXPECT_EQ(StepOn().GetRowCount(), 4);
  // Up to eight rows; a ninth stream leaves eight.
  for (int i = 0; i < 5; ++i) {
    // Five more streams make nine, but the rows go from 4 to 8 and the last call adds nothing.
    // With the table full, an insertion at the front is refused as well, so no row is pushed out
    // at the end.
    CDStreams::New();
    CDManStepOn::AddStream();
  }
  EXPECT_EQ(StepOn().GetRowCount(), 8);
  EXPECT_EQ(CDManStepOn::AddStreamAt(0), 1);
  EXPECT_EQ(StepOn().GetRowCount(), 8);
}

TEST_F(ManualControlTest, DeletingTheLastStreamAtItsPositionEqualsTheLastStreamHook) {
  MakeStreams(3);
  // Gives each row a different value in one cell, so that removing the wrong row would change the
  // saved text.
  for (int row = 0; row < 3; ++row) StepOn().SetAt(row, 5, std::uint8_t(row));
  const QString before = Save(StepOn());
  ASSERT_EQ(CDStreams::DelLastStream(), 0);
  CDManStepOn::DelLastStream();
  const QString byLastHook = Save(StepOn());
  CDManStepOn::DeleteInstance();
  // Brings the stream count back to three before the object is created again, so that it has three
  // rows for the saved text to load into. The second way of deleting then starts from the same
  // state as the first.
  CDStreams::New();
  ASSERT_EQ(Load(StepOn(), before.mid(before.indexOf(u'\n') + 1)), 0);
  ASSERT_EQ(CDStreams::Del_Stream(2), 0);
  EXPECT_EQ(CDManStepOn::DelStreamAt(2), 0);
  EXPECT_EQ(Save(StepOn()), byLastHook);
  EXPECT_EQ(StepOn().GetRowCount(), 2);
  // Two rows are left, at 0 and 1, so position 2 no longer exists and the call reports 1.
  EXPECT_EQ(CDManStepOn::DelStreamAt(2), 1);
}

TEST_F(ManualControlTest, DeletingTheOnlyStreamRemovesItsRow) {
  MakeStreams(1);
  // Creates the object while the stream still exists. Without this call the hook would find no
  // object and there would be no row to remove.
  StepOn();
  ASSERT_EQ(CDStreams::DelLastStream(), 0);
  CDManStepOn::DelLastStream();
  EXPECT_EQ(StepOn().GetRowCount(), 0);
  CDManStepOn::DelLastStream();  // nothing left to remove
  EXPECT_EQ(StepOn().GetRowCount(), 0);
}

TEST_F(ManualControlTest, StreamHooksWithoutTheObjectDoNothing) {
  MakeStreams(2);
  CDManStepOn::AddStream();
  // The hooks that return a result report 1 when there is no object. None of them may create it,
  // because merely editing streams would then add the section to the configuration.
  EXPECT_EQ(CDManStepOn::AddStreamAt(0), 1);
  EXPECT_EQ(CDManStepOn::DelStreamAt(0), 1);
  CDManStepOn::DelLastStream();
  EXPECT_EQ(CDManStepOn::GetPointer(), nullptr);
}

TEST_F(ManualControlTest, StepTimesOutsideTheArrayAreRefused) {
  EXPECT_EQ(StepOn().SetStepTime(31, 9), 0);
  EXPECT_EQ(StepOn().GetStepTime(31), 9);
  const ByteArray before = StepOn().GetStepTimes();
  // Return values are 0 for done and 1 for refused. Reading past the end gives 0, which cannot be
  // told apart from a stored time of 0.
  EXPECT_EQ(StepOn().SetStepTime(32, 4), 1);
  EXPECT_EQ(StepOn().GetStepTimes(), before);
  EXPECT_EQ(StepOn().GetStepTime(32), 0);
  // Copies as far as both arrays reach.
  EXPECT_EQ(StepOn().SetStepTimes(ByteArray(40, 3)), 0);
  EXPECT_EQ(StepOn().GetStepTimes(), ByteArray(32, 3));
  // A shorter array replaces only the first entries, so index 2 keeps the 3 from the call before.
  EXPECT_EQ(StepOn().SetStepTimes({1, 2}), 0);
  EXPECT_EQ(StepOn().GetStepTime(1), 2);
  EXPECT_EQ(StepOn().GetStepTime(2), 3);
}

TEST_F(ManualControlTest, StepOnSettingsRoundTrip) {
  MakeStreams(2);
  QString text = QStringLiteral("[ManualStepOn]\nStepTimes: 5, 10,") + Repeat(" 0,", 29) +
                 QStringLiteral(" 255,\n**SOA\nROW0: 1, 2,") + Repeat(" 255,", 30) +
                 QStringLiteral("\nROW1:") + Repeat(" 255,", 31) + QStringLiteral(" 0,\n**EOA\n**EOO\n");
  ASSERT_EQ(Load(StepOn(), text.mid(text.indexOf(u'\n') + 1)), 0);
  // The time of 255 and the 61 cells of 255 add nothing, which leaves 46 for the times and 6 for
  // the cells, 52 in all.
  EXPECT_EQ(Save(StepOn()), text);
  // Times 6 + 11 + 29 + 0; cells 2 + 3 + 1.
  EXPECT_EQ(Crc(StepOn()), std::uint8_t(6 + 11 + 29 + 2 + 3 + 1));
}

// ---- manual panel

TEST_F(ManualControlTest, ANewManualModeObjectSavesItsDefaults) {
  EXPECT_EQ(Save(Manual()), DefaultManualMode());
  // Appearance 32 x 3, enable to CLF 1 + 2 + 1 + 1 + 1, LEDs 2 + 2 + 2 + 1 + 1, switches 9 x 1.
  EXPECT_EQ(Crc(Manual()), std::uint8_t(96 + 6 + 8 + 9));
}

TEST_F(ManualControlTest, TheRemoteReconnectSwitchesAreNotInTheChecksum) {
  const std::uint8_t before = Crc(Manual());
  // This setting is saved but not summed, so two configurations that differ only here have the
  // same checksum. The momentary switch below is the counterpart that does count.
  Manual().m_remoteReconnectSws[1] = 1;
  EXPECT_EQ(Crc(Manual()), before);
  Manual().m_momentarySws[1] = 1;
  EXPECT_EQ(Crc(Manual()), std::uint8_t(before + 1));
  // Rebuilding the arrays gives their defaults back.
  Manual().m_buttonCalls[0].resize(12, 4);
  EXPECT_EQ(Manual().CreateByteArrays(), 1);
  EXPECT_EQ(Manual().m_buttonCalls[0], ByteArray(8, 255));
  EXPECT_EQ(Save(Manual()), DefaultManualMode());
}

TEST_F(ManualControlTest, ButtonTitlesOutsideTheButtonsOrUnsafeAreRefused) {
  EXPECT_TRUE(Manual().SetButtonTitle(7, QStringLiteral("All Red")));
  EXPECT_EQ(Manual().GetButtonTitle(7), QStringLiteral("All Red"));
  // Reading a title past the last button gives an empty text, the same as a button without a
  // title.
  EXPECT_EQ(Manual().GetButtonTitle(8), QString());
  const QString before = Save(Manual());
  EXPECT_FALSE(Manual().SetButtonTitle(8, QStringLiteral("Stage 9")));
  // A line break in a title would start a new line in the saved section, here even one that sets
  // Enable, and the end mark would cut the section short. Button 0 exists, so only the title can
  // be the reason for the refusal.
  const char* unsafe[] = {"two\nlines", "x\rEnable:2", "end**EOO", "bell\x07"};
  for (const char* title : unsafe) {
    EXPECT_FALSE(Manual().SetButtonTitle(0, QString::fromLatin1(title))) << title;
  }
  EXPECT_EQ(Save(Manual()), before);
  // A comma is part of a title, not a separator.
  EXPECT_TRUE(Manual().SetButtonTitle(0, QStringLiteral("North, South")));
  // A title runs to the end of its line, so loading must not split it at the comma, unlike the
  // lists of numbers in the same section.
  ASSERT_EQ(Load(Manual(), QStringLiteral("Button 1 Title:East, West\n**EOO\n")), 0);
  EXPECT_EQ(Manual().GetButtonTitle(1), QStringLiteral("East, West"));
}

TEST_F(ManualControlTest, ALongCallsLineGrowsTheArrayButEightAreSavedAndSummed) {
  const std::uint8_t before = Crc(Manual());
  ASSERT_EQ(Load(Manual(), QStringLiteral("Button 0 Calls:1,2,3,4,5,6,7,8,9,10,11,12,\n**EOO\n")), 0);
  EXPECT_EQ(Manual().m_buttonCalls[0].size(), 12u);
  EXPECT_TRUE(Save(Manual()).contains(QStringLiteral("\nButton 0 Calls:1,2,3,4,5,6,7,8,\n")));
  // Eight cells of 255 (adding 0 each) became 1 to 8.
  EXPECT_EQ(Crc(Manual()), std::uint8_t(before + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9));
  ASSERT_EQ(Load(Manual(), QStringLiteral("Momentary Sws:1,1,1,1,1,\n**EOO\n")), 0);
  EXPECT_TRUE(Save(Manual()).contains(QStringLiteral("\nMomentary Sws:1,1,1,\n")));
}

TEST_F(ManualControlTest, EveryManualModeSettingRoundTrips) {
  QString text = QStringLiteral("[ManualMode]\nPhase Appearance:0,1,") + Repeat("2,", 30) + u'\n';
  for (int b = 0; b < 8; ++b) text += QStringLiteral("Button %1 Title:%2\n").arg(b).arg(b == 2 ? "Peds" : "");
  for (int b = 0; b < 8; ++b)
    text += QStringLiteral("Button %1 Calls:%2,").arg(b).arg(b) + Repeat("255,", 7) + u'\n';
  text += QStringLiteral(
      "Enable:2\nSignals On:0\nSwitch VA Disable:1\nSwitch FT Disable:1\nSwitch CLF Disable:1\n"
      "Cond. AUX LEDs:0,0,0,1,1,\nCond. SWs:1,0,0,\nDim Override SWs:0,1,0,\nMomentary Sws:0,0,1,\n"
      "Remote Reconnect SWs:1,1,1,\n**EOO\n");
  ASSERT_EQ(Load(Manual(), text.mid(text.indexOf(u'\n') + 1)), 0);
  EXPECT_EQ(Save(Manual()), text);
  // Appearance 1 + 2 + 90; "Peds" 80+101+100+115 + 4; calls (b + 1) for b = 0..7;
  // singles 3 + 1 + 2 + 2 + 2; LEDs 1 + 1 + 1 + 2 + 2; switches 9 + 3.
  EXPECT_EQ(Crc(Manual()), std::uint8_t(93 + 400 + 36 + 10 + 7 + 12));
  // An unmatched line would have been shown as a message, so an empty record means that every line
  // of the section was recognised.
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ManualControlTest, UnknownLinesAreShownAndSkipped) {
  struct Case {
    const char* className;
    // A function instead of a pointer, so that each object is created only when its case runs.
    CDConfigItem* (*object)();
  };
  const Case cases[] = {
      {"CDManStepOn", [] { return static_cast<CDConfigItem*>(CDManStepOn::GetInstance()); }},
      {"CDManualMode", [] { return static_cast<CDConfigItem*>(CDManualMode::GetInstance()); }},
  };
  for (const Case& c : cases) {
    Ui().ClearRecord();
    // The percent signs must come through unchanged in the message, which shows that the line is
    // inserted as text and not treated as a format.
    EXPECT_EQ(Load(*c.object(), QStringLiteral("Colour:%s%n\n**EOO\n")), 0) << c.className;
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.className;
    EXPECT_EQ(Ui().Messages()[0].stringId, 42049);
    EXPECT_EQ(
        Ui().Messages()[0].text,
        QLatin1String(c.className) +
            QStringLiteral("::Load failed to find match for (or failed to load) the following: Colour:%s%n"));
    // Without "**EOO" the section reads on into the next one, up to its end.
    Ui().ClearRecord();
    EXPECT_EQ(Load(*c.object(), QStringLiteral("[Rlm]\nRLF1 Clear:1\n**EOO\n[Stage]\n")), 0);
    // The two messages are for the foreign header and the line below it. Reading stops at the end
    // mark, so the header behind it is not reported.
    EXPECT_EQ(Ui().CountShown(42049), 2) << c.className;
    EXPECT_EQ(Load(*c.object(), QStringLiteral("Enable:1\n")), 1) << c.className;
  }
}

TEST_F(ManualControlTest, StageNumbersFollowTheStages) {
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(StructureChanger::AppendStage());
  MakeStreams(2);
  // The third argument is the stage number. Stage 4 lies behind the place where a stage is
  // inserted and stage 0 lies before it, so one reference has to change and the other must not.
  StepOn().SetAt(1, 3, 4);
  StepOn().SetAt(0, 0, 0);
  Manual().m_buttonCalls[2][1] = 4;
  Manual().m_buttonCalls[3][0] = 0;
  ASSERT_TRUE(StructureChanger::InsertStage(1));
  // Only the number in the cell goes from 4 to 5, while the cell itself stays in column 3. The 255
  // below must remain 255: counting it up like a stage would wrap it round to 0 and turn none into
  // the first stage.
  EXPECT_EQ(StepOn().GetAt(1, 3), 5);
  EXPECT_EQ(StepOn().GetAt(0, 0), 0);
  EXPECT_EQ(StepOn().GetAt(0, 1), 255);
  EXPECT_EQ(Manual().m_buttonCalls[2][1], 5);
  EXPECT_EQ(Manual().m_buttonCalls[3][0], 0);
  ASSERT_TRUE(StructureChanger::DeleteStage(5));
  // The deleted stage is the one these cells refer to, so they become none rather than pointing at
  // the stage that takes its number.
  EXPECT_EQ(StepOn().GetAt(1, 3), 255);
  EXPECT_EQ(Manual().m_buttonCalls[2][1], 255);
  EXPECT_EQ(Manual().m_buttonCalls[3][0], 0);
  // The calls are kept per stream: they move with their streams, and a new
  // stream's call is none.
  Manual().m_buttonCalls[4][1] = 2;
  ASSERT_TRUE(StructureChanger::InsertStream(0));
  // The first index is the button and the second the stream, so inserting stream 0 moves the call
  // from column 1 to column 2.
  EXPECT_EQ(Manual().m_buttonCalls[4][2], 2);
  EXPECT_EQ(Manual().m_buttonCalls[4][0], 255);
  // The structure changer updates the step-on table too, so no hook is called here. The old row 1
  // is now row 2, and its cell still holds the 255 left by the deleted stage.
  EXPECT_EQ(StepOn().GetRowCount(), 3);
  EXPECT_EQ(StepOn().GetAt(2, 3), 255);
}

TEST_F(ManualControlTest, BothSectionsRoundTripInAWholeConfiguration) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("manual.QSD"));
  ASSERT_FALSE(doc_.CreateMandatoryObjects());
  // The streams have to exist before StepOn() is first used below, because the cell set in row 1
  // needs a second stream.
  MakeStreams(2);
  StepOn().SetStepTime(0, 12);
  StepOn().SetAt(1, 2, 3);
  Manual().SetButtonTitle(1, QStringLiteral("North, South"));
  Manual().m_buttonCalls[1][0] = 2;
  Manual().m_remoteReconnectSws[2] = 1;
  std::uint8_t crc = 0;
  doc_.CalculateCrc(&crc);
  ASSERT_EQ(doc_.SaveAs(path), 0);
  // Keeps the first file's bytes, since the second save overwrites it. Equal bytes show that
  // loading lost nothing and that saving again gives the same text.
  const QByteArray saved = ReadFile(path);
  doc_.CloseSource();
  EXPECT_EQ(CDManStepOn::GetPointer(), nullptr);
  EXPECT_EQ(CDManualMode::GetPointer(), nullptr);
  ASSERT_EQ(doc_.Load(path), kLoadOk);
  EXPECT_EQ(StepOn().GetAt(1, 2), 3);
  EXPECT_EQ(Manual().GetButtonTitle(1), QStringLiteral("North, South"));
  ASSERT_EQ(doc_.SaveAs(path), 0);
  EXPECT_EQ(ReadFile(path), saved);
  const QString text = QString::fromUtf8(saved);
  // The order of the sections in the file is fixed, with step-on before the panel.
  EXPECT_LT(text.indexOf(QStringLiteral("[ManualStepOn]")), text.indexOf(QStringLiteral("[ManualMode]")));
}

}  // namespace
