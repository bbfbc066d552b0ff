/*
 * Drives the internal phase demands screen through its own controls and checks what reaches the
 * phase objects. A test makes phases, sets their stored values and only then calls Open, which
 * builds the form and shows those values. Edits then go into check boxes and lists found by
 * numeric id, and SaveFrmData carries them to the phases. The phases are reached through static
 * calls and not through the form, so a test can read them back directly.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <memory>

#include "datamodel/Phase.h"
#include "datamodel/Phases.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/structure/InternalPhaseDemands.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVInternalPhaseDemands;

class InternalPhaseDemandsTest : public ConfigurationTest {
 protected:
  void TearDown() override {
    // The form goes before the base class tears down its part; as a member it would otherwise live
    // on until after the base TearDown had finished.
    form_.reset();
    ConfigurationTest::TearDown();
  }
  static void MakePhases(int count) {
    for (int p = 0; p < count; ++p) ASSERT_TRUE(StructureChanger::AppendRealPhase());
  }
  Form& Open() {
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QCheckBox* Box(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  QComboBox* List(int phase) const {
    return qobject_cast<QComboBox*>(form_->Control(Form::RevertiveId(phase)));
  }

  std::unique_ptr<Form> form_;
};

TEST_F(InternalPhaseDemandsTest, ControlIdsFollowThePhases) {
  EXPECT_EQ(Form::StartUpId(0), 1879);
  EXPECT_EQ(Form::StartUpId(15), 1894);
  // The first sixteen ids run from 1879 to 1894 and the rest start again at 2007, so 1879 + phase
  // is wrong from 16 on.
  EXPECT_EQ(Form::StartUpId(16), 2007);
  EXPECT_EQ(Form::StartUpId(31), 2022);
  EXPECT_EQ(Form::UnlatchedMaxId(31), 2086);
  // From phase 1 the revertive id is 2086 + phase, but phase 0 needs an id elsewhere because 2086
  // is already UnlatchedMaxId(31).
  EXPECT_EQ(Form::RevertiveId(1), 2087);
  EXPECT_EQ(Form::RevertiveId(16), 2102);
  EXPECT_EQ(Form::RevertiveId(31), 2117);
}

TEST_F(InternalPhaseDemandsTest, ShowsAndStoresTheFlagsAndTheRevertiveDemand) {
  MakePhases(4);
  CDPhases::GetPhase(0)->SetDemandedOnStrtUp(0);
  CDPhases::GetPhase(1)->SetDemandedOnStrtUp(1);
  CDPhases::GetPhase(2)->SetRevDem(0);
  Open();
  EXPECT_TRUE(Box(Form::StartUpId(1))->isChecked());
  EXPECT_FALSE(Box(Form::StartUpId(0))->isChecked());
  EXPECT_EQ(List(0)->count(), 5) << "the blank entry and A to D";
  EXPECT_EQ(List(0)->currentIndex(), 0) << "no revertive demand shows the blank entry";
  EXPECT_EQ(List(2)->currentText(), "A");

  Box(Form::LeavingManualId(3))->setChecked(true);
  Box(Form::UnlatchedMaxId(0))->setChecked(true);
  // The blank entry shifts the list by one: index 2 stores phase number 1, and index 0 stores 255
  // for none.
  List(1)->setCurrentIndex(2);  // B demands itself: there is no check
  List(2)->setCurrentIndex(0);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(CDPhases::GetPhase(3)->GetDemandedLeavingFTMAN(), 1);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetUnlDemStartMaxs(), 1);
  EXPECT_EQ(CDPhases::GetPhase(1)->GetRevDem(), 1);
  EXPECT_EQ(CDPhases::GetPhase(2)->GetRevDem(), 255);
  EXPECT_EQ(CDPhases::GetPhase(0)->GetRevDem(), 255) << "none stays none";
}

TEST_F(InternalPhaseDemandsTest, AnUnchangedSaveSetsNoDataChangedFlag) {
  MakePhases(3);
  CDPhases::GetPhase(0)->SetRevDem(2);
  CDPhases::GetPhase(2)->SetDemandedOnStrtUp(1);
  Open();
  // The flag follows a difference and not the save itself: values that match the stored ones leave
  // it clear, though saving succeeds.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(CDPhases::GetPhase(0)->GetRevDem(), 2);
}

TEST_F(InternalPhaseDemandsTest, WithTenPhasesTheControlsOfKToF2AreDisabled) {
  MakePhases(10);
  Open();
  EXPECT_TRUE(List(9)->isEnabled());
  for (int phase = 10; phase < 32; ++phase) {
    SCOPED_TRACE(phase);
    EXPECT_FALSE(Box(Form::StartUpId(phase))->isEnabled());
    EXPECT_FALSE(Box(Form::LeavingManualId(phase))->isEnabled());
    EXPECT_FALSE(Box(Form::UnlatchedMaxId(phase))->isEnabled());
    EXPECT_FALSE(List(phase)->isEnabled());
  }
  // Qt lets code check a disabled box, so this tests that saving passes over slots without a
  // phase.
  Box(Form::StartUpId(12))->setChecked(true);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(InternalPhaseDemandsTest, QuietInitialisationDisablesTheStartUpBoxesOnly) {
  MakePhases(3);
  site_->SetQuietInitialisation(1);
  Open();
  // Only the three phases that exist are tried, since boxes without a phase are disabled in any
  // case.
  for (int phase = 0; phase < 3; ++phase) {
    EXPECT_FALSE(Box(Form::StartUpId(phase))->isEnabled()) << phase;
    EXPECT_TRUE(Box(Form::LeavingManualId(phase))->isEnabled()) << phase;
  }
}

TEST_F(InternalPhaseDemandsTest, UndoShowsTheStoredValuesAgain) {
  MakePhases(2);
  CDPhases::GetPhase(0)->SetDemandedOnStrtUp(0);
  Open();
  Box(Form::StartUpId(0))->setChecked(true);
  List(1)->setCurrentIndex(1);
  form_->Undo();
  EXPECT_FALSE(Box(Form::StartUpId(0))->isChecked());
  EXPECT_EQ(List(1)->currentIndex(), 0);
}

TEST_F(InternalPhaseDemandsTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("InternalPhaseDemands.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  MakePhases(20);
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(700, 500);
  area_->show();
  Open();
  form_->show();
  // Pending layout and paint events have to run before the widget is grabbed.
  QApplication::processEvents();
  ASSERT_TRUE(form_->grab().save(path));
}

}  // namespace
