/*
 * Checks the internal stage demands screen: which flags and window times it shows, what it stores
 * and which controls it enables. Stages are made and given values first, Open then loads them into
 * a new form, and edits pass through the controls to SaveFrmData. A save validates before it
 * writes, so one bad window time keeps all edits out of the stages. Controller type and quiet
 * initialisation are shared settings that decide which boxes are enabled, so they are set before
 * Open.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>

#include "datamodel/Stage.h"
#include "datamodel/Stages.h"
#include "datamodel/StructureChanger.h"
#include "forms/FormTestSupport.h"
#include "forms/structure/InternalStageDemands.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

using Form = CVInternalStageDemands;

class InternalStageDemandsTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    ConfigurationTest::SetUp();
    // With this type the exceptional stage boxes are enabled as long as quiet initialisation is
    // off.
    general_->SetConType("47514 ISS 1");
  }
  void TearDown() override {
    form_.reset();
    ConfigurationTest::TearDown();
  }
  static void MakeStages(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  Form& Open() {
    // Some tests open the form several times; the old one is destroyed here before its successor
    // is created, so two never exist together.
    form_.reset();
    form_.reset(dynamic_cast<Form*>(ScreenFactory::Create(Form::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QCheckBox* Box(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
  QLineEdit* WindowBox(int stage) const {
    return qobject_cast<QLineEdit*>(form_->Control(Form::WindowTimeId(stage)));
  }
  static CDStage& Stage(int s) { return *CDStages::GetStage(s); }
  QString Errors() const { return form_->m_strErrorText; }

  std::unique_ptr<Form> form_;
};

TEST_F(InternalStageDemandsTest, ShowsAndStoresTheFlagsAndWindowTimes) {
  MakeStages(3);
  Stage(1).SetDemandedOnStartUp(1);
  Stage(2).SetWindowTime(17);
  Stage(0).SetExceptionalStage(1);
  Open();
  EXPECT_TRUE(Box(Form::StartUpId(1))->isChecked());
  EXPECT_FALSE(Box(Form::StartUpId(0))->isChecked());
  EXPECT_TRUE(Box(Form::ExceptionalId(0))->isChecked());
  EXPECT_EQ(WindowBox(2)->text(), "17");
  EXPECT_EQ(WindowBox(0)->text(), "0");

  Box(Form::LeavingManualId(2))->setChecked(true);
  Box(Form::UnlatchedMaxId(0))->setChecked(true);
  Box(Form::ExceptionalId(0))->setChecked(false);
  WindowBox(1)->setText("255");
  WindowBox(2)->clear();
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  // A save without errors leaves text 40404 behind, so an empty string is not the sign of success.
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Stage(2).GetDemandedOnLeavingManOrFT(), 1);
  EXPECT_EQ(Stage(0).GetUnlDemToStartMaxs(), 1);
  EXPECT_EQ(Stage(0).GetExceptionalStage(), 0);
  EXPECT_EQ(Stage(1).GetWindowTime(), 255);
  EXPECT_EQ(Stage(2).GetWindowTime(), 0) << "a blank box stores 0";
}

TEST_F(InternalStageDemandsTest, AWindowTimeAbove255IsRefusedForItsStage) {
  MakeStages(4);
  Stage(1).SetWindowTime(9);
  Open();
  WindowBox(1)->setText("256");
  // Twenty digits exceed even a 64-bit integer, so the value must be refused and not wrap round to
  // something in range.
  WindowBox(3)->setText("99999999999999999999");
  // A valid edit next to the two bad ones shows that it is held back too.
  Box(Form::StartUpId(0))->setChecked(true);
  EXPECT_FALSE(form_->SaveFrmData());
  // Heading 40310 comes first, then one line for each refused stage in stage order.
  EXPECT_EQ(Errors(), LoadText(40310) + "Invalid window time entered for Stage 1.\r\n" +
                          "Invalid window time entered for Stage 3.\r\n");
  EXPECT_EQ(Stage(1).GetWindowTime(), 9) << "nothing is stored";
  EXPECT_EQ(Stage(0).GetDemandedOnStartUp(), 0);
}

TEST_F(InternalStageDemandsTest, AnUnchangedSaveSetsNoDataChangedFlag) {
  MakeStages(2);
  Stage(1).SetWindowTime(30);
  Stage(0).SetDemandedOnLeavingManOrFT(1);
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(InternalStageDemandsTest, ExceptionalStageBoxesFollowQuietInitialisationFrom47514Only) {
  // Quiet initialisation disables both the start-up and the exceptional boxes, whereas KX513 ISS
  // 12 disables the exceptional ones even without it.
  const struct {
    const char* firmware;
    bool quiet;
    bool exceptionalEnabled;
    bool startUpEnabled;
  } cases[] = {
      {"KX513 ISS 12", false, false, true},
      {"KX513 ISS 12", true, false, false},
      {"47514 ISS 1", false, true, true},
      {"47514 ISS 1", true, false, false},
  };
  MakeStages(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firmware << (c.quiet ? " quiet" : ""));
    general_->SetConType(c.firmware);
    site_->SetQuietInitialisation(c.quiet ? 1 : 0);
    Open();
    for (int stage = 0; stage < 3; ++stage) {
      EXPECT_EQ(Box(Form::ExceptionalId(stage))->isEnabled(), c.exceptionalEnabled) << stage;
      EXPECT_EQ(Box(Form::StartUpId(stage))->isEnabled(), c.startUpEnabled) << stage;
      EXPECT_TRUE(Box(Form::LeavingManualId(stage))->isEnabled()) << stage;
    }
  }
}

TEST_F(InternalStageDemandsTest, WithFourStagesTheControlsOfStages4To31AreDisabledAndNotWritten) {
  MakeStages(4);
  Open();
  EXPECT_TRUE(WindowBox(3)->isEnabled());
  for (int stage = 4; stage < Form::kStageSlots; ++stage) {
    SCOPED_TRACE(stage);
    for (int id : {Form::StartUpId(stage), Form::LeavingManualId(stage), Form::UnlatchedMaxId(stage),
                   Form::WindowTimeId(stage), Form::ExceptionalId(stage)})
      EXPECT_FALSE(form_->Control(id)->isEnabled()) << id;
  }
  Box(Form::StartUpId(6))->setChecked(true);
  // 999 would be refused for a real stage; with four stages, slot 5 is neither validated nor
  // stored.
  WindowBox(5)->setText("999");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(InternalStageDemandsTest, ARequiredDataPrintSkipsTheFormWhenNothingIsSet) {
  MakeStages(3);
  for (int s = 0; s < 3; ++s) Stage(s).SetUnlDemToStartMaxs(0);  // set for a new stage
  Open();
  // The result is 2 for a page to print, 1 for one to skip and 0 when there is no such page; the
  // form has a single page, numbered 0.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 1);
  EXPECT_EQ(form_->PreparePrintPage(1, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  Stage(2).SetWindowTime(4);
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
  // The window time goes back to 0 so that the unlatched flag alone has to keep the page.
  Stage(2).SetWindowTime(0);
  Stage(1).SetUnlDemToStartMaxs(1);
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(InternalStageDemandsTest, UndoShowsTheStoredValuesAgain) {
  MakeStages(2);
  Stage(1).SetWindowTime(8);
  Open();
  Box(Form::StartUpId(0))->setChecked(true);
  WindowBox(1)->setText("40");
  form_->Undo();
  EXPECT_FALSE(Box(Form::StartUpId(0))->isChecked());
  EXPECT_EQ(WindowBox(1)->text(), "8");
}

TEST_F(InternalStageDemandsTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("InternalStageDemands.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Twenty stages out of 32 slots put enabled and disabled rows in one picture.
  MakeStages(20);
  Stage(2).SetDemandedOnStartUp(1);
  Stage(5).SetWindowTime(12);
  nav_->SetCurrentScreen(Form::kFormType);
  area_->resize(700, 560);
  area_->show();
  Open();
  form_->show();
  QApplication::processEvents();
  ASSERT_TRUE(form_->grab().save(path));
}

}  // namespace
