/*
 * Runs the same checks against two forms that edit the same steps, one working on the prepare
 * arrays and the other on the advance arrays. The fixture chooses the arrays from the form type,
 * so a test body reads and writes through Influences(), Phases() and Periods() without knowing
 * which form it has. A form shows three steps per page and one time set at a time, and a change of
 * either first checks the values on show. Influences and phases are held once per step, while
 * periods are held per step and time set.
 */
#include <QDialog>

#include "facilities/LRTStep.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/priority/LRTDemandSequence.h"
#include "forms/priority/LRTTestSupport.h"

namespace {

using S = CVLRTDemandSequence;

// The base class depends on F, so inherited members are found only through this-> here and in the
// tests.
template <typename F>
class LRTDemandSequenceTest : public LRTFormTest<F> {
 public:
  void SetUp() override {
    LRTFormTest<F>::SetUp();
    // Step() dereferences the result of GetSet(), so the steps have to exist before a test touches
    // them.
    ASSERT_NE(CDLRTStep::New(), nullptr);
  }
  void TearDown() override {
    S::SetCopyFromRunner({});
    LRTFormTest<F>::TearDown();
  }
  static CDLRTStep& Step(int s) { return *CDLRTStep::GetSet(s); }
  // Known at compile time, so the accessors below resolve to one event's arrays for a given form.
  static constexpr bool kAdvance = F::kFormType == CVLRTDemandSequenceAdvance::kFormType;
  // The arrays the form edits.
  static ByteArray& Influences(int s) {
    return kAdvance ? Step(s).m_advanceInfluences : Step(s).m_prepareInfluences;
  }
  static ByteArray& Phases(int s) {
    return kAdvance ? Step(s).m_advanceInfluencePhases : Step(s).m_prepareInfluencePhases;
  }
  // Indexed by step and time set, and then by unit in the returned array.
  static ByteArray& Periods(int s, int t) {
    return kAdvance ? Step(s).m_advanceInfluencePeriods[t] : Step(s).m_prepareInfluencePeriods[t];
  }
  // The arrays of the other form, which this one leaves alone.
  static ByteArray& OtherInfluences(int s) {
    return kAdvance ? Step(s).m_prepareInfluences : Step(s).m_advanceInfluences;
  }
  void Click(int id) { this->Button(id).click(); }
  // The column counts within the page shown, so the step is page * 3 + column: column 1 on the
  // second page is step 4.
  QLineEdit& Influence(int column, int unit) { return this->Box(S::InfluenceId(column, unit)); }
  QLineEdit& Period(int column, int unit) { return this->Box(S::PeriodId(column, unit)); }
  QComboBox& Phase(int column, int unit) { return this->List(S::PhaseListId(column, unit)); }
  static void CopyFrom(int source) {
    S::SetCopyFromRunner([source](CVCopyFrom& dialog) {
      dialog.m_nSource = source;
      return int(QDialog::Accepted);
    });
  }
};

using Forms = ::testing::Types<CVLRTDemandSequencePrepare, CVLRTDemandSequenceAdvance>;
TYPED_TEST_SUITE(LRTDemandSequenceTest, Forms);

TYPED_TEST(LRTDemandSequenceTest, AFreshConfigurationShowsRevokeABlankPhaseAndPeriod255Everywhere) {
  // Each pair is a unit and its phase, so unit 4 is the one whose fields are enabled below.
  this->Configure({{4, 2}});
  auto& form = this->Open();
  EXPECT_EQ(form.TemplateId(), 271);
  for (int page = 0; page < 2; ++page)
    for (int c = 0; c < 3; ++c)
      for (int u = 0; u < 16; ++u) {
        EXPECT_EQ(this->Influence(c, u).text(), "0");
        EXPECT_EQ(this->Phase(c, u).currentIndex(), 0);
        // A blank entry and the six phases.
        EXPECT_EQ(this->Phase(c, u).count(), 7);
        EXPECT_EQ(this->Period(c, u).text(), "255");
        EXPECT_EQ(this->Enabled(S::InfluenceId(c, u)), u == 4);
        EXPECT_EQ(this->Enabled(S::PhaseListId(c, u)), u == 4);
        EXPECT_EQ(this->Enabled(S::PeriodId(c, u)), u == 4);
      }
  EXPECT_EQ(this->Button(S::kFirstPageId).isChecked(), true);
  EXPECT_EQ(this->Button(S::kFirstTimeSetId).isChecked(), true);
  EXPECT_EQ(form.Control(S::kStepGroupIds[2])->property("title").toString(), "Step 2");
}

TYPED_TEST(LRTDemandSequenceTest, EachInfluenceIsCheckedWithItsPhaseAndPeriod) {
  // Influences 1 and 12 need a phase and give 42415 without one. 7, 13 and an empty text are
  // refused as influences with 42413, an empty period or 256 with 42412. When both fields are
  // wrong, the influence is reported before the period.
  const struct {
    const char* influence;
    int phaseIndex;
    const char* period;
    std::vector<int> messages;  // in order
  } cases[] = {
      {"0", 0, "10", {}},
      {"3", 0, "10", {}},
      {"11", 0, "0", {}},
      {"1", 0, "255", {42415}},
      {"1", 2, "255", {}},
      {"12", 0, "5", {42415}},
      {"7", 0, "5", {42413}},
      {"", 0, "5", {42413}},
      {"4", 1, "", {42412}},
      {"", 0, "", {42413, 42412}},
      {"13", 3, "256", {42413, 42412}},
  };
  this->Configure({{6, 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.influence) + "/" + c.period);
    auto& form = this->Open();
    this->Click(S::kFirstPageId + 1);  // steps 3 to 5
    this->Influence(1, 6).setText(c.influence);
    this->Phase(1, 6).setCurrentIndex(c.phaseIndex);
    this->Period(1, 6).setText(c.period);
    EXPECT_EQ(form.SaveFrmData(), c.messages.empty());
    // A good save leaves the success text. A refused one starts with a heading followed by one
    // line per message, in the order of the table.
    QString expected = LoadText(40404);
    if (!c.messages.empty()) {
      expected = LoadText(40648);
      for (const int id : c.messages) expected += this->UnitStep(id, 6, 4) + "\r\n";
    }
    EXPECT_EQ(this->Errors(), expected);
    if (c.messages.empty()) {
      EXPECT_EQ(this->Influences(4)[6], QString(c.influence).toInt());
      // Index 0 is the blank entry and is stored as 255; the others are shifted by one, so index 2
      // stores phase 1.
      EXPECT_EQ(this->Phases(4)[6], c.phaseIndex == 0 ? 255 : c.phaseIndex - 1);
      // No time set was chosen after opening, so the period belongs to set 0.
      EXPECT_EQ(this->Periods(4, 0)[6], QString(c.period).toInt());
    }
  }
}

TYPED_TEST(LRTDemandSequenceTest, AnUnconfiguredUnitIsNeitherReportedNorChanged) {
  this->Configure({{0, 0}});
  // Unit 9 has no phase. Its odd values are written straight into the arrays so that a check or a
  // rewrite by the form would show up.
  this->Influences(1)[9] = 9;  // an influence no screen offers
  this->Periods(1, 0)[9] = 17;
  auto& form = this->Open();
  EXPECT_EQ(this->Influence(1, 9).text(), "9");
  this->Click(S::kFirstPageId + 1);
  EXPECT_EQ(form.ShownPage(), 1) << "the unit's values are not checked";
  ASSERT_TRUE(form.SaveFrmData()) << this->Errors().toStdString();
  EXPECT_FALSE(form.IsDataChanged());
  EXPECT_EQ(this->Influences(1)[9], 9);
  EXPECT_EQ(this->Periods(1, 0)[9], 17);
}

TYPED_TEST(LRTDemandSequenceTest, AStoredPhaseBeyondTheListShowsBlankAndIsKeptWhenLeftAlone) {
  this->Configure({{2, 0}});
  this->Influences(0)[2] = 3;  // hold: needs no phase
  // The list ends at phase 5, so a stored 30 has no entry and appears as blank.
  this->Phases(0)[2] = 30;
  this->Influences(1)[2] = 1;  // immediate move: needs one
  this->Phases(1)[2] = 30;
  auto& form = this->Open();
  EXPECT_EQ(this->Phase(0, 2).currentIndex(), 0);
  EXPECT_FALSE(form.SaveFrmData());
  // Step 0 also shows a blank phase but is not reported, because its influence works without one.
  EXPECT_EQ(this->Errors(), this->PageLines({this->UnitStep(42415, 2, 1)}));
  this->Phase(1, 2).setCurrentIndex(3);
  // Step 1 now stores index 3 as phase 2, while the untouched list of step 0 must not turn its 30
  // into 255.
  ASSERT_TRUE(form.SaveFrmData()) << this->Errors().toStdString();
  EXPECT_EQ(this->Phases(0)[2], 30) << "never read back as another value";
  EXPECT_EQ(this->Phases(1)[2], 2);
}

TYPED_TEST(LRTDemandSequenceTest, ARefusedPageChangeKeepsThePageAndTimeSetShown) {
  this->Configure({{1, 0}});
  auto& form = this->Open();
  this->Click(S::kFirstTimeSetId + 2);
  // An empty period is invalid and so blocks both the time set change and the page change that
  // follow.
  this->Period(0, 1).setText("");
  this->Click(S::kFirstTimeSetId + 5);
  EXPECT_EQ(form.ShownTimeSet(), 2);
  EXPECT_TRUE(this->Button(S::kFirstTimeSetId + 2).isChecked());
  this->Click(S::kFirstPageId + 1);
  EXPECT_EQ(form.ShownPage(), 0);
  EXPECT_TRUE(this->Button(S::kFirstPageId).isChecked());
  EXPECT_EQ(this->Period(0, 1).text(), "");
  // Two changes were refused, yet the text holds a single line: the second check replaces the
  // first report instead of adding to it.
  EXPECT_EQ(this->Errors(), this->PageLines({this->UnitStep(42412, 1, 0)}));
}

TYPED_TEST(LRTDemandSequenceTest, PagesAndTimeSetsShowTheirOwnValues) {
  this->Configure({{3, 0}});
  auto& form = this->Open();
  this->Click(S::kFirstTimeSetId + 7);
  // Column 2 on the first page is step 2. The period goes to time set 7, while the influence and
  // phase below apply to the step as a whole.
  this->Period(2, 3).setText("88");
  this->Influence(2, 3).setText("6");
  this->Phase(2, 3).setCurrentIndex(5);
  this->Click(S::kFirstPageId + 1);
  EXPECT_EQ(form.Control(S::kStepGroupIds[0])->property("title").toString(), "Step 3");
  EXPECT_EQ(this->Influence(2, 3).text(), "0");
  // Leaving the page and the time set and coming back proves that the values were taken over
  // before other ones were shown.
  this->Click(S::kFirstPageId);
  this->Click(S::kFirstTimeSetId);
  EXPECT_EQ(this->Period(2, 3).text(), "255");
  EXPECT_EQ(this->Influence(2, 3).text(), "6") << "the action holds for every time set";
  ASSERT_TRUE(form.SaveFrmData());
  EXPECT_EQ(this->Periods(2, 7)[3], 88);
  EXPECT_EQ(this->Periods(2, 0)[3], 255);
  EXPECT_EQ(this->Influences(2)[3], 6);
  // List index 5 is phase 4, after the blank entry.
  EXPECT_EQ(this->Phases(2)[3], 4);
  EXPECT_EQ(this->OtherInfluences(2)[3], 0) << "the other event's actions stay";
}

TYPED_TEST(LRTDemandSequenceTest, CopyingATimeSetCopiesOnlyThePeriodsOfTheStepsShown) {
  this->Configure({{0, 0}});
  // A different period per step, 10 to 15, shows which step a copied value came from.
  for (int s = 0; s < 6; ++s) this->Periods(s, 0)[0] = static_cast<std::uint8_t>(10 + s);
  auto& form = this->Open();
  this->Click(S::kFirstPageId + 1);
  this->Click(S::kFirstTimeSetId + 2);
  this->CopyFrom(0);
  form.OnCopySet();
  // Column 0 of the second page is step 3, whose period in set 0 is 13.
  EXPECT_EQ(this->Period(0, 0).text(), "13");
  ASSERT_TRUE(form.SaveFrmData());
  // In set 2 steps 3 to 5 now hold 13 to 15, while steps 0 to 2 keep the default 255 because they
  // were not on show.
  for (int s = 0; s < 6; ++s) EXPECT_EQ(this->Periods(s, 2)[0], s >= 3 ? 10 + s : 255) << s;
  EXPECT_EQ(this->Periods(3, 1)[0], 255);
}

TYPED_TEST(LRTDemandSequenceTest, TheCopyButtonNamesTheStepsShown) {
  this->Open();
  EXPECT_EQ(this->Button(S::kCopySetId).text(), "Copy Set for Steps 0 - 2");
  this->Click(S::kFirstPageId + 1);
  EXPECT_EQ(this->Button(S::kCopySetId).text(), "Copy Set for Steps 3 - 5");
  // Going back checks that the text follows the page in both directions.
  this->Click(S::kFirstPageId);
  EXPECT_EQ(this->Button(S::kCopySetId).text(), "Copy Set for Steps 0 - 2");
}

TYPED_TEST(LRTDemandSequenceTest, UndoReturnsToTheFirstStepsAndTimeSetA) {
  this->Configure({{0, 0}});
  auto& form = this->Open();
  this->Click(S::kFirstPageId + 1);
  this->Click(S::kFirstTimeSetId + 4);
  this->Period(0, 0).setText("1");
  form.Undo();
  EXPECT_EQ(form.ShownPage(), 0);
  EXPECT_EQ(form.ShownTimeSet(), 0);
  EXPECT_TRUE(this->Button(S::kFirstPageId).isChecked());
  EXPECT_TRUE(this->Button(S::kFirstTimeSetId).isChecked());
  // A reload that added the phases again without clearing the list would give more than seven
  // entries.
  EXPECT_EQ(this->Phase(0, 0).count(), 7);
  EXPECT_EQ(this->Button(S::kCopySetId).text(), "Copy Set for Steps 0 - 2");
}

TYPED_TEST(LRTDemandSequenceTest, WithLRTModeOffTheFormWarnsAndStoresNothing) {
  this->Configure({{0, 0}});
  this->site_->SetLRTModeRequired(0);
  auto& form = this->Open();
  this->Influence(0, 0).setText("3");
  EXPECT_TRUE(form.SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(42421));
  EXPECT_EQ(this->Influences(0)[0], 0);
}

TYPED_TEST(LRTDemandSequenceTest, AFullPrintIsSixteenPages) {
  EXPECT_TRUE(this->NothingPrinted(this->Print(true)));
  this->Configure({{0, 0}});
  this->Periods(4, 6)[0] = 123;
  const QStringList sheets = this->Print(true);
  // Two pages of steps for eight time sets. The sheets run through the time sets page by page, so
  // step 4 (page 1) in set 6 is on sheet 1 * 8 + 6 = 14, and sheet 6 shows set 6 for steps 0 to 2.
  ASSERT_EQ(sheets.size(), 16);
  EXPECT_TRUE(sheets[14].contains("123")) << sheets[14].toStdString();
  EXPECT_FALSE(sheets[6].contains("123"));
}

TYPED_TEST(LRTDemandSequenceTest, Screenshot) {
  this->Configure({{0, 0}, {2, 1}});
  this->Influences(0)[0] = 1;
  this->Phases(0)[0] = 1;
  this->Periods(0, 0)[0] = 20;
  this->Open();
  // The name depends on the form so that the second run does not overwrite the picture of the
  // first.
  this->SaveScreenshot(TestFixture::kAdvance ? "lrt-advance-influences" : "lrt-prepare-influences", 900, 540);
}

}  // namespace
