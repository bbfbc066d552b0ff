/*
 * Checks the manual panel screen: button titles, the stage each button calls in each stream, the
 * switch and LED rows, and the enable and signals-on choices. Tests lay out stages over streams,
 * put values into the one CDManualMode instance, open the form, act on its controls by id and then
 * compare the stored values, the error text and the changed flag. Stored values have to be in
 * place before Open(). Message boxes go through the scripted services, whose answers must be
 * queued before the click that asks.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <climits>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ManualMode.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/ManualPanel.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

constexpr int kNotEnabled = 41799;
constexpr int kAskImmediate = 42278;

class ManualPanelTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    site_->SetMCReqd(1);
  }
  void TearDown() override {
    // The form is released before the document and the configuration behind it go.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // streams[s] is the stream of stage s.
  static void Build(const std::vector<int>& streams) {
    // The highest stream number plus one, and at least one stream: {0, 0, 0, 1, 1, 1} gives 2 and
    // {0} gives 1.
    int count = 1;
    for (int stream : streams) count = std::max(count, stream + 1);
    for (int t = 0; t < count; ++t) ASSERT_TRUE(StructureChanger::AppendStream());
    for (std::size_t s = 0; s < streams.size(); ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    // Writes both the ones and the zeros for every stream and stage pair, so a stage ends up in
    // exactly one stream whatever AppendStage() assigned.
    for (int t = 0; t < count; ++t)
      for (std::size_t s = 0; s < streams.size(); ++s)
        CDStreams::GetStream(t)->SetStage(static_cast<std::uint8_t>(s), streams[s] == t ? 1 : 0);
  }
  CVManualPanel& Open() {
    // Dropping the old form first makes each Open() start from the stored values, which the loops
    // over cases rely on.
    form_.reset();
    form_.reset(dynamic_cast<CVManualPanel*>(ScreenFactory::Create(CVManualPanel::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // setText() emits textChanged but not textEdited, and it also works on a disabled box. A missing
  // box fails the assertion and leaves only this function.
  void Type(int id, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(form_->Control(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
  }
  QString Shown(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id))->text(); }
  bool Checked(int id) const { return qobject_cast<QAbstractButton*>(form_->Control(id))->isChecked(); }
  // setChecked() doesn't emit clicked, so tests that need the reaction to a user's click call
  // click() instead.
  void SetChecked(int id, bool on) { qobject_cast<QAbstractButton*>(form_->Control(id))->setChecked(on); }
  bool Enabled(int id) const { return form_->Control(id)->isEnabled(); }
  static CDManualMode& Stored() { return *CDManualMode::GetInstance(); }
  // The two-stream layout most cases use: stages 0-2 in stream 0, 3-5 in stream 1.
  static void BuildTwoStreams() { Build({0, 0, 0, 1, 1, 1}); }
  // Every button blank in every stream but those set.
  void BlankAllBut(const std::vector<std::pair<int, QString>>& typed) {
    for (int b = 0; b < 8; ++b)
      for (int s = 0; s < 2; ++s) Type(CVManualPanel::CalledStageId(b, s), QString());
    for (const auto& [id, text] : typed) Type(id, text);
  }

  CJyxDoc doc_;
  std::unique_ptr<CVManualPanel> form_;
};

TEST_F(ManualPanelTest, StreamsBeyondTheConfigurationAreDisabledShowZeroAndAreNotStored) {
  BuildTwoStreams();
  (*Stored().GetButtonCalls(0))[5] = 4;
  Open();
  EXPECT_EQ(form_->TemplateId(), 194);
  // The layout has two streams, so boxes for streams 2 to 7 are locked. They show "0", unlike the
  // box of an existing stream without a stage, which is blank.
  for (int b = 0; b < 8; ++b) {
    for (int s = 0; s < 2; ++s) EXPECT_TRUE(Enabled(CVManualPanel::CalledStageId(b, s)));
    for (int s = 2; s < 8; ++s) {
      EXPECT_FALSE(Enabled(CVManualPanel::CalledStageId(b, s))) << b << " " << s;
      EXPECT_EQ(Shown(CVManualPanel::CalledStageId(b, s)), "0");
    }
  }
  // Stage 1 lies in stream 0 and stage 4 in stream 1, so button 0 is valid in both streams.
  Type(CVManualPanel::CalledStageId(0, 0), "1");
  Type(CVManualPanel::CalledStageId(0, 1), "4");
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ((*Stored().GetButtonCalls(0))[0], 1);
  EXPECT_EQ((*Stored().GetButtonCalls(0))[1], 4);
  // 255 stands for no stage. The "0" shown in the locked boxes must not reach the data: entry 2
  // keeps 255 and entry 5 keeps the 4 set above.
  EXPECT_EQ((*Stored().GetButtonCalls(0))[2], 255);
  EXPECT_EQ((*Stored().GetButtonCalls(0))[5], 4);
}

TEST_F(ManualPanelTest, CalledStagesAreTestedStreamByStreamThenButtonByButton) {
  // With stages 0-2 in stream 0 and 3-5 in stream 1, a stage number can fail by lying past the
  // last stage (6), below zero (-1) or in the other stream (0 for stream 1). A negative number
  // counts as filled in, so it gives the stream message and not the mixed one. In the last case
  // button 5 fails twice: stage 1 is not in stream 1, and its stream 0 box is blank.
  const struct {
    std::vector<std::pair<int, QString>> typed;
    QStringList lines;
  } cases[] = {
      {{{CVManualPanel::CalledStageId(3, 0), "1"}},
       {"Button no. 3, Called Stage defined for some but not ALL Streams."}},
      {{{CVManualPanel::CalledStageId(2, 0), "6"}, {CVManualPanel::CalledStageId(2, 1), "3"}},
       {"Button no. 2, Called Stage for Stream 0 is not in that Stream."}},
      {{{CVManualPanel::CalledStageId(4, 0), "-1"}, {CVManualPanel::CalledStageId(4, 1), "4"}},
       {"Button no. 4, Called Stage for Stream 0 is not in that Stream."}},
      {{{CVManualPanel::CalledStageId(1, 0), "2"}, {CVManualPanel::CalledStageId(1, 1), "0"}},
       {"Button no. 1, Called Stage for Stream 1 is not in that Stream."}},
      // Lines come stream by stream, then the mixed buttons.
      {{{CVManualPanel::CalledStageId(5, 1), "1"},
        {CVManualPanel::CalledStageId(6, 0), "5"},
        {CVManualPanel::CalledStageId(6, 1), "5"}},
       {"Button no. 6, Called Stage for Stream 0 is not in that Stream.",
        "Button no. 5, Called Stage for Stream 1 is not in that Stream.",
        "Button no. 5, Called Stage defined for some but not ALL Streams."}},
  };
  BuildTwoStreams();
  for (const auto& c : cases) {
    Open();
    BlankAllBut(c.typed);
    EXPECT_FALSE(form_->SaveFrmData());
    // The text is the heading 40310 followed by the lines, each ended by CR LF, the last one too.
    EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + c.lines.join("\r\n") + "\r\n");
    EXPECT_FALSE(form_->IsDataChanged());
    // One wrong button stops the whole save, so the valid and blank buttons aren't stored either.
    for (int b = 0; b < 8; ++b) EXPECT_EQ((*Stored().GetButtonCalls(static_cast<std::uint8_t>(b)))[0], 255);
  }
}

TEST_F(ManualPanelTest, AllBlankPassesAndStoresNoStageForTheExistingStreams) {
  BuildTwoStreams();
  // Stage 1 in stream 0 and stage 3 in stream 1 are valid entries, so finding 255 afterwards
  // proves that the blanks were written.
  for (int b = 0; b < 8; ++b) (*Stored().GetButtonCalls(static_cast<std::uint8_t>(b)))[0] = 1;
  for (int b = 0; b < 8; ++b) (*Stored().GetButtonCalls(static_cast<std::uint8_t>(b)))[1] = 3;
  Open();
  BlankAllBut({});
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  // m_strErrorText is filled on success as well; 40404 is the text after a save that changed
  // something.
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_TRUE(form_->IsDataChanged());
  for (int b = 0; b < 8; ++b)
    for (int s = 0; s < 2; ++s) EXPECT_EQ((*Stored().GetButtonCalls(static_cast<std::uint8_t>(b)))[s], 255);
}

TEST_F(ManualPanelTest, BoxIdsRunButtonMajor) {
  // All eight stages are in stream 0, so 7 is a valid stage for the box typed into below.
  Build({0, 0, 0, 0, 0, 0, 0, 0});
  Open();
  EXPECT_EQ(CVManualPanel::CalledStageId(2, 1), 1302);
  BlankAllBut({});
  // One stream: box 1301 is button 2 stream 0.
  Type(1301, "7");
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ((*Stored().GetButtonCalls(2))[0], 7);
}

TEST_F(ManualPanelTest, TwoStreamBoxIdStoresTheStreamEntry) {
  // Stage 0 is alone in stream 0 and stages 1-7 are in stream 1. Button 2 therefore needs "0" and
  // "7" to pass, and both boxes must be filled to avoid the mixed message.
  Build({0, 1, 1, 1, 1, 1, 1, 1});
  Open();
  BlankAllBut({{1301, "0"}, {1302, "7"}});
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ((*Stored().GetButtonCalls(2))[1], 7);  // "Button 2 Calls:" entry 1
}

TEST_F(ManualPanelTest, SwitchRulesGiveOneLinePerGroupAndStoreNothing) {
  // The lists hold switch indexes from 0, while the messages count from SW1. Switches 0 and 1 both
  // breaking the same rule still give one line, for the first of them. Switch 2 with all three
  // flags breaks three rules and gives three lines, in the order of the rules. In the last case
  // the flags sit on different switches, so nothing clashes and the save succeeds.
  const struct {
    std::vector<int> momentary, dim, reconnect;  // switches 0-2 with the flag
    QStringList lines;
  } cases[] = {
      {{0}, {0}, {}, {"General button SW1 must not be momentary when being used for Dim override."}},
      {{0, 1}, {0, 1}, {}, {"General button SW1 must not be momentary when being used for Dim override."}},
      {{1}, {}, {1}, {"General button SW2 must not be momentary when being used for Remote Reconnect."}},
      {{}, {2}, {2}, {"General button SW3 cannot be used for Dim Override and Remote Reconnect."}},
      {{2},
       {2},
       {2},
       {"General button SW3 must not be momentary when being used for Dim override.",
        "General button SW3 must not be momentary when being used for Remote Reconnect.",
        "General button SW3 cannot be used for Dim Override and Remote Reconnect."}},
      {{0}, {1}, {2}, {}},
  };
  Build({0});
  for (const auto& c : cases) {
    // The record is shared by all cases, so the flags of the case before must be cleared first.
    for (ByteArray* flags :
         {&Stored().m_momentarySws, &Stored().m_dimOverrideSws, &Stored().m_remoteReconnectSws})
      flags->assign(3, 0);
    for (int sw : c.momentary) Stored().m_momentarySws[static_cast<std::size_t>(sw)] = 1;
    for (int sw : c.dim) Stored().m_dimOverrideSws[static_cast<std::size_t>(sw)] = 1;
    for (int sw : c.reconnect) Stored().m_remoteReconnectSws[static_cast<std::size_t>(sw)] = 1;
    Open();
    // The title is a probe: it has nothing to do with the switches, so it shows whether a refused
    // save stored anything at all.
    Type(CVManualPanel::TitleId(0), "Changed");
    const bool expected = c.lines.isEmpty();
    EXPECT_EQ(form_->SaveFrmData(), expected) << c.lines.join("|").toStdString();
    if (!expected) {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + c.lines.join("\r\n") + "\r\n");
      EXPECT_EQ(Stored().GetButtonTitle(0), "");
    } else {
      EXPECT_EQ(Stored().GetButtonTitle(0), "Changed");
      // Restores the empty title that the refused cases compare with, so the order of the cases
      // doesn't matter.
      Stored().SetButtonTitle(0, QString());
    }
  }
}

TEST_F(ManualPanelTest, AClickOnASwitchRadioSelectsItAloneInItsRow) {
  Build({0});
  Open();
  EXPECT_TRUE(Checked(CVManualPanel::kDimOverrideNoneId));  // no switch has dim override
  EXPECT_TRUE(Checked(CVManualPanel::kRemoteReconnectNoneId));
  // The "none" radio belongs to the row: picking SW2 clears it for dim override and leaves the
  // remote reconnect row alone.
  qobject_cast<QAbstractButton*>(form_->Control(2398))->click();  // SW2 in the "Dim Override" row
  EXPECT_FALSE(Checked(CVManualPanel::kDimOverrideNoneId));
  EXPECT_TRUE(Checked(CVManualPanel::kRemoteReconnectNoneId));
  // The radios 2350 to 2352 stand for m_enable 0 to 2, so this one is stored as 2 below.
  qobject_cast<QAbstractButton*>(form_->Control(2352))->click();  // "When 'MND' Command Entered"
  EXPECT_FALSE(Checked(2350));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Stored().m_dimOverrideSws, ByteArray({0, 1, 0}));
  // "None" has no value of its own; it is stored as a zero for every switch.
  EXPECT_EQ(Stored().m_remoteReconnectSws, ByteArray({0, 0, 0}));
  EXPECT_EQ(Stored().m_enable, 2);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(ManualPanelTest, StoredValuesShowAndAnUnchangedSaveStoresNothing) {
  Build({0, 0});
  Stored().SetButtonTitle(1, "North");
  (*Stored().GetButtonCalls(1))[0] = 1;
  Stored().m_condAuxLeds = {1, 0, 1, 1, 0};
  Stored().m_remoteReconnectSws = {0, 0, 1};
  Stored().m_enable = 1;
  // The sense is reversed: 0 picks the immediate radio and 1 the start-up one.
  Stored().m_signalsOn = 0;
  Stored().m_switchFTDisable = 1;
  Open();
  EXPECT_EQ(Shown(CVManualPanel::TitleId(1)), "North");
  EXPECT_EQ(Shown(CVManualPanel::CalledStageId(1, 0)), "1");
  // Button 0 has no stage, which is kept as 255 and shown as a blank box.
  EXPECT_EQ(Shown(CVManualPanel::CalledStageId(0, 0)), "");
  EXPECT_TRUE(Checked(1361));
  EXPECT_FALSE(Checked(1364));
  EXPECT_TRUE(Checked(1368));
  EXPECT_TRUE(Checked(2403));
  EXPECT_FALSE(Checked(CVManualPanel::kRemoteReconnectNoneId));
  EXPECT_TRUE(Checked(2351));
  EXPECT_TRUE(Checked(CVManualPanel::kImmediateSignalsOnId));
  EXPECT_FALSE(Checked(CVManualPanel::kAsStartUpId));
  EXPECT_TRUE(Checked(2355));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  // Every stored value must survive the trip through the controls unaltered, or this save would
  // count as a change.
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManualPanelTest, EnablingFollowsManualControlStandaloneAndQuietInitialisation) {
  // Controls fall into three groups that are locked under different conditions; the ids here are
  // samples of each group.
  const std::vector<int> locked = {CVManualPanel::TitleId(0), CVManualPanel::CalledStageId(0, 0), 2350, 2354,
                                   CVManualPanel::kNoteId};
  const std::vector<int> switchRows = {1361, 1350, 2400, 2397, 2404, 2403};
  const int signalsOn[] = {CVManualPanel::kImmediateSignalsOnId, CVManualPanel::kAsStartUpId};
  Build({0});
  // Standalone manual: the panel's own settings are locked, the AUX and switch rows stay editable.
  site_->SetStandaloneManualReqd(1);
  Open();
  for (int id : locked) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : signalsOn) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : switchRows) EXPECT_TRUE(Enabled(id)) << id;
  // Quiet initialisation without standalone manual: only the signals-on radios.
  site_->SetStandaloneManualReqd(0);
  site_->SetQuietInitialisation(1);
  Open();
  for (int id : signalsOn) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : locked) EXPECT_TRUE(Enabled(id)) << id;
  // Neither manual facility: everything but the signals-on radios.
  site_->SetQuietInitialisation(0);
  // The signals-on radios follow standalone manual and quiet initialisation only, so they stay
  // enabled with both facilities off, even though a save then stores nothing.
  site_->SetMCReqd(0);
  Open();
  for (int id : locked) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : switchRows) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : signalsOn) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(ManualPanelTest, WithoutAManualFacilityASaveWarnsAndStoresNothing) {
  Build({0});
  site_->SetMCReqd(0);
  Open();
  // Sets the pair directly, without a click, to the state that would be stored as 0; m_signalsOn
  // staying 1 then shows that the save wrote nothing.
  SetChecked(CVManualPanel::kImmediateSignalsOnId, true);
  SetChecked(CVManualPanel::kAsStartUpId, false);
  Ui().ClearRecord();
  form_->SaveFrmData();
  EXPECT_TRUE(Ui().WasShown(kNotEnabled));
  EXPECT_EQ(Stored().m_signalsOn, 1);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManualPanelTest, ImmediateSignalsOnNeedsConfirming) {
  Build({0});
  // "No" has to come first: it leaves 1 stored, so the second round opens with the start-up radio
  // picked again and the click is a real change.
  for (const bool yes : {false, true}) {
    Open();
    Ui().ClearRecord();
    // Queued ahead of the click, because the question is asked while click() runs.
    Ui().AnswerNext(kAskImmediate, yes ? kAnswerYes : kAnswerNo);
    qobject_cast<QAbstractButton*>(form_->Control(CVManualPanel::kImmediateSignalsOnId))->click();
    EXPECT_TRUE(Ui().WasShown(kAskImmediate));
    EXPECT_EQ(Checked(CVManualPanel::kImmediateSignalsOnId), yes);
    EXPECT_EQ(Checked(CVManualPanel::kAsStartUpId), !yes);
    ASSERT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Stored().m_signalsOn, yes ? 0 : 1);
  }
}

TEST_F(ManualPanelTest, ATitleTheFileCannotKeepIsRefusedNamingTheButton) {
  Build({0});
  // One title holds the sequence **EOO, the other a tab and a control character; each is refused
  // by itself.
  for (const QString& title : {QStringLiteral("A**EOO"), QStringLiteral("A\tB\x01")}) {
    Open();
    Type(CVManualPanel::TitleId(4), title);
    EXPECT_FALSE(form_->SaveFrmData());
    // The message names the button by its index from 0, the same number that TitleId() takes.
    EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + FormatText(LoadText(92602), {4}) + "\r\n");
    EXPECT_EQ(Stored().GetButtonTitle(4), "");
  }
}

TEST_F(ManualPanelTest, UndoShowsTheStoredValuesAgain) {
  Build({0, 0});
  Stored().SetButtonTitle(0, "East");
  Open();
  Type(CVManualPanel::TitleId(0), "West");
  Type(CVManualPanel::CalledStageId(0, 0), "1");
  // Undo() has to reload both kinds of box: the title returns to "East" and the unset stage to a
  // blank.
  form_->Undo();
  EXPECT_EQ(Shown(CVManualPanel::TitleId(0)), "East");
  EXPECT_EQ(Shown(CVManualPanel::CalledStageId(0, 0)), "");
}

TEST_F(ManualPanelTest, ANonNumberInACalledStageBoxFailsWithTheIntegerMessageLast) {
  Build({0});
  Open();
  // All digits, but beyond the range of a 32-bit int (2147483647), so it can't be read as one.
  Type(CVManualPanel::CalledStageId(0, 0), "99999999999");
  EXPECT_FALSE(form_->SaveFrmData());
  // Checks only that the heading is there and that something follows it, not the wording of the
  // line.
  EXPECT_TRUE(form_->m_strErrorText.startsWith(LoadText(40310)));
  EXPECT_GT(form_->m_strErrorText.size(), LoadText(40310).size());
}

// Saves a picture and a printout when JV_SCREENSHOT_DIR names a folder (looked at by hand).
TEST_F(ManualPanelTest, ScreenshotOfTwoStreams) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  BuildTwoStreams();
  Stored().SetButtonTitle(0, "North");
  (*Stored().GetButtonCalls(0))[0] = 1;
  (*Stored().GetButtonCalls(0))[1] = 4;
  Stored().m_dimOverrideSws = {0, 1, 0};
  nav_->SetCurrentScreen(CVManualPanel::kFormType);
  area_->resize(840, 640);
  area_->show();
  Open();
  form_->show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/ManualPanel.png")));
  // The picture is done with the open form; the printout below works from the current screen set
  // in nav_.
  form_.reset();
  const QStringList sheets = PrintCurrentScreen(folder + QStringLiteral("/ManualPanel.pdf"), false);
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.first().contains(QStringLiteral("Called Stage for Stream")))
      << sheets.first().toStdString();
}

}  // namespace
