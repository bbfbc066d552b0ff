/*
 * Opens the crossing phase-times form on prepared phases, fills its boxes by id, saves, and
 * compares the stored data and the error text with what was typed. Limits live in the shared
 * CDPhaseCom instance, so one set or saved before an Open() is what the next form checks against;
 * data therefore goes in before Open() and typing comes after it. A refused save leaves the stored
 * values as they were, and its text is message 40310 followed by a line per fault.
 */
#include "forms/priority/PelPufToucPhaseTimes.h"

#include <QCheckBox>
#include <set>
#include <utility>

#include "datamodel/PhaseCommonItems.h"
#include "forms/priority/CrossingTestSupport.h"

namespace {

using Form = CVPelPufToucPhaseTimes;

class PelPufToucPhaseTimesTest : public CrossingPagedFormTest<Form> {
 protected:
  static CDPhaseCom& Com() { return *CDPhaseCom::GetInstance(); }
  // A PDX limit is held as two numbers, the whole part and the tenths: 31 and 8 stand for 31.8,
  // the highest maximum the form accepts.
  static void OpenPdxLimits() {
    Com().SetMinPDXInt(0);
    Com().SetMinPDXDec(0);
    Com().SetMaxPDXInt(31);
    Com().SetMaxPDXDec(8);
  }
  QCheckBox* Channel(int id) const { return qobject_cast<QCheckBox*>(form_->Control(id)); }
};

TEST_F(PelPufToucPhaseTimesTest, EveryControlOfTheTemplateHasItsOwnId) {
  MakePhases(1);
  Open();
  std::set<int> ids{Form::kFirstPageId, Form::kSecondPageId, Form::kChannel1Id, Form::kChannel2Id};
  for (int row = 0; row < Form::kRows; ++row) {
    ids.insert(Form::RowLabelId(row));
    for (int t = 0; t < Form::kTimes; ++t) ids.insert(Form::TimeId(static_cast<Form::Time>(t), row));
  }
  for (int r = 0; r < Form::kRanges; ++r)
    ids.insert({Form::MinId(static_cast<Form::Range>(r)), Form::MaxId(static_cast<Form::Range>(r))});
  // Two page buttons and two channel boxes give 4, sixteen rows of a label and six times give 112,
  // five ranges of two boxes give 10. The set drops repeats, so a shared id would make the count
  // fall short of 126.
  EXPECT_EQ(ids.size(), 4u + 16u * 7u + 10u);
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
  EXPECT_EQ(Form::TimeId(Form::kCRD, 15), 2604);
  EXPECT_EQ(Form::MinId(Form::kRangeCDY), 2611);
  EXPECT_EQ(Form::MaxId(Form::kRangeCRD), 2616);
}

TEST_F(PelPufToucPhaseTimesTest, WithTheDefaultLimitsOnlyZeroTimesAreAccepted) {
  MakePhases(2);
  // The limits stand at 0 to 0. An empty whole-number time gets the same message as one out of
  // range, while an empty PDX has its own, 40437, apart from 40592 for a value outside the limits.
  const struct {
    Form::Time time;
    const char* typed;
    int message;  // 0: accepted
  } cases[] = {
      {Form::kPDD, "0", 0},      {Form::kPDD, "1", 40591},   {Form::kPDD, "-5", 40591},
      {Form::kPDD, "", 40591},   {Form::kCMX, "7", 40593},   {Form::kCDY0, "3", 40594},
      {Form::kCDY1, "3", 40595}, {Form::kCRD, "255", 40598}, {Form::kPDX, "0", 0},
      {Form::kPDX, "0.0", 0},    {Form::kPDX, ".0", 0},      {Form::kPDX, "0.2", 40592},
      {Form::kPDX, "", 40437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    Place(Form::TimeId(c.time, 1), QString::fromLatin1(c.typed));
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0) << Errors().toStdString();
    if (c.message == 0) continue;
    if (c.time == Form::kPDX)
      EXPECT_EQ(Errors(),
                LoadText(40310) + Line(c.message, {Phase(1), QStringLiteral("0.0"), QStringLiteral("0.0")}));
    else
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, {Phase(1), 0, 0}));
  }
}

