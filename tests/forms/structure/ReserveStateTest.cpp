/*
 * Tests the screen that sets what each stream does in limited time and after the timeout, together
 * with the timeouts and options shared by all streams. The shared values are static in CDStream,
 * so the fixture resets them around each test. StreamDefaults is the common form for comparing:
 * DefaultsOf computes one from the site, Shown reads one from the controls and Stored reads one
 * from the stream. Tests make streams and seed values, open the form, work its controls and then
 * save; questions raised by a click need their answers queued beforehand.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "datamodel/Rlm.h"
#include "datamodel/Stream.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/structure/ReserveState.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVReserveState;
using Defaults = CVReserveState::StreamDefaults;

class ReserveStateTest : public ConfigurationTest {
 protected:
  // Static settings would carry over from one test to the next, so they are reset first.
  // Use-defaults is then turned off, because with it on the stream controls are disabled.
  void SetUp() override {
    ConfigurationTest::SetUp();
    Ui().ClearRecord();
    CDStream::ResetStreamWideSettings();
    CDStream::SetUseDefaults(0);
  }
  // The form goes first, while the data it works on still exists. Dropping the CDRlm instance
  // keeps blackout entries from reaching the next test. The last call catches an answer that was
  // queued for a question nobody asked.
  void TearDown() override {
    form_.reset();
    CDRlm::DeleteInstance();
    CDStream::ResetStreamWideSettings();
    ConfigurationTest::TearDown();
    Ui().CheckAllAnswersUsed();
  }
  static void MakeStreams(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStream());
  }
  // Made through the factory and not directly, so each opening also checks that kFormType leads to
  // this class. The previous form and its unsaved edits are gone before the new one loads.
  Form& Open() {
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(form_->Control(id)); }
  QLineEdit* Box(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  // The values the controls of stream s show.
  Defaults Shown(int s) const {
    // Gives the index of the first checked button in a group, which is also the value of the
    // action. With none checked it gives -1, which equals no action, so a comparison with expected
    // values fails.
    const auto action = [this](const std::array<int, Form::kActions>& ids) {
      for (int a = 0; a < Form::kActions; ++a)
        if (Button(ids[a])->isChecked()) return a;
      return -1;
    };
    // The order of the fields has to match Stored: switch off, part time on failure, limited time,
    // after timeout.
    return {Button(Form::kSwitchOffIds[s])->isChecked(), Button(Form::kPartTimeOnFailIds[s])->isChecked(),
            action(Form::kLimitedTimeIds[s]), action(Form::kAfterTimeoutIds[s])};
  }
  static Defaults Stored(int s) {
    // The reserve mode of the stream is what the screen offers as the action after the timeout, so
    // it comes last.
    const CDStream* stream = CDStreams::GetStream(s);
    return {stream->GetGoToSwitchedOffStage() != 0, stream->GetPTOnEFCFail() != 0,
            stream->GetLimitedTimeMode(), stream->GetReserveMode()};
  }
  // Whether the controls of stream s's column are enabled; they must all agree.
  bool ColumnEnabled(int s) const {
    // One button serves as the reference for the rest. A mismatch fails the test but the function
    // goes on, as ASSERT cannot be used where a value is returned.
    bool enabled = Button(Form::kSwitchOffIds[s])->isEnabled();
    EXPECT_EQ(Button(Form::kPartTimeOnFailIds[s])->isEnabled(), enabled);
    for (int a = 0; a < Form::kActions; ++a) {
      EXPECT_EQ(Button(Form::kLimitedTimeIds[s][a])->isEnabled(), enabled);
      EXPECT_EQ(Button(Form::kAfterTimeoutIds[s][a])->isEnabled(), enabled);
    }
    return enabled;
  }
  QString Errors() const { return form_->m_strErrorText; }

  std::unique_ptr<Form> form_;
};

// Stream 0 is the stream looked at; the first matching row of the defaults table decides.
TEST_F(ReserveStateTest, DefaultsFollowTheFirstMatchingRow) {
  // Later settings are often on to show that an earlier row wins. The pedestrian row has
  // everything on and still holds the stage in limited time. Fail to part time with lamp
  // monitoring gives part time though blackout is 0. A blackout entry of 2 gives the same result
  // as 0.
  const struct {
    const char* name;
    bool pedestrian;
    std::uint8_t failToPartTime, rlm, blackout;
    Defaults expected;
  } cases[] = {
      {"standalone pedestrian", true, 1, 1, 1, {true, false, Form::kHoldStage, Form::kPartTime}},
      {"fail to part time with lamp monitoring",
       false,
       1,
       1,
       0,
       {true, false, Form::kPartTime, Form::kPartTime}},
      {"fail to part time without it", false, 1, 0, 1, {false, false, Form::kFixedTime, Form::kFixedTime}},
      {"lamp monitoring, blackout on the second failure",
       false,
       0,
       1,
       1,
       {true, false, Form::kPartTime, Form::kPartTime}},
      {"lamp monitoring, no blackout", false, 0, 1, 0, {false, false, Form::kFixedTime, Form::kFixedTime}},
      {"a blackout entry of 2", false, 0, 1, 2, {false, false, Form::kFixedTime, Form::kFixedTime}},
      {"blackout without lamp monitoring",
       false,
       0,
       0,
       1,
       {false, false, Form::kFixedTime, Form::kFixedTime}},
  };
  MakeStreams(1);
  CDRlm* rlm = CDRlm::GetInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDStreams::GetStream(0)->SetStandalonePedestrian(c.pedestrian ? 1 : 0);
    site_->SetSWFailFlashingReqd(c.failToPartTime);
    site_->SetRLMReqd(c.rlm);
    // All entries are zeroed for each case so that no earlier one lingers; entry 0 is the one that
    // belongs to stream 0.
    rlm->m_rlf2Blackout.assign(CDRlm::kBlackoutEntries, 0);
    rlm->m_rlf2Blackout[0] = c.blackout;
    EXPECT_EQ(Form::DefaultsOf(0), c.expected);
  }
}

TEST_F(ReserveStateTest, WithUseDefaultsTheDefaultsShowAndAreStoredInEveryStream) {
  MakeStreams(3);
  CDStreams::GetStream(1)->SetStandalonePedestrian(1);
  // These values differ from the defaults, as do the timeout of 40 and the shutdown flag below.
  // Seeing the defaults on the screen therefore proves that stored values were passed over.
  CDStreams::GetStream(0)->SetLimitedTimeMode(Form::kHoldStage);
  CDStreams::GetStream(2)->SetGoToSwitchedOffStage(1);
  CDStream::SetUseDefaults(1);
  CDStream::SetReserveModeTimeout(40);
  CDStream::SetShutdownOnTimeout(1);
  // Without lamp monitoring this gives fixed time for streams 0 and 2, while stream 1 follows the
  // pedestrian row.
  site_->SetSWFailFlashingReqd(1);
  Open();
  const Defaults fixedTime{false, false, Form::kFixedTime, Form::kFixedTime};
  EXPECT_EQ(Shown(0), fixedTime);
  EXPECT_EQ(Shown(1), Defaults({true, false, Form::kHoldStage, Form::kPartTime}));
  EXPECT_EQ(Shown(2), fixedTime);
  EXPECT_EQ(Box(Form::kEntryTimeoutId)->text(), "0");
  EXPECT_FALSE(Button(Form::kShutdownId)->isChecked());
  for (int s = 0; s < Form::kStreams; ++s) EXPECT_FALSE(ColumnEnabled(s)) << s;
  EXPECT_FALSE(Box(Form::kEntryTimeoutId)->isEnabled());
  EXPECT_FALSE(Button(Form::kShutdownId)->isEnabled());

  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // The save replaced seeded values with the defaults, and that counts as a change.
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored(0), fixedTime);
  EXPECT_EQ(Stored(1), Defaults({true, false, Form::kHoldStage, Form::kPartTime}));
  EXPECT_EQ(Stored(2), fixedTime);
  // The shared values are overwritten too, from 40 and 1 to 0, but use-defaults itself stays on.
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 0);
  EXPECT_EQ(CDStream::GetShutdownOnTimeout(), 0);
  EXPECT_EQ(CDStream::GetUseDefaults(), 1);
}

TEST_F(ReserveStateTest, ThreeStreamsDisableColumns3To7WhateverUseDefaultsSays) {
  MakeStreams(3);
  for (std::uint8_t useDefaults : {0, 1}) {
    SCOPED_TRACE(useDefaults);
    CDStream::SetUseDefaults(useDefaults);
    Open();
    // A column can be edited when its stream exists and the defaults are off. Columns 3 and up
    // have no stream, so they stay disabled in both passes.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ColumnEnabled(s), useDefaults == 0) << s;
    for (int s = 3; s < Form::kStreams; ++s) EXPECT_FALSE(ColumnEnabled(s)) << s;
  }
}

TEST_F(ReserveStateTest, StoredValuesShowAndEditsAreStored) {
  MakeStreams(2);
  // Stream 1 is seeded but not touched on the screen, so its values must come through the save
  // unchanged.
  CDStreams::GetStream(1)->SetReserveMode(Form::kHoldStage);
  CDStreams::GetStream(1)->SetPTOnEFCFail(1);
  CDStream::SetLimitedTimeModeTimeout(25);
  Open();
  EXPECT_EQ(Shown(1), Defaults({false, true, Form::kFixedTime, Form::kHoldStage}));
  EXPECT_EQ(Box(Form::kLimitedTimeoutId)->text(), "25");
  Button(Form::kSwitchOffIds[0])->click();
  // The buttons of one group exclude each other, but the group for after the timeout must keep its
  // own choice.
  Button(Form::kLimitedTimeIds[0][Form::kPartTime])->click();
  EXPECT_FALSE(Button(Form::kLimitedTimeIds[0][Form::kFixedTime])->isChecked()) << "one choice a stream";
  EXPECT_TRUE(Button(Form::kAfterTimeoutIds[0][Form::kFixedTime])->isChecked()) << "each group its own";
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stored(0), Defaults({true, false, Form::kPartTime, Form::kFixedTime}));
  EXPECT_EQ(Stored(1), Defaults({false, true, Form::kFixedTime, Form::kHoldStage}));
}

TEST_F(ReserveStateTest, AChangeToAGlobalValueAloneCountsAsAChange) {
  MakeStreams(1);
  Open();
  // A save without edits sets the baseline: no change is reported. After that only the entry
  // timeout differs, so the change flag must come from it.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Box(Form::kEntryTimeoutId)->setText("30");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 30);
}

TEST_F(ReserveStateTest, TimeoutsOutsideAByteAreRefusedOnce) {
  const struct {
    // Both limits of the range are tried, as are a blank and a number too large for an int. In the
    // pair of a blank and 999 both boxes are wrong, yet the message may appear just once.
    const char *entry, *limited;
    bool valid;
  } cases[] = {
      {"0", "0", true}, {"255", "1", true}, {"256", "0", false},
      {"0", "", false}, {"", "999", false}, {"99999999999", "0", false},
  };
  MakeStreams(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " / " << c.limited);
    Open();
    Box(Form::kEntryTimeoutId)->setText(c.entry);
    Box(Form::kLimitedTimeoutId)->setText(c.limited);
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    if (c.valid) continue;
    EXPECT_TRUE(Errors().startsWith(LoadText(40310))) << Errors().toStdString();
    EXPECT_EQ(Errors().count(LoadText(42374)), 1) << Errors().toStdString();
  }
  // These come from the second case, the last valid one. The third had a good limited timeout of
  // 0, but it was not stored because the entry timeout of 256 was refused with it.
  EXPECT_EQ(CDStream::GetReserveModeTimeout(), 255);
  EXPECT_EQ(CDStream::GetLimitedTimeModeTimeout(), 1);
}

TEST_F(ReserveStateTest, NoToLeavingTheDefaultsKeepsThemAndEverythingDisabled) {
  MakeStreams(2);
  CDStream::SetUseDefaults(1);
  Open();
  // Leaving the defaults asks 42391 and taking them on asks 42390. On No the box is ticked again
  // and the controls stay disabled.
  Ui().AnswerNext(42391, kAnswerNo);
  Button(Form::kUseDefaultsId)->click();
  EXPECT_TRUE(Button(Form::kUseDefaultsId)->isChecked());
  EXPECT_FALSE(ColumnEnabled(0));
  EXPECT_FALSE(Box(Form::kLimitedTimeoutId)->isEnabled());

  Ui().AnswerNext(42391, kAnswerYes);
  Button(Form::kUseDefaultsId)->click();
  EXPECT_FALSE(Button(Form::kUseDefaultsId)->isChecked());
  EXPECT_TRUE(ColumnEnabled(1));
  // There are two streams, so column 2 stays disabled even with the defaults off.
  EXPECT_FALSE(ColumnEnabled(2));
  EXPECT_TRUE(Box(Form::kLimitedTimeoutId)->isEnabled());
  EXPECT_TRUE(Button(Form::kShutdownId)->isEnabled());
}

TEST_F(ReserveStateTest, YesToTheDefaultsRecomputesThemAndDisablesTheControls) {
  MakeStreams(2);
  site_->SetRLMReqd(1);
  CDRlm::GetInstance()->m_rlf2Blackout.assign(CDRlm::kBlackoutEntries, 0);
  // With lamp monitoring on, this entry gives stream 1 switch-off and part time, while stream 0
  // has 0 and falls to fixed time. The two columns must therefore show different defaults.
  CDRlm::GetInstance()->m_rlf2Blackout[1] = 1;
  Open();
  // Two unsaved edits that No must leave alone and Yes must replace with the defaults.
  Button(Form::kLimitedTimeIds[0][Form::kHoldStage])->click();
  Box(Form::kEntryTimeoutId)->setText("12");

  Ui().AnswerNext(42390, kAnswerNo);
  Button(Form::kUseDefaultsId)->click();
  EXPECT_FALSE(Button(Form::kUseDefaultsId)->isChecked());
  EXPECT_EQ(Shown(0).limitedTime, Form::kHoldStage);
  EXPECT_TRUE(ColumnEnabled(0));

  Ui().AnswerNext(42390, kAnswerYes);
  Button(Form::kUseDefaultsId)->click();
  EXPECT_TRUE(Button(Form::kUseDefaultsId)->isChecked());
  // The hold-stage choice made by hand is gone, and so is the 12 typed as the entry timeout.
  EXPECT_EQ(Shown(0), Defaults({false, false, Form::kFixedTime, Form::kFixedTime}));
  EXPECT_EQ(Shown(1), Defaults({true, false, Form::kPartTime, Form::kPartTime}));
  EXPECT_EQ(Box(Form::kEntryTimeoutId)->text(), "0");
  EXPECT_FALSE(ColumnEnabled(0));
  EXPECT_FALSE(Box(Form::kEntryTimeoutId)->isEnabled());
}

TEST_F(ReserveStateTest, NoToTheShutdownWarningClearsTheBoxAgain) {
  MakeStreams(1);
  Open();
  // Queued before the click, since the question comes up while the click is handled. No unticks
  // the box, so the next click ticks it and asks again.
  Ui().AnswerNext(42393, kAnswerNo);
  Button(Form::kShutdownId)->click();
  EXPECT_FALSE(Button(Form::kShutdownId)->isChecked());
  Ui().AnswerNext(42393, kAnswerYes);
  Button(Form::kShutdownId)->click();
  EXPECT_TRUE(Button(Form::kShutdownId)->isChecked());
  Button(Form::kShutdownId)->click();  // clearing it asks nothing
  EXPECT_FALSE(Button(Form::kShutdownId)->isChecked());
  // Three clicks but two questions: clearing the box raises none.
  EXPECT_EQ(Ui().CountShown(42393), 2);
}

TEST_F(ReserveStateTest, WithLinkedFixedTimeBothFixedTimeLabelsSaySo) {
  MakeStreams(1);
  // Looks the label up in the current form at each call, so it still works after the form has been
  // replaced.
  const auto label = [this](int id) { return qobject_cast<QLabel*>(form_->Control(id))->text(); };
  Open();
  EXPECT_EQ(label(Form::kLimitedFixedTimeLabelId), "Fixed Time");
  site_->SetLinkedFTReqd(1);
  // A new form is opened so that its labels take up the setting.
  Open();
  EXPECT_EQ(label(Form::kLimitedFixedTimeLabelId), "Linked Fixed Time");
  EXPECT_EQ(label(Form::kAfterFixedTimeLabelId), "Linked Fixed Time");
}

TEST_F(ReserveStateTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("ReserveState.png"));
  // Skips before any stream is made; TearDown still runs, with no form to destroy.
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakeStreams(3);
  CDStreams::GetStream(1)->SetStandalonePedestrian(1);
  CDStream::SetUseDefaults(0);
  CDStreams::GetStream(1)->SetReserveMode(Form::kPartTime);
  CDStreams::GetStream(1)->SetGoToSwitchedOffStage(1);
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(700, 460);
  area_->show();
  Open();
  form_->show();
  // Lets pending show and layout events be handled before the picture is taken.
  QApplication::processEvents();
  ASSERT_TRUE(form_->grab().save(path));
}

}  // namespace
