/*
 * Checks the screen that gives each phase a row of three radio buttons and keeps the picked choice
 * in the manual mode record. A test builds streams, stages and phases, sets stored choices, opens
 * the form through the screen factory, then clicks, saves or prints and compares the record with
 * what the form reports. The form and the tests share the one CDManualMode instance, so stored
 * choices have to be set before Open() for the form to show them.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "datamodel/JyxDoc.h"
#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ManualMode.h"
#include "forms/FormTestSupport.h"
#include "forms/timing/ManualModePhaseAppearance.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "support/ScriptedUiServices.h"

namespace {

using Form = CVManualModePhaseAppearance;
// These values serve twice, as the radio's column in RadioId() and as the number stored in
// m_phaseAppearance.
constexpr int kNever = 0;
constexpr int kDemand = 1;
constexpr int kAlways = 2;
constexpr int kNotEnabled = 41799;

class ManualModePhaseAppearanceTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    site_->SetMCReqd(1);
  }
  void TearDown() override {
    // The form goes first, while the document and the configuration it shows still exist.
    form_.reset();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // The ASSERT macros need a void function; a failure here leaves Build() only, and the calling
  // test runs on.
  static void Build(int phases, int stages) {
    ASSERT_TRUE(StructureChanger::AppendStream());
    for (int s = 0; s < stages; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    for (int p = 0; p < phases; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  Form& Open() {
    // The former form is destroyed before the next is created, so a second Open() shows what was
    // stored and not what was left in the radios.
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QAbstractButton* Radio(int phase, int choice) const {
    return qobject_cast<QAbstractButton*>(form_->Control(Form::RadioId(phase, choice)));
  }
  static CDManualMode& Stored() { return *CDManualMode::GetInstance(); }

  CJyxDoc doc_;
  std::unique_ptr<Form> form_;
  QTemporaryDir folder_;
};

TEST_F(ManualModePhaseAppearanceTest, ANewConfigurationShowsEveryPhaseAlwaysAndTheRestDisabled) {
  Build(10, 2);
  Stored().m_phaseAppearance[12] = kNever;  // beyond the phases: neither shown nor stored
  Open();
  EXPECT_EQ(form_->TemplateId(), 195);
  // Three ids per phase: 1345 + 31 * 3 + 2 = 1440 for the last radio of phase 31.
  EXPECT_EQ(Form::RadioId(0, kNever), 1345);
  EXPECT_EQ(Form::RadioId(31, kAlways), 1440);
  for (int p = 0; p < 32; ++p)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Radio(p, c)->isEnabled(), p < 10) << p << " " << c;
      EXPECT_EQ(Radio(p, c)->isChecked(), p < 10 && c == kAlways) << p << " " << c;
    }
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Stored().m_phaseAppearance[12], kNever);
}

TEST_F(ManualModePhaseAppearanceTest, AChangedPhaseIsStoredAndAnUnchangedSaveLeavesTheFlag) {
  Build(4, 2);
  Stored().m_phaseAppearance[1] = kDemand;
  Open();
  EXPECT_TRUE(Radio(1, kDemand)->isChecked());
  // The row starts at kAlways, the default; the click must also clear that radio, as a row holds
  // one choice.
  Radio(2, kNever)->click();  // phase C
  EXPECT_FALSE(Radio(2, kAlways)->isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_EQ(Stored().m_phaseAppearance[2], kNever);
  EXPECT_EQ(Stored().m_phaseAppearance[1], kDemand);
  EXPECT_TRUE(form_->IsDataChanged());
  // A fresh form saving the same values reports no change, although the form before it did.
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ManualModePhaseAppearanceTest, WithoutAManualFacilityASaveWarnsAndStoresNothing) {
  Build(4, 2);
  // Both facilities have to be off for the warning, since SetUp() switches on the first and either
  // one is enough.
  site_->SetMCReqd(0);
  site_->SetStandaloneManualReqd(0);
  Open();
  Radio(0, kNever)->click();
  Ui().ClearRecord();
  // The save returns true although nothing is stored, so the result alone doesn't tell the two
  // outcomes apart.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kNotEnabled));
  EXPECT_EQ(Stored().m_phaseAppearance[0], kAlways);
  EXPECT_FALSE(form_->IsDataChanged());
  // Standalone manual alone is enough.
  site_->SetStandaloneManualReqd(1);
  Open();
  Radio(0, kNever)->click();
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(Ui().WasShown(kNotEnabled));
  EXPECT_EQ(Stored().m_phaseAppearance[0], kNever);
}

TEST_F(ManualModePhaseAppearanceTest, RequiredDataOnlyPrintsTheScreenOnlyWithAnOptionalPhase) {
  Build(3, 2);
  for (int s = 0; s < 2; ++s)
    for (int p = 0; p < 3; ++p) {
      // Stage 0 gets phase 0 and stage 1 gets phase 1, both fixed, so no phase is optional
      // anywhere.
      CDStages::GetStage(s)->SetPhase(static_cast<std::uint8_t>(p), p == s ? 1 : 0);
      CDStages::GetStage(s)->SetFixedPhase(static_cast<std::uint8_t>(p), p == s ? 1 : 0);
    }
  Open();
  // 1 means the page is left out, 0 that there is no such page and 2 that it prints.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  form_.reset();
  nav_->SetCurrentScreen(Form::kFormType);
  const QString pdf = folder_.filePath(QStringLiteral("job.pdf"));
  const auto printed = [&pdf](bool requiredOnly) {
    return PrintCurrentScreen(pdf, requiredOnly)
        .join(QLatin1Char(' '))
        .contains(QStringLiteral("Demand Dependant"));
  };
  EXPECT_FALSE(printed(true));
  EXPECT_TRUE(printed(false));
  // The fixed flag of phase 2 stays 0 from the loop above, which is what makes the phase optional.
  CDStages::GetStage(1)->SetPhase(2, 1);  // phase C optional in stage 1
  EXPECT_TRUE(printed(true));
}

// Saves a picture when JV_SCREENSHOT_DIR names a folder (looked at by hand).
TEST_F(ManualModePhaseAppearanceTest, ScreenshotOfTenPhases) {
  const QString folder = qEnvironmentVariable("JV_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  Build(10, 2);
  Stored().m_phaseAppearance[2] = kNever;
  Stored().m_phaseAppearance[4] = kDemand;
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(820, 360);
  area_->show();
  Open();
  form_->show();
  // Lets pending layout and paint events run before the picture is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(folder + QStringLiteral("/ManualModePhaseAppearance.png")));
}

}  // namespace