TEST_F(PelPufToucPhaseTimesTest, TimesWithinTheirLimitsAreStored) {
  MakePhases(3);
  OpenPdxLimits();
  // One range covers both CDY times: 2 to 9 also bounds CDY1, which is why 10 is refused there
  // further down.
  Com().SetMinCDY0(2);
  Com().SetMaxCDY0(9);
  // Phases 0 and 1 keep a PDD of 0, below this minimum, and the save still succeeds: a time of 0
  // is accepted under the minimum.
  Com().SetMinPDD(1);
  Com().SetMaxPDD(20);
  Open();
  // Typed as the keyboard does, so that the tenths filter sees it.
  for (const auto& [id, text] :
       {std::pair{Form::TimeId(Form::kPDX, 2), ".4"}, {Form::TimeId(Form::kPDX, 1), ".5"}}) {
    Box(id)->selectAll();
    Box(id)->insert(QString::fromLatin1(text));
  }
  // The filter puts a zero before a leading point and drops an odd tenth, so .4 stores 4 tenths
  // and .5 stores none.
  EXPECT_EQ(Box(Form::TimeId(Form::kPDX, 2))->text(), "0.4");
  EXPECT_EQ(Box(Form::TimeId(Form::kPDX, 1))->text(), "0.");  // read as 0
  Type(Form::TimeId(Form::kCDY1, 0), "9");
  Type(Form::TimeId(Form::kCDY0, 0), "2");
  Type(Form::TimeId(Form::kPDD, 2), "20");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(PhaseData(2).GetPDXTimeInt(), 0);
  EXPECT_EQ(PhaseData(2).GetPDXTimeDec(), 4);
  EXPECT_EQ(PhaseData(1).GetPDXTimeDec(), 0);
  EXPECT_EQ(PhaseData(0).GetCDY1Time(), 9);
  EXPECT_EQ(PhaseData(0).GetCDY0Time(), 2);
  EXPECT_EQ(PhaseData(2).GetPDDTime(), 20);

  // Both faults are reported, PDX ahead of CDY1 although CDY1 was typed first, so the order comes
  // from the check. CDY1 keeps the 9 of the earlier save.
  Type(Form::TimeId(Form::kCDY1, 0), "10");
  Type(Form::TimeId(Form::kPDX, 0), "");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40437, {Phase(0)}) + Line(40595, {Phase(0), 2, 9}));
  EXPECT_EQ(PhaseData(0).GetCDY1Time(), 9);

  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPufToucPhaseTimesTest, PdxLimitsAreTenthsInStepsOfTwoUpTo31Point8) {
  MakePhases(1);
  // A valid limit has a single even tenth and lies within 0.0 to 31.8. 0.3 and 5.25 break the
  // step, 31.9 is past the top, and 6.0 is above its maximum of 5.8. All these refusals share
  // message 40600.
  const struct {
    const char* minimum;
    const char* maximum;
    bool valid;
    const char* shownMinimum;  // as the check tidied it
  } cases[] = {
      {"5", "10.2", true, "5.0"},    {" .4", "31.8", true, "0.4"},   {"0.3", "10.0", false, "0.3"},
      {"0.0", "31.9", false, "0.0"}, {"5.25", "8.0", false, "5.25"}, {"6.0", "5.8", false, "6.0"},
      {"", "5.0", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimum);
    Open();
    Type(Form::MinId(Form::kRangePDX), QString::fromLatin1(c.minimum));
    Type(Form::MaxId(Form::kRangePDX), QString::fromLatin1(c.maximum));
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    EXPECT_EQ(Box(Form::MinId(Form::kRangePDX))->text(), c.shownMinimum);
    if (!c.valid) {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(40600, {}));
      continue;
    }
    EXPECT_EQ(QStringLiteral("%1.%2").arg(Com().GetMinPDXInt()).arg(Com().GetMinPDXDec()), c.shownMinimum);
  }
}

