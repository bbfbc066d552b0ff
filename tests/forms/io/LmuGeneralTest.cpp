/*
 * Checks the general lamp monitoring form, which edits the supply voltage in CDLmu and the red
 * lamp monitoring settings in CDRlm. Controller model, firmware issue and site options decide
 * which controls are open, and a closed control is neither checked nor stored. SaveFrmData checks
 * the open fields first and stores only when all of them pass. The fixture starts from a setup in
 * which the red lamp part is open, and each test changes what it needs before the first use of a
 * control builds the form.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "datamodel/JyxDoc.h"
#include "datamodel/Rlm.h"
#include "datamodel/Stream.h"
#include "datamodel/StructureChanger.h"
#include "facilities/Lmu.h"
#include "forms/FormTestSupport.h"
#include "forms/io/LMUSensorTypes.h"
#include "forms/io/Lmu.h"
#include "forms/io/LmuSensors.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

// The "LMU - General" screen: supply voltage and red lamp monitoring settings.
namespace {

using T = CVLmu;

class LmuGeneralTest : public ConfigurationTest {
 protected:
  // A Murv with KX512 issue 30, lamp monitoring and red lamp monitoring leaves the red lamp
  // controls open, so a test only has to switch off what it is about. The three streams open the
  // first three blackout boxes.
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    Ui().ClearRecord();
    general_->SetConHardware(QStringLiteral("Murv"));
    general_->SetConType(QStringLiteral("KX512 ISS 30"));
    site_->SetIntegLMUReqd(1);
    site_->SetRLMReqd(1);
    lmu_ = CDLmu::GetInstance();
    rlm_ = CDRlm::GetInstance();
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(StructureChanger::AppendStream());
  }
  void TearDown() override {
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Loads the form once and keeps it until form_.reset(). Model, firmware and site options
  // therefore have to be set before the first control is used.
  T& Form() {
    if (!form_) {
      form_ = std::make_unique<T>();
      form_->LoadFrmData();
    }
    return *form_;
  }
  QWidget& Control(int id) { return *Form().Control(id); }
  // setText also works on a disabled line edit, which lets the tests put bad text into closed
  // fields and show that it is ignored.
  void Type(int id, const QString& text) { qobject_cast<QLineEdit*>(&Control(id))->setText(text); }
  QString Text(int id) { return qobject_cast<QLineEdit*>(&Control(id))->text(); }
  bool Enabled(int id) { return Control(id).isEnabled(); }
  // The voltage button chosen, -1 when none.
  int ChosenVoltage() {
    // The result is -2 when more than one button is checked: the second match no longer finds -1.
    // A broken button group thus cannot pass for a valid choice.
    int chosen = -1;
    for (int v = 0; v < 4; ++v)
      if (qobject_cast<QRadioButton*>(&Control(T::VoltageIds()[static_cast<std::size_t>(v)]))->isChecked())
        chosen = chosen == -1 ? v : -2;
    return chosen;
  }
  // The stream boxes have consecutive ids, and s counts from 0.
  QCheckBox& Stream(int s) { return *qobject_cast<QCheckBox*>(&Control(T::kFirstStreamId + s)); }

  CJyxDoc doc_;
  std::unique_ptr<T> form_;
  CDLmu* lmu_ = nullptr;
  CDRlm* rlm_ = nullptr;
};

TEST_F(LmuGeneralTest, TheScreenFactoryMakesTheThreeLampMonitoringForms) {
  // Lambdas that capture nothing turn into plain function pointers, so the table can hold a
  // different class test for each form type.
  const struct {
    std::uint16_t formType;
    int templateId;
    bool (*isRightClass)(CVBaseFrm*);
  } cases[] = {
      {10, 154, [](CVBaseFrm* f) { return dynamic_cast<CVLmu*>(f) != nullptr; }},
      {11, 155, [](CVBaseFrm* f) { return dynamic_cast<CVLmuSensors*>(f) != nullptr; }},
      {84, 275, [](CVBaseFrm* f) { return dynamic_cast<CVLMUSensorTypes*>(f) != nullptr; }},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(c.formType));
    EXPECT_TRUE(c.isRightClass(made.get())) << c.formType;
    EXPECT_EQ(made->TemplateId(), c.templateId) << c.formType;
  }
}

TEST_F(LmuGeneralTest, TheVoltageFollowsTheControllerModel) {
  // Where the model leaves a single button open, that one is chosen whatever was stored: on the
  // Vimbo ELV a 0 becomes 2. On a Murv the stored 2 belongs to a closed button, so none is chosen
  // and 255 is stored. A save counts as a change only when the stored number really differs, so
  // 255 staying 255 is none.
  const struct {
    const char* model;
    std::uint8_t stored;
    int shown;
    std::uint8_t storedAfter;
    bool changed;
    const char* enabled;  // the four buttons in order
  } cases[] = {
      {"Vimbo ELV", 0, T::k48, 2, true, "0010"},     {"Kelmo ELV", 2, T::k48, 2, false, "0010"},
      {"Pelko LED", 1, T::k230Cls, 3, true, "0001"}, {"Murv", 2, -1, 255, true, "1101"},
      {"Murv", 1, T::k50To120, 1, false, "1101"},    {"Pelko", 255, -1, 255, false, "1101"},
      {"Rask", 3, T::k230Cls, 3, false, "1101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model + std::to_string(c.stored));
    general_->SetConHardware(QString::fromLatin1(c.model));
    lmu_->SetVoltage(c.stored);
    form_.reset();
    EXPECT_EQ(ChosenVoltage(), c.shown);
    QString enabled;
    for (int id : T::VoltageIds()) enabled += Enabled(id) ? u'1' : u'0';
    EXPECT_EQ(enabled, QLatin1String(c.enabled));
    ASSERT_TRUE(Form().SaveFrmData());
    EXPECT_EQ(lmu_->GetVoltage(), c.storedAfter);
    EXPECT_EQ(Form().IsDataChanged(), c.changed);
  }
  // The buttons take one choice at a time.
  general_->SetConHardware(QStringLiteral("Murv"));
  lmu_->SetVoltage(1);
  form_.reset();
  // Button 1 was checked on loading. Had the click not released it, ChosenVoltage would give -2.
  qobject_cast<QRadioButton*>(&Control(T::VoltageIds()[3]))->click();
  EXPECT_EQ(ChosenVoltage(), T::k230Cls);
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(lmu_->GetVoltage(), 3);
}

TEST_F(LmuGeneralTest, OnElvTheThresholdIsClosedUntestedAndKept) {
  general_->SetConHardware(QStringLiteral("Vimbo ELV"));
  rlm_->m_threshold = 33;
  EXPECT_FALSE(Enabled(T::kThresholdId));
  EXPECT_FALSE(Enabled(T::kThresholdLabelId));
  // An empty text would be refused in an open field. Here the save must pass and leave the 33
  // alone.
  Type(T::kThresholdId, QString());
  ASSERT_TRUE(Form().SaveFrmData()) << Form().m_strErrorText.toStdString();
  EXPECT_EQ(rlm_->m_threshold, 33);
}

TEST_F(LmuGeneralTest, TheFaultSpeedNeedsKX512Issue21) {
  rlm_->SetRedLampFaultSpeed(9);
  // KX512 needs at least issue 21, while the 47514 firmware has the field open from issue 1 on.
  const struct {
    const char* firmware;
    bool open;
  } cases[] = {{"KX512 ISS 20", false}, {"KX512 ISS 21", true}, {"47514 ISS 1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    general_->SetConType(QString::fromLatin1(c.firmware));
    form_.reset();
    EXPECT_EQ(Enabled(T::kFaultSpeedId), c.open);
    EXPECT_EQ(Enabled(T::kFaultSpeedLabelId), c.open);
    // 300 is out of range. An open field refuses the save with text 42011; a closed one is not
    // looked at, so the save passes.
    Type(T::kFaultSpeedId, QStringLiteral("300"));
    EXPECT_EQ(Form().SaveFrmData(), !c.open);
    EXPECT_EQ(Form().m_strErrorText.contains(LoadText(42011)), c.open);
    Type(T::kFaultSpeedId, QStringLiteral("12"));
    ASSERT_TRUE(Form().SaveFrmData());
    // Only the open field takes the 12. The closed one keeps the 9 set beforehand.
    EXPECT_EQ(rlm_->GetRedLampFaultSpeed(), c.open ? 12 : 9);
    // Puts the 9 back for the next case, as an open field has just stored 12.
    rlm_->SetRedLampFaultSpeed(9);
  }
}

TEST_F(LmuGeneralTest, RangeFailuresAreListedInTheirOrderAndStoreNothing) {
  // The blank minimum fails while the maximum of 7 is fine. The maximum must still stay at its old
  // 10, because nothing is stored until all fields have passed.
  Type(T::kHandsetMinId, QString());
  Type(T::kHandsetMaxId, QStringLiteral("7"));
  EXPECT_FALSE(Form().SaveFrmData());
  EXPECT_EQ(Form().m_strErrorText, LoadText(40310) + LoadText(40449) + "\r\n");
  EXPECT_EQ(rlm_->m_phaseDelayHsMax, 10);
  EXPECT_FALSE(Form().IsDataChanged());

  Type(T::kHandsetMinId, QStringLiteral("256"));
  Type(T::kHandsetMaxId, QString());
  Type(T::kFaultSpeedId, QStringLiteral("999"));
  Type(T::kThresholdId, QStringLiteral("1000"));
  EXPECT_FALSE(Form().SaveFrmData());
  // The heading comes first, then one line for each bad field in the order minimum, maximum, fault
  // speed, threshold. The same form is used again after the refusal, and the message is built
  // afresh.
  EXPECT_EQ(Form().m_strErrorText, LoadText(40310) + LoadText(40449) + "\r\n" + LoadText(40450) + "\r\n" +
                                       LoadText(42011) + "\r\n" + LoadText(40446) + "\r\n");

  // The minimum is not compared with the maximum.
  Type(T::kHandsetMinId, QStringLiteral("200"));
  Type(T::kHandsetMaxId, QStringLiteral("10"));
  // A fault speed of 0 and a threshold of 255 are accepted, while the 999 and 1000 above were not.
  Type(T::kFaultSpeedId, QStringLiteral("0"));
  Type(T::kThresholdId, QStringLiteral("255"));
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(rlm_->m_phaseDelayHsMin, 200);
  EXPECT_EQ(rlm_->m_phaseDelayHsMax, 10);
  EXPECT_EQ(rlm_->m_threshold, 255);
  EXPECT_TRUE(Form().IsDataChanged());
}

TEST_F(LmuGeneralTest, StoredSettingsShowAndAnUnchangedFormStoresNothing) {
  // These go straight into CDRlm before the form exists, so the checks below read what loading
  // made of them.
  rlm_->m_rlf1Clear = 1;
  rlm_->m_rlf2Cancel = 1;
  rlm_->m_phaseDelayHsMin = 4;
  rlm_->m_rlf2Blackout[1] = 1;
  EXPECT_TRUE(qobject_cast<QCheckBox*>(&Control(T::kRlf1ClearId))->isChecked());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(&Control(T::kRlf2CancelId))->isChecked());
  EXPECT_FALSE(qobject_cast<QCheckBox*>(&Control(T::kRlf2ClearId))->isChecked());
  EXPECT_EQ(Text(T::kHandsetMinId), "4");
  EXPECT_EQ(Text(T::kThresholdId), "50");
  EXPECT_TRUE(Stream(1).isChecked());
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_FALSE(Form().IsDataChanged());
  EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(LmuGeneralTest, StreamsTheConfigurationLacksStayClosed) {
  // The form has a box for each possible stream, but only the three made in SetUp can be used.
  for (int s = 0; s < T::kStreams; ++s) EXPECT_EQ(Stream(s).isEnabled(), s < 3) << s;
}

TEST_F(LmuGeneralTest, ABlackoutChangeAsksForTheReserveStateWhenItKeepsItsDefaults) {
  // The warning needs both the 47514 firmware and streams that use their defaults. It comes when a
  // flag is set as well as when it is cleared, and the other cases store the change silently.
  const struct {
    const char* firmware;
    std::uint8_t useDefaults;
    bool startOn;  // stream 0 starts blacked out; the change flips it
    bool warned;
  } cases[] = {
      {"47514 ISS 1", 1, false, true},
      {"47514 ISS 1", 1, true, true},  // clearing the last flag
      {"47514 ISS 1", 0, false, false},
      {"KX512 ISS 30", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.firmware) + " " + std::to_string(c.useDefaults) + " " +
                 std::to_string(c.startOn));
    // WasShown looks at the whole record, so a warning from the case before would count here too.
    Ui().ClearRecord();
    general_->SetConType(QString::fromLatin1(c.firmware));
    CDStream::SetUseDefaults(c.useDefaults);
    rlm_->m_rlf2Blackout[0] = c.startOn ? 1 : 0;
    // Screen 75 starts out as visited. Together with the warning the save takes that mark away, so
    // the screen counts as not yet seen.
    nav_->SetScreenVisited(75);
    form_.reset();
    Stream(0).setChecked(!c.startOn);
    ASSERT_TRUE(Form().SaveFrmData());
    EXPECT_EQ(rlm_->m_rlf2Blackout[0], c.startOn ? 0 : 1);
    EXPECT_TRUE(Form().IsDataChanged());
    EXPECT_EQ(Ui().WasShown(42392), c.warned);
    EXPECT_EQ(nav_->IsScreenVisited(75), !c.warned);
  }
}

TEST_F(LmuGeneralTest, WithoutLampMonitoringLeavingWarnsStoresNothingAndPasses) {
  site_->SetIntegLMUReqd(0);
  // 77 would be a valid minimum, so only the missing lamp monitoring keeps it out of the store.
  // Leaving is still allowed: SaveFrmData returns true after message 41802.
  Type(T::kHandsetMinId, QStringLiteral("77"));
  qobject_cast<QRadioButton*>(&Control(T::VoltageIds()[0]))->setChecked(true);
  qobject_cast<QRadioButton*>(&Control(T::VoltageIds()[1]))->setChecked(false);
  EXPECT_TRUE(Form().SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41802));
  EXPECT_EQ(rlm_->m_phaseDelayHsMin, 2);
  EXPECT_EQ(lmu_->GetVoltage(), 0);
  EXPECT_FALSE(Form().IsDataChanged());
}

// Which controls the RLM settings leave open, by the site's red lamp and last red choices.
TEST_F(LmuGeneralTest, TheRlmPartIsLiveWithRlmOrLastRedOnAMurv) {
  // These controls depend on red lamp monitoring alone. The RLF2 clearing and the stream boxes
  // also open for last red, so they have columns of their own.
  const int rlmControls[] = {T::kThresholdId, T::kHandsetMinId, T::kHandsetMaxId,      T::kRlf2CancelId,
                             T::kRlf1ClearId, T::kFaultSpeedId, T::kFaultSpeedLabelId, T::kThresholdLabelId};
  const struct {
    std::uint8_t rlm, lastRed;
    const char* firmware;
    bool rlmOpen, clearOpen, streamsOpen;
  } cases[] = {
      {1, 0, "KX512 ISS 30", true, true, true},
      {0, 0, "KX512 ISS 30", false, false, false},
      {0, 1, "KX512 ISS 28", false, true, true},
      {0, 1, "KX512 ISS 27", false, false, false},  // last red counts from issue 28
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rlm) + std::to_string(c.lastRed) + c.firmware);
    site_->SetRLMReqd(c.rlm);
    site_->SetLastRedReqd(c.lastRed);
    general_->SetConType(QString::fromLatin1(c.firmware));
    form_.reset();
    for (int id : rlmControls) EXPECT_EQ(Enabled(id), c.rlmOpen) << id;
    EXPECT_EQ(Enabled(T::kRlf2ClearId), c.clearOpen);
    EXPECT_EQ(Stream(0).isEnabled(), c.streamsOpen);
    EXPECT_EQ(Enabled(T::kBlackoutGroupId), c.streamsOpen);
    // The frame around the settings stays open as long as anything inside it can be used.
    EXPECT_EQ(Enabled(T::kRlmGroupId), c.rlmOpen || c.streamsOpen);
  }
}

TEST_F(LmuGeneralTest, LastRedOnAMurvStoresOnlyTheRlf2ClearingAndTheStreams) {
  site_->SetRLMReqd(0);
  site_->SetLastRedReqd(1);
  general_->SetConType(QStringLiteral("KX512 ISS 28"));
  qobject_cast<QCheckBox*>(&Control(T::kRlf2ClearId))->setChecked(true);
  // The RLF1 box is closed in this setup, so its tick must not reach the store, unlike the RLF2
  // one set the line before.
  qobject_cast<QCheckBox*>(&Control(T::kRlf1ClearId))->setChecked(true);
  Stream(2).setChecked(true);
  Type(T::kHandsetMinId, QStringLiteral("300"));  // not checked, not stored
  ASSERT_TRUE(Form().SaveFrmData());
  EXPECT_EQ(rlm_->m_rlf2Clear, 1);
  EXPECT_EQ(rlm_->m_rlf2Blackout[2], 1);
  EXPECT_EQ(rlm_->m_rlf1Clear, 0);
  EXPECT_EQ(rlm_->m_phaseDelayHsMin, 2);
}

TEST_F(LmuGeneralTest, QuietInitialisationFreezesVoltageRlf2CancelAndStreams) {
  // Red lamp monitoring is still on, so the controls found closed below are closed by quiet
  // initialisation. The RLF1 clearing and the handset minimum stay open to show that not the whole
  // form is locked.
  site_->SetQuietInitialisation(1);
  for (int id : T::VoltageIds()) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(T::kRlf2CancelId));
  for (int s = 0; s < T::kStreams; ++s) EXPECT_FALSE(Stream(s).isEnabled()) << s;
  EXPECT_TRUE(Enabled(T::kRlf1ClearId));
  EXPECT_TRUE(Enabled(T::kHandsetMinId));
}

// A picture of the screen for a look by eye, when JV_SCREENSHOT_DIR names a folder.
TEST_F(LmuGeneralTest, Screenshot) {
  const QString target = ScreenshotPath(QStringLiteral("lmu-general.png"));
  if (target.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  nav_->SetCurrentScreen(10);
  lmu_->SetVoltage(1);
  rlm_->m_rlf2Blackout[1] = 1;
  area_->resize(700, 420);
  area_->show();
  Form().show();
  // Pending layout and paint events have to run before the area is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(area_->grab().save(target));
}

}  // namespace
