/*
 * Drives the plan screen, which shows one plan together with the influence set that plan names,
 * and checks the CDClfPlans and CDClfInfluenceSets singletons behind it. A test puts data into the
 * singletons first, opens the form, then types, spins, copies or prints, and usually saves.
 * Spinning to another plan checks the one being left, so an error there holds the form on it. Both
 * singletons outlive the form, and the values for groups lie in flat arrays with one row of
 * kGroups entries for each plan or set.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <memory>
#include <vector>

#include "datamodel/JyxDoc.h"
#include "datamodel/StructureChanger.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "forms/FormTestSupport.h"
#include "forms/controls/UpDownControl.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/timing/ClfPlans.h"
#include "support/ScriptedUiServices.h"
#include "support/TestFiles.h"

namespace {

constexpr int kSetAboveSeven = 40637;
constexpr int kClfNotEnabled = 41795;
constexpr int kNumberOutsideLimits = 92151;
constexpr int kGroups = CVClfPlans::kGroups;

class ClfPlansTest : public ConfigurationTest {
 protected:
  void SetUp() override {
    doc_.CloseSource();
    ConfigurationTest::SetUp();
    area_->resize(1000, 700);
    site_->SetCLFReqd(1);
    general_->SetConType(QStringLiteral("KX512 ISS 28"));
    // With KX512 this hardware has no smoothing, so the tests run without the two factors unless
    // they choose another controller.
    general_->SetConHardware(QStringLiteral("Rask"));
    ASSERT_TRUE(StructureChanger::AppendStream());
    // Four stages make 3 the highest related stage that the influence checks accept.
    for (int s = 0; s < 4; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
    Ui().ClearRecord();
  }
  void TearDown() override {
    form_.reset();
    // The runner is static and would otherwise stay in force for the next test. One test installs
    // a runner that refers to a local variable, so it must not be called after that test ends.
    CVClfPlans::SetCopyFromRunner({});
    CDClfPlans::DeleteInstance();
    CDClfInfluenceSets::DeleteInstance();
    doc_.CloseSource();
    ConfigurationTest::TearDown();
  }
  // Each call replaces the form and starts again at plan 0 with the data stored at that moment.
  // Unsaved typing in the earlier form is gone.
  CVClfPlans& Open() {
    form_.reset(dynamic_cast<CVClfPlans*>(ScreenFactory::Create(CVClfPlans::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(form_->Control(id)); }
  QString Text(int id) const { return Edit(id)->text(); }
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // Steps the control as a press on its arrow would, and the form has dealt with the change of
  // plan by the time this returns.
  void SpinPlanUp() { ControlId::Find<UpDownControl>(form_.get(), CVClfPlans::kPlanSpinId)->StepUp(); }
  void SpinSetUp() { ControlId::Find<UpDownControl>(form_.get(), CVClfPlans::kSetSpinId)->StepUp(); }
  // Steps up at most once round the spin's range.
  void SpinPlanTo(int plan) {
    // The count is bounded because the form may refuse to leave a plan or spring back to it, and
    // then the wanted number would not come up.
    for (int step = 0; step < CVClfPlans::kPlans && Text(CVClfPlans::kPlanId).toInt() != plan; ++step)
      SpinPlanUp();
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_EQ(Text(CVClfPlans::kPlanId).toInt(), plan);
  }
  static CDClfPlans& Plans() { return *CDClfPlans::GetInstance(); }
  static CDClfInfluenceSets& Sets() { return *CDClfInfluenceSets::GetInstance(); }
  // Returns a reference into the flat array, so tests can set as well as read a value: Offset(2,
  // 4) is element 2 * kGroups + 4. Use it at once, since DeleteInstance removes the plans it
  // points into.
  static std::uint8_t& Offset(int plan, int group) { return Plans().m_groupOffsets[plan * kGroups + group]; }
  static std::uint8_t& Influence(int set, int group) { return Sets().m_influence[set * kGroups + group]; }
  static std::uint8_t& Stage(int set, int group) { return Sets().m_stages[set * kGroups + group]; }
  QString Errors() const { return form_->m_strErrorText; }
  // The Copy From dialog answers with this number and OK.
  static void AnswerCopyFrom(int number) {
    // The number is captured by value because the form calls the runner later, after this function
    // has returned.
    CVClfPlans::SetCopyFromRunner([number](CVCopyFrom& dialog) {
      dialog.show();
      ControlId::Find<QLineEdit>(&dialog, CVCopyFrom::kNumberId)->setText(QString::number(number));
      dialog.OnOK();
      const int result = dialog.result();
      dialog.hide();
      return result;
    });
  }

  CJyxDoc doc_;
  std::unique_ptr<CVClfPlans> form_;
};

// The lines come in the order groups, entry, exit, cycle. A blank is valid for an offset, where it
// means no value, but not for the other three fields.
TEST_F(ClfPlansTest, PlanFieldsAreCheckedInTheirOrderWithBlanksAsTheyShouldBe) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;  // control id, text
    const char* block;                               // null: valid
  };
  const int g0 = CVClfPlans::OffsetId(0);
  const int g3 = CVClfPlans::OffsetId(3);
  // The expected texts are compared exactly, with their uneven spaces: the line about the missing
  // cycle time starts with a space and the out of range lines do not. That line is for a cycle of
  // 0 with a used group; a blank cycle counts as out of range even when group 0 has an offset of
  // 10.
  const Case cases[] = {
      {"all offsets blank need no cycle time", {{CVClfPlans::kCycleId, "0"}}, nullptr},
      {"an offset of 253 needs a cycle time",
       {{g0, "253"}, {CVClfPlans::kCycleId, "0"}},
       "Plan 0 has errors in the following field(s):\r\n - No cycle time specified for plan. \r\n"},
      {"an offset of 254 is a group not used", {{g0, "254"}, {CVClfPlans::kCycleId, "0"}}, nullptr},
      {"a typed 255 is out of range",
       {{g3, "255"}, {CVClfPlans::kCycleId, "60"}},
       "Plan 0 has errors in the following field(s):\r\n- Group 3 offset out of range. \r\n"},
      {"a negative offset is out of range",
       {{g3, "-2"}, {CVClfPlans::kCycleId, "60"}},
       "Plan 0 has errors in the following field(s):\r\n- Group 3 offset out of range. \r\n"},
      {"blank entry, exit and cycle, in that order after the groups",
       {{g0, "10"},
        {g3, "300"},
        {CVClfPlans::kEntryId, ""},
        {CVClfPlans::kExitId, ""},
        {CVClfPlans::kCycleId, ""}},
       "Plan 0 has errors in the following field(s):\r\n- Group 3 offset out of range. \r\n- Entry Point out "
       "of "
       "range. \r\n- Exit Point out of range. \r\n- Cycle Time out of range.\r\n"},
      {"negative entry and a cycle of 256",
       {{CVClfPlans::kEntryId, "-1"}, {CVClfPlans::kCycleId, "256"}},
       "Plan 0 has errors in the following field(s):\r\n- Entry Point out of range. \r\n- Cycle Time out of "
       "range.\r\n"},
  };
  for (const Case& c : cases) {
    // Fresh plans for each case, since a valid case has just saved its values.
    CDClfPlans::DeleteInstance();
    Open();
    for (const auto& [id, text] : c.typed) Type(id, QString::fromUtf8(text));
    EXPECT_EQ(form_->SaveFrmData(), c.block == nullptr) << c.name;
    if (c.block)
      EXPECT_EQ(Errors(), LoadText(40310) + QString::fromUtf8(c.block)) << c.name;
    else
      EXPECT_EQ(Errors(), LoadText(40404)) << c.name;
  }
}

// 255 is the stored form of a blank and shows as an empty field, while 254 is kept as typed.
// Clearing the 12 of group 1 therefore stores 255.
TEST_F(ClfPlansTest, OffsetsAreStoredAsTypedAndABlankAs255) {
  Offset(0, 1) = 12;
  Open();
  EXPECT_EQ(Text(CVClfPlans::OffsetId(0)), "");
  EXPECT_EQ(Text(CVClfPlans::OffsetId(1)), "12");
  Type(CVClfPlans::OffsetId(0), "254");
  Type(CVClfPlans::OffsetId(1), "");
  Type(CVClfPlans::OffsetId(20), "7");
  // Group 20 with an offset of 7 is a used group, so the save would fail with a cycle time of 0.
  Type(CVClfPlans::kCycleId, "90");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Offset(0, 0), 254);
  EXPECT_EQ(Offset(0, 1), 255);
  EXPECT_EQ(Offset(0, 20), 7);
  EXPECT_EQ(Plans().m_cycleTime[0], 90);
  EXPECT_TRUE(form_->IsDataChanged());
}

// The block is sorted by kind before group, so group 1's stage line follows the influence lines of
// groups 2 and 5. Influences run from 0 to 9, and a blank is accepted for both kinds.
TEST_F(ClfPlansTest, InfluenceLinesComeBeforeStageLinesInTheSetsBlock) {
  Open();
  Type(CVClfPlans::StageId(1), "4");  // four stages: 0 to 3
  Type(CVClfPlans::InfluenceId(2), "10");
  Type(CVClfPlans::InfluenceId(5), "-1");
  Type(CVClfPlans::StageId(6), "3");
  Type(CVClfPlans::InfluenceId(7), "9");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(),
            LoadText(40310) +
                "Influence Set 0 has errors in the following field(s):\r\n- Group 2 Influence out of "
                "range. \r\n- Group 5 Influence out of range. \r\n- Group 1 Related Stage out of range. "
                "\r\n");
  Type(CVClfPlans::StageId(1), "");
  Type(CVClfPlans::InfluenceId(2), "");
  Type(CVClfPlans::InfluenceId(5), "0");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Influence(0, 5), 0);
  EXPECT_EQ(Influence(0, 7), 9);
  EXPECT_EQ(Stage(0, 6), 3);
  // A blank related stage is stored as 255, like a blank offset.
  EXPECT_EQ(Stage(0, 1), 255);
}

// Each limit must lie between 0 and 255. A blank minimum with a maximum of 5 brings the order
// message 40103 as well, so a blank is compared as something above 5, whereas -1 brings only its
// range message.
TEST_F(ClfPlansTest, TheHandsetRangeIsCheckedAtBothEndsAndInOrder) {
  struct Case {
    const char* min;
    const char* max;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"0", "255", {}},     {"256", "256", {40101, 40102}}, {"10", "9", {40103}},
      {"-1", "5", {40101}}, {"", "5", {40101, 40103}},      {"5", "5", {}},
  };
  for (const Case& c : cases) {
    CDClfPlans::DeleteInstance();
    Open();
    Type(CVClfPlans::kMinId, QString::fromUtf8(c.min));
    Type(CVClfPlans::kMaxId, QString::fromUtf8(c.max));
    EXPECT_EQ(form_->SaveFrmData(), c.messages.empty()) << c.min << " " << c.max;
    QString expected = LoadText(c.messages.empty() ? 40404 : 40310);
    for (int message : c.messages) expected += LoadText(message);
    EXPECT_EQ(Errors(), expected) << c.min << " " << c.max;
  }
  // These are the values of the last case, because each round starts by deleting the plans.
  EXPECT_EQ(Plans().m_groupOffsetMin, 5);
  EXPECT_EQ(Plans().m_groupOffsetMax, 5);
}

// The handset range belongs to no single plan, so it has to be compared with the stored values
// separately from the plan fields.
TEST_F(ClfPlansTest, AChangeOfTheHandsetRangeAloneMarksTheConfigurationChanged) {
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  Type(CVClfPlans::kMaxId, "200");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Plans().m_groupOffsetMax, 200);
}

// Issue 11 allows plans 0 to 7, yet the spin control keeps its full range. A step from 7 to 8 is
// undone by the form without an error line or a message.
TEST_F(ClfPlansTest, OlderFirmwareSpinsThroughSixteenButStaysWithinEightPlans) {
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  Plans().m_entryPoint[7] = 17;
  Open();
  SpinPlanTo(7);
  EXPECT_EQ(Text(CVClfPlans::kEntryId), "17");
  SpinPlanUp();
  EXPECT_EQ(Text(CVClfPlans::kPlanId), "7");
  EXPECT_EQ(form_->m_nCurrentPlan, 7);
  EXPECT_EQ(Errors(), LoadText(40404));
  EXPECT_TRUE(Ui().Messages().empty());
  // The spin control still runs 0 to 15: from plan 0 down it wraps to 15, which springs back too.
  Open();
  ControlId::Find<UpDownControl>(form_.get(), CVClfPlans::kPlanSpinId)->StepDown();
  EXPECT_EQ(Text(CVClfPlans::kPlanId), "0");
  // The plan limit leaves the set spin working: it moves from 0 to 1 as usual.
  SpinSetUp();
  EXPECT_EQ(Text(CVClfPlans::kSetId), "1");
}

// The warning depends on the set number in the field when the form loads or a plan is left. Plan 0
// uses set 9, so it is shown once on opening and again on leaving; leaving plan 1, which uses set
// 0, adds nothing.
TEST_F(ClfPlansTest, OlderFirmwareWarnsOfASetAboveSevenOnLoadingAndOnEveryPlanChange) {
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  Plans().m_set[0] = 9;
  Open();
  EXPECT_EQ(Ui().CountShown(kSetAboveSeven), 1);
  EXPECT_EQ(Text(CVClfPlans::kSetId), "9");
  SpinPlanUp();  // leaves plan 0, whose set field shows 9
  EXPECT_EQ(Ui().CountShown(kSetAboveSeven), 2);
  SpinPlanUp();  // plan 1 uses set 0
  EXPECT_EQ(Ui().CountShown(kSetAboveSeven), 2);

  Ui().ClearRecord();
  // From issue 12 on, set 9 is allowed, so the same data brings no warning.
  general_->SetConType(QStringLiteral("KX512 ISS 12"));
  Open();
  SpinPlanUp();
  EXPECT_FALSE(Ui().WasShown(kSetAboveSeven));
}

// Works on the form that edit mode owns, not on form_, so the controls are found directly instead
// of through the fixture's helpers.
TEST_F(ClfPlansTest, LeavingAPlanWithAnErrorKeepsItAndOpensTheErrorsWindow) {
  StartEditOn(CVClfPlans::kFormType);
  auto* form = dynamic_cast<CVClfPlans*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  ControlId::Find<QLineEdit>(form, CVClfPlans::OffsetId(0))->setText("253");
  ControlId::Find<QLineEdit>(form, CVClfPlans::kCycleId)->setText("0");
  ControlId::Find<UpDownControl>(form, CVClfPlans::kPlanSpinId)->StepUp();
  // The step was refused: the current plan, the number shown and the typed offset all stay as they
  // were, so nothing typed is lost.
  EXPECT_EQ(form->m_nCurrentPlan, 0);
  EXPECT_EQ(ControlId::Find<QLineEdit>(form, CVClfPlans::kPlanId)->text(), "0");
  EXPECT_EQ(ControlId::Find<QLineEdit>(form, CVClfPlans::OffsetId(0))->text(), "253");
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  // The window shows each line end as one break.
  EXPECT_TRUE(g_pErrorsWindow->Text().contains(
      "Plan 0 has errors in the following field(s):\n - No cycle time specified for plan. \n"));
  EXPECT_TRUE(form->m_strErrorText.contains(
      "Plan 0 has errors in the following field(s):\r\n - No cycle time specified for plan. \r\n"));
  ControlId::Find<QLineEdit>(form, CVClfPlans::kCycleId)->setText("60");
  // With a cycle time of 60 the plan is valid, so the same step goes through and the error text
  // returns to its clean state.
  ControlId::Find<UpDownControl>(form, CVClfPlans::kPlanSpinId)->StepUp();
  EXPECT_EQ(form->m_nCurrentPlan, 1);
  EXPECT_EQ(form->m_strErrorText, LoadText(40404));
  // Closed here because the window lasts beyond this form, and the test of the printed page
  // expects it not to be visible.
  g_pErrorsWindow->close();
}

// Plan 12 is out of reach of the plan spin at issue 11, but saving still runs through it and
// through set 14, so bad values loaded from storage are found.
TEST_F(ClfPlansTest, OlderFirmwareStillChecksAndStoresAllSixteenPlansAndSets) {
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  Offset(12, 0) = 10;  // a used group without a cycle time
  Influence(14, 2) = 12;
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_TRUE(Errors().contains("Plan 12 has errors in the following field(s):\r\n - No cycle time"));
  EXPECT_TRUE(Errors().contains("Influence Set 14 has errors"));
}

// Copying a plan brings its set number along, so the screen changes to set 5 and shows that set's
// influence of 3. The plan number shown stays 0, since only the contents are copied.
TEST_F(ClfPlansTest, CopyFromPlanTakesItsSetNumberButNotTheSetsContents) {
  Plans().m_entryPoint[2] = 10;
  Plans().m_cycleTime[2] = 80;
  Plans().m_set[2] = 5;
  Offset(2, 4) = 30;
  Influence(5, 4) = 3;
  Influence(0, 4) = 1;
  Open();
  AnswerCopyFrom(2);
  form_->OnCopyFromPlan();
  EXPECT_EQ(Text(CVClfPlans::kPlanId), "0");
  EXPECT_EQ(Text(CVClfPlans::kEntryId), "10");
  EXPECT_EQ(Text(CVClfPlans::OffsetId(4)), "30");
  EXPECT_EQ(Text(CVClfPlans::kSetId), "5");
  EXPECT_EQ(Text(CVClfPlans::InfluenceId(4)), "3");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Plans().m_set[0], 5);
  EXPECT_EQ(Plans().m_entryPoint[0], 10);
  EXPECT_EQ(Plans().m_cycleTime[0], 80);
  EXPECT_EQ(Offset(0, 4), 30);
  EXPECT_EQ(Influence(5, 4), 3);
  // Set 0 keeps its own 1. Writing the influences now shown into the set used before the copy
  // would have left a 3 here.
  EXPECT_EQ(Influence(0, 4), 1);
}

// The opposite of copying a plan: the values of set 4 are written over those of set 0 and the plan
// goes on using set 0.
TEST_F(ClfPlansTest, CopyFromSetReplacesTheShownInfluencesAndKeepsTheSetNumber) {
  Influence(4, 1) = 3;
  Stage(4, 1) = 2;
  Open();
  AnswerCopyFrom(4);
  form_->OnCopyFromSet();
  EXPECT_EQ(Text(CVClfPlans::kSetId), "0");
  EXPECT_EQ(Text(CVClfPlans::InfluenceId(1)), "3");
  EXPECT_EQ(Text(CVClfPlans::StageId(1)), "2");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Influence(0, 1), 3);
  EXPECT_EQ(Stage(0, 1), 2);
  EXPECT_EQ(Plans().m_set[0], 0);
}

// 16 is one above the highest number, 15. OnOK then shows a message and leaves the dialog open, so
// the runner has to reject it before it can return a result.
TEST_F(ClfPlansTest, CopyFromANumberOutsideTheSetsIsRefusedAndCancelChangesNothing) {
  Plans().m_entryPoint[0] = 4;
  Open();
  bool refusedAndOpen = false;
  CVClfPlans::SetCopyFromRunner([&refusedAndOpen](CVCopyFrom& dialog) {
    dialog.show();
    ControlId::Find<QLineEdit>(&dialog, CVCopyFrom::kNumberId)->setText("16");
    dialog.OnOK();
    // Read before the rejection, which hides the dialog.
    refusedAndOpen = dialog.isVisible() && Ui().WasShown(kNumberOutsideLimits);
    dialog.reject();
    return dialog.result();
  });
  form_->OnCopyFromPlan();
  EXPECT_TRUE(refusedAndOpen);
  EXPECT_EQ(Text(CVClfPlans::kEntryId), "4");
}

// Spinning the set shows the stored influences of the new set at once, but the plan's set number
// reaches the store with the save.
TEST_F(ClfPlansTest, SpinningTheSetToThreeAndSavingStoresItAsThePlansSet) {
  Influence(3, 0) = 8;
  Open();
  for (int i = 0; i < 3; ++i) SpinSetUp();
  EXPECT_EQ(Text(CVClfPlans::kSetId), "3");
  EXPECT_EQ(Text(CVClfPlans::InfluenceId(0)), "8");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Plans().m_set[0], 3);
}

// KX512 needs issue 28 and Murv hardware, while 47514 needs only issue 6 and has smoothing even
// with Rask. Setting NBTCLFReqd to 1 turns smoothing off where the controller would have it.
TEST_F(ClfPlansTest, SmoothingIsOfferedOnlyWhereTheControllerHasIt) {
  struct Case {
    const char* hardware;
    const char* conType;
    int nbtClf;
    bool available;
  };
  const Case cases[] = {
      {"Murv", "KX512 ISS 28", 0, true},  {"Murv", "KX512 ISS 27", 0, false},
      {"Rask", "KX512 ISS 28", 0, false}, {"Rask", "47514 ISS 6", 0, true},
      {"Rask", "47514 ISS 5", 0, false},  {"Murv", "KX512 ISS 28", 1, false},
      {"Murv", "KX513 ISS 1", 0, true},
  };
  for (const Case& c : cases) {
    general_->SetConHardware(QString::fromLatin1(c.hardware));
    general_->SetConType(QString::fromLatin1(c.conType));
    site_->SetNBTCLFReqd(static_cast<std::uint8_t>(c.nbtClf));
    Open();
    EXPECT_EQ(CVClfPlans::IsSmoothingAvailable(), c.available) << c.hardware << " " << c.conType;
    // The labels are disabled along with the fields and the group box.
    for (int id : {CVClfPlans::kSmoothGroupId, CVClfPlans::kSlowId, CVClfPlans::kFastId,
                   CVClfPlans::kSlowLabelId, CVClfPlans::kFastLabelId})
      EXPECT_EQ(form_->Control(id)->isEnabled(), c.available) << c.hardware << " " << c.conType << " " << id;
  }
}

// The slow factor may be at most 150 and the fast one at most 80, so 151 and 81 are the first
// values refused.
TEST_F(ClfPlansTest, WithSmoothingTheFactorsAreCheckedAndStored) {
  general_->SetConHardware(QStringLiteral("Murv"));
  Open();
  Type(CVClfPlans::kSlowId, "151");
  Type(CVClfPlans::kFastId, "81");
  EXPECT_FALSE(form_->SaveFrmData());
  // With these two texts no line break follows the heading; a single one closes the block instead.
  EXPECT_EQ(Errors(), LoadText(40310) + "Plan 0 has errors in the following field(s):" + LoadText(42046) +
                          LoadText(42047) + "\r\n");
  Type(CVClfPlans::kSlowId, "150");
  Type(CVClfPlans::kFastId, "80");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Plans().m_smoothSlow[0], 150);
  EXPECT_EQ(Plans().m_smoothFast[0], 80);
}

// The stored 200 is not shown, as the field reads 0, and it survives the save. Plan 3 is covered
// too, since saving goes through all the plans and not just the one on screen.
TEST_F(ClfPlansTest, WithoutSmoothingTheFactorsAreNeitherCheckedNorWritten) {
  Plans().m_smoothSlow[0] = 200;
  Plans().m_smoothFast[3] = 90;
  Open();
  EXPECT_EQ(Text(CVClfPlans::kSlowId), "0");
  Type(CVClfPlans::kSlowId, "151");
  Type(CVClfPlans::kEntryId, "3");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Plans().m_smoothSlow[0], 200);
  EXPECT_EQ(Plans().m_smoothFast[3], 90);
  // The entry point was stored, so the save really ran and left out only the factors.
  EXPECT_EQ(Plans().m_entryPoint[0], 3);
}

TEST_F(ClfPlansTest, RequiredDataOnlyPrintsThePlansWithAGroupOffset) {
  auto pages = [this](bool requiredDataOnly) {
    std::vector<int> printed;
    // The limit of 40 ends the loop even if the form were never to answer 0, which means there are
    // no more pages. An answer of 2 means the page is to be printed; other answers skip it.
    for (int page = 0; page < 40; ++page) {
      const int prepared = form_->PreparePrintPage(page, requiredDataOnly);
      if (prepared == 0) break;
      if (prepared != 2) continue;
      printed.push_back(page);
      QImage sheet(800, 600, QImage::Format_RGB32);
      QPainter painter(&sheet);
      if (!form_->PrintForm(&painter, QRect(0, 0, 800, 600), true, true)) break;
    }
    return printed;
  };
  Offset(2, 0) = 10;
  Offset(9, 31) = 20;
  Plans().m_cycleTime[2] = 60;
  Open();
  form_->show();
  // Plan 9 has no cycle time and would fail a save, yet it is listed: one group offset is enough
  // to make a plan required.
  EXPECT_EQ(pages(true), (std::vector<int>{2, 9}));
  EXPECT_EQ(pages(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // The form stays open, so the plan limit must be taken from the current controller type whenever
  // a page is prepared. Plan 9 then drops out although it has an offset.
  general_->SetConType(QStringLiteral("KX512 ISS 11"));
  EXPECT_EQ(pages(true), (std::vector<int>{2}));
  EXPECT_EQ(pages(false), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Spinning away from the invalid plan 0 would be refused, so printing has to reach plan 5 without
// that check. It must also leave the error text and the errors window alone.
TEST_F(ClfPlansTest, APrintedPageShowsItsOwnPlanEvenWhenPlanZeroIsInvalid) {
  Offset(0, 0) = 10;  // plan 0 has a used group and no cycle time
  Plans().m_entryPoint[5] = 55;
  Plans().m_set[5] = 2;
  Influence(2, 0) = 6;
  StartEditOn(CVClfPlans::kFormType);
  Open();
  form_->show();
  const QString before = form_->m_strErrorText;
  ASSERT_EQ(form_->PreparePrintPage(5, false), 2);
  QImage sheet(800, 600, QImage::Format_RGB32);
  QPainter painter(&sheet);
  form_->PrintForm(&painter, QRect(0, 0, 800, 600), true, true);
  EXPECT_EQ(Text(CVClfPlans::kPlanId), "5");
  EXPECT_EQ(Text(CVClfPlans::kEntryId), "55");
  EXPECT_EQ(Text(CVClfPlans::kSetId), "2");
  EXPECT_EQ(Text(CVClfPlans::InfluenceId(0)), "6");
  EXPECT_EQ(form_->m_strErrorText, before);
  EXPECT_TRUE(g_pErrorsWindow == nullptr || !g_pErrorsWindow->isVisible());
  EXPECT_EQ(Offset(0, 0), 10);
}

// With both kinds of CLF off, the offset of 300 is not even checked, and the save returns true.
TEST_F(ClfPlansTest, WithoutEitherKindOfClfTheScreenWarnsAndStoresNothing) {
  site_->SetCLFReqd(0);
  site_->SetNBTCLFReqd(0);
  Open();
  Type(CVClfPlans::OffsetId(0), "300");
  Type(CVClfPlans::kEntryId, "5");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(kClfNotEnabled));
  // 255 is the default entry point, the stored form of a blank, so the typed 5 was not saved.
  EXPECT_EQ(Plans().m_entryPoint[0], 255);
  EXPECT_FALSE(form_->IsDataChanged());
}

// A picture of the screen for a person to look at when JV_SCREENSHOT_DIR names a folder.
TEST_F(ClfPlansTest, Screenshot) {
  const QString path = ScreenshotPath(QStringLiteral("ClfPlans.png"));
  if (path.isEmpty()) GTEST_SKIP() << "JV_SCREENSHOT_DIR not set";
  // Chosen so that the smoothing fields appear enabled in the picture.
  general_->SetConHardware(QStringLiteral("Murv"));
  // An offset of 0 is a real value and shows as 0, unlike a blank.
  Offset(0, 0) = 0;
  Offset(0, 1) = 25;
  Plans().m_cycleTime[0] = 96;
  Influence(0, 0) = 1;
  Stage(0, 0) = 2;
  area_->show();
  Open().show();
  QApplication::processEvents();
  ASSERT_TRUE(area_->grab().save(path));
}

}  // namespace