TEST_F(PelPufToucPhaseTimesTest, WholeNumberLimitsMustBeBytesWithTheMinimumNotAboveTheMaximum) {
  MakePhases(1);
  // The message number follows the range and not the kind of fault: CRD gives 40596 whether the
  // minimum or the maximum is empty. 255 is the top of a byte, so 256 is refused.
  const struct {
    Form::Range range;
    const char* minimum;
    const char* maximum;
    int message;  // 0: stored
  } cases[] = {
      {Form::kRangePDD, "0", "255", 0},    {Form::kRangePDD, "0", "256", 40599},
      {Form::kRangeCMX, "-1", "5", 40601}, {Form::kRangeCDY, "6", "5", 40602},
      {Form::kRangeCRD, "", "5", 40596},   {Form::kRangeCRD, "4", "", 40596},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    Open();
    Type(Form::MinId(c.range), QString::fromLatin1(c.minimum));
    Type(Form::MaxId(c.range), QString::fromLatin1(c.maximum));
    EXPECT_EQ(form_->SaveFrmData(), c.message == 0);
    if (c.message != 0) {
      EXPECT_EQ(Errors(), LoadText(40310) + Line(c.message, {}));
    }
  }
  EXPECT_EQ(Com().GetMaxPDD(), 255);
}

TEST_F(PelPufToucPhaseTimesTest, TheSecondPageHoldsPhasesQOnAndIsOffWithSixteenOrFewer) {
  MakePhases(16);
  Open();
  EXPECT_FALSE(Radio(*form_, Form::kSecondPageId)->isEnabled());
  // MakePhases adds to the phases already there: 16 and 1 make 17, and the new one is Q.
  MakePhases(1);
  Open();
  ASSERT_TRUE(Radio(*form_, Form::kSecondPageId)->isEnabled());
  Radio(*form_, Form::kSecondPageId)->click();
  EXPECT_EQ(form_->Pages().Page(), 1);
  EXPECT_EQ(Box(Form::RowLabelId(0))->text(), "Q");
  EXPECT_TRUE(Box(Form::TimeId(Form::kPDD, 0))->isEnabled());
  // Rows without a phase still carry a name: row 9 is Z, then the letters start again with a 2.
  EXPECT_EQ(Box(Form::RowLabelId(15))->text(), "F2");
  for (int row = 1; row < Form::kRows; ++row) {
    EXPECT_FALSE(Box(Form::RowLabelId(row))->isEnabled()) << row;
    EXPECT_FALSE(Box(Form::TimeId(Form::kCRD, row))->isEnabled()) << row;
  }
}

TEST_F(PelPufToucPhaseTimesTest, APageWithAFaultIsNotLeftAndTheErrorsWindowComesUp) {
  MakePhases(17);
  Form& form = Edit();
  Box(form, Form::TimeId(Form::kCMX, 4))->setText("3");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 0);
  // The click moves the mark to the second button, so the form must put it back when it refuses
  // the change.
  EXPECT_TRUE(Radio(form, Form::kFirstPageId)->isChecked());
  EXPECT_EQ(form.m_strErrorText, LoadText(40310) + Line(40593, {Phase(4), 0, 0}));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());

  // A box without its number does not stop the change by itself.
  Box(form, Form::TimeId(Form::kCMX, 4))->setText("0");
  Box(form, Form::MinId(Form::kRangeCMX))->setText("x");
  Radio(form, Form::kSecondPageId)->click();
  EXPECT_EQ(form.Pages().Page(), 1);
  EXPECT_EQ(form.m_strErrorText, LoadText(40404));
}

TEST_F(PelPufToucPhaseTimesTest, AudibleChannelTwoNeedsFourPhasesOnTheTwoChannelControllers) {
  site_->SetAudChannel1(1);
  site_->SetAudChannel2(1);
  general_->SetConHardware("Kelmo");
  MakePhases(3);
  Open();
  EXPECT_TRUE(Channel(Form::kChannel1Id)->isEnabled());
  EXPECT_FALSE(Channel(Form::kChannel2Id)->isEnabled());
  EXPECT_FALSE(Channel(Form::kChannel2Id)->isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(site_->GetAudChannel2(), 0);

  site_->SetAudChannel2(1);
  // On this hardware channel 2 stays marked in spite of the three phases, so saving leaves the
  // stored 1 alone.
  general_->SetConHardware("Vimbo");
  Open();
  EXPECT_FALSE(Channel(Form::kChannel1Id)->isEnabled());
  EXPECT_FALSE(Channel(Form::kChannel2Id)->isEnabled());
  EXPECT_TRUE(Channel(Form::kChannel2Id)->isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(site_->GetAudChannel2(), 1);

  general_->SetConHardware("Kelmo");
  // Fifteen more make 18 phases, 16 on the first page and two on the second. Channel 2 goes by the
  // number of phases on the page shown, so changing the page greys it.
  MakePhases(15);
  Open();
  EXPECT_TRUE(Channel(Form::kChannel2Id)->isEnabled());
  Radio(*form_, Form::kSecondPageId)->click();  // phases Q and R only
  EXPECT_FALSE(Channel(Form::kChannel2Id)->isEnabled());
  EXPECT_FALSE(Channel(Form::kChannel2Id)->isChecked());
}

TEST_F(PelPufToucPhaseTimesTest, BeforeKX512Issue6TheBoxesAreGreyedYetSavingChecksAndStores) {
  general_->SetConType("KX512 ISS 5");
  MakePhases(2);
  // Greying does not take a box out of the check: the stored 12 passes under a maximum of 30 and
  // is refused once the maximum is 10.
  Com().SetMaxCRD(30);
  PhaseData(1).SetCRDTime(12);
  Open();
  EXPECT_FALSE(Box(Form::TimeId(Form::kCRD, 1))->isEnabled());
  EXPECT_FALSE(Box(Form::RowLabelId(0))->isEnabled());
  EXPECT_FALSE(Box(Form::MinId(Form::kRangePDD))->isEnabled());
  EXPECT_FALSE(Box(Form::MaxId(Form::kRangePDX))->isEnabled());
  EXPECT_EQ(Box(Form::TimeId(Form::kCRD, 1))->text(), "12");
  ASSERT_TRUE(form_->SaveFrmData());
  Com().SetMaxCRD(10);
  Open();
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Line(40598, {Phase(1), 0, 10}));
}

TEST_F(PelPufToucPhaseTimesTest, TwentyPhasesPrintTwoPagesAndAStoppedPrintLeavesNothingBehind) {
  MakePhases(20);
  Open();
  // A return of 1 means that a further page is to come, 0 that this was the last.
  EXPECT_EQ(PrintOnImage(), 1);
  EXPECT_EQ(form_->Pages().Page(), 0);
  EXPECT_EQ(PrintOnImage(), 0);
  EXPECT_EQ(form_->Pages().Page(), 1);
  // A print stopped after "Phases A to P": the next form made for printing starts again at A.
  Open();
  EXPECT_EQ(PrintOnImage(), 1);
  Open();
  EXPECT_EQ(PrintOnImage(), 1);
  EXPECT_EQ(form_->Pages().Page(), 0);
}

TEST_F(PelPufToucPhaseTimesTest, WithoutTheFacilityTheFormWarnsAndStoresNothing) {
  MakePhases(1);
  site_->SetPuffinToucanReqd(0);
  Open();
  Type(Form::TimeId(Form::kPDD, 0), "9");
  Type(Form::MaxId(Form::kRangePDD), "9");
  // Clearing the record after opening ties message 41808 to the save, which counts as successful
  // although the typed values are dropped.
  Ui().ClearRecord();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41808));
  EXPECT_EQ(PhaseData(0).GetPDDTime(), 0);
  EXPECT_EQ(Com().GetMaxPDD(), 0);
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PelPufToucPhaseTimesTest, Screenshot) {
  MakePhases(5);
  OpenPdxLimits();
  PhaseData(0).SetPDXTimeInt(2);
  PhaseData(0).SetPDXTimeDec(4);
  general_->SetConHardware("Kelmo");
  SaveScreenshot("crossing_phase_times.png");
}

}  // namespace
