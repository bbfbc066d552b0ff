/*
 * Checks the screen that edits phase delays, each a phase, a from stage, a to stage and seconds,
 * spread over four pages of 30 rows. Tests store delays through delays_ by their number, open the
 * form, type into rows of the page shown, and save. SaveFrmData() checks the page and stores it if
 * no row is refused; a click on another page button goes through the same check first. Row r of
 * page p is delay 30 x p + r.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <set>
#include <vector>

#include "datamodel/PhaseDelays.h"
#include "forms/structure/PhaseDelays.h"
#include "forms/structure/PhasePagedFormTest.h"

namespace {

using Form = CVPhaseDelays;

class PhaseDelaysTest : public PhasePagedFormTest<Form> {
 protected:
  void SetUp() override {
    PhasePagedFormTest::SetUp();
    general_->SetConType("KX512 ISS 4");
    delays_ = CDPhaseDelays::GetInstance();
  }
  void TearDown() override {
    PhasePagedFormTest::TearDown();
    // Deleted last and fetched anew in SetUp, so that a test begins with unused rows and not with
    // those the test before stored.
    CDPhaseDelays::DeleteInstance();
  }
  static void MakeStages(int count) {
    for (int s = 0; s < count; ++s) ASSERT_TRUE(StructureChanger::AppendStage());
  }
  // A message as the form adds it: the text ends its own line.
  static QString Message(int id, int delay) { return FormatText(LoadText(id), {delay}); }
  // The row counts within the page, 0 to 29, not through the delays. Entry 0 of the list is blank,
  // so phase n is entry n + 1.
  QComboBox* List(int row) const { return qobject_cast<QComboBox*>(form_->Control(Form::PhaseId(row))); }
  // Types a row of the page shown: a phase list entry (0 blank) and the three boxes.
  void TypeRow(int row, int phaseEntry, const QString& from, const QString& to, const QString& seconds) {
    List(row)->setCurrentIndex(phaseEntry);
    Type(Form::FromStageId(row), from);
    Type(Form::ToStageId(row), to);
    Type(Form::SecondsId(row), seconds);
  }
  // The pages a print job asks the form for and prints, as the configuration printing does.
  std::vector<int> PrintedPages(bool requiredDataOnly) {
    std::vector<int> printed;
    int part = 0;
    bool more = true;
    while (more) {
      // A result of 0 ends the job and 2 means the page is ready; any other result skips the page
      // and asks for the next. part has moved on by then, so the page printed is part - 1. With a
      // delay on page 2 alone and required data only, pages 0 and 1 are skipped and 2 is recorded.
      const int prepared = form_->PreparePrintPage(part++, requiredDataOnly);
      if (prepared == 0) break;
      if (prepared != 2) continue;
      printed.push_back(part - 1);
      more = PrintOnImage() != 0;
    }
    return printed;
  }

  CDPhaseDelays* delays_ = nullptr;
};

TEST_F(PhaseDelaysTest, EveryControlOfTheTemplateHasItsOwnId) {
  std::set<int> ids;
  for (int row = 0; row < Form::kRows; ++row)
    for (int id : {Form::NumberId(row), Form::PhaseId(row), Form::FromStageId(row), Form::ToStageId(row),
                   Form::SecondsId(row)})
      EXPECT_TRUE(ids.insert(id).second) << "row " << row << " id " << id;
  for (int page = 0; page < Form::kPages; ++page) EXPECT_TRUE(ids.insert(Form::PageButtonId(page)).second);
  // Fixed samples, since the ids follow no single step: rows 15 and 18 are three rows apart but
  // thirteen ids.
  EXPECT_EQ(Form::NumberId(15), 2080);
  EXPECT_EQ(Form::NumberId(18), 2093);
  EXPECT_EQ(Form::FromStageId(14), 2089);
  EXPECT_EQ(Form::ToStageId(15), 2120);
  EXPECT_EQ(Form::SecondsId(29), 2163);
  EXPECT_EQ(Form::PhaseId(29), 2119);
  MakePhases(2);
  Open();
  for (int id : ids) EXPECT_NE(form_->Control(id), nullptr) << id;
}

TEST_F(PhaseDelaysTest, EachPhaseListHoldsTheBlankEntryAndTheExistingPhases) {
  MakePhases(5);
  Open();
  for (int row : {0, 14, 15, 29}) {
    ASSERT_EQ(List(row)->count(), 6) << row;
    EXPECT_EQ(List(row)->itemText(0), LoadText(40067));
    EXPECT_EQ(List(row)->itemText(1), "A");
    EXPECT_EQ(List(row)->itemText(5), "E");
  }
}

TEST_F(PhaseDelaysTest, StoredDelaysShowAndTheRowsAreNumbered) {
  MakePhases(3);
  MakeStages(4);
  delays_->SetDelayPhase(1, 2);
  delays_->SetFromStage(1, 0);
  delays_->SetToStage(1, 3);
  delays_->SetDelay(1, 12);
  Open();
  EXPECT_EQ(Box(Form::NumberId(1))->text(), "1");
  EXPECT_EQ(Box(Form::NumberId(29))->text(), "29");
  EXPECT_EQ(List(1)->currentText(), "C");
  EXPECT_EQ(Box(Form::FromStageId(1))->text(), "0");
  EXPECT_EQ(Box(Form::ToStageId(1))->text(), "3");
  EXPECT_EQ(Box(Form::SecondsId(1))->text(), "12");
  EXPECT_EQ(List(0)->currentIndex(), 0) << "an unused row shows the blank entry";
  EXPECT_EQ(Box(Form::FromStageId(0))->text(), "") << "no stage shows blank";
  EXPECT_EQ(Box(Form::SecondsId(0))->text(), "0");
}

// Each case types row 0 of the first page, with 2 phases and 6 stages.
TEST_F(PhaseDelaysTest, RowsAreCheckedAsTheyAreTyped) {
  // Text 40122 is about the from stage, 40121 the to stage, 40211 the phase and 40123 the seconds.
  // Six stages allow 0 to 5. A row with neither phase nor stage counts as unused and may keep
  // seconds, but the seconds box still has to hold a number up to 255. Once a phase or a stage is
  // given, the missing ones are reported, the phase first.
  const struct {
    const char* name;
    int phaseEntry;
    const char *from, *to, *seconds;
    std::vector<int> messages;  // in order, each formatted with delay 0
  } cases[] = {
      {"a complete row", 1, "0", "5", "3", {}},
      {"an unused row", 0, "", "", "0", {}},
      {"seconds only", 0, "", "", "9", {}},
      {"blank seconds on an unused row", 0, "", "", "", {40123}},
      {"seconds above 255", 1, "0", "1", "256", {40123}},
      {"from stage 6 of 6", 1, "6", "1", "3", {40122}},
      {"to stage 6 of 6", 2, "1", "6", "3", {40121}},
      {"a from stage and no phase", 0, "2", "", "0", {40211, 40121}},
      {"a to stage and no phase", 0, "", "2", "0", {40211, 40122}},
      {"a phase and no stage", 2, "", "", "0", {40122, 40121}},
      {"a phase and a from stage", 2, "4", "", "0", {40121}},
  };
  MakePhases(2);
  MakeStages(6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    TypeRow(0, c.phaseEntry, c.from, c.to, c.seconds);
    QString expected;
    for (int message : c.messages) expected += Message(message, 0);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.messages.empty());
    if (c.messages.empty())
      EXPECT_EQ(Errors(), LoadText(40404));
    else
      EXPECT_EQ(Errors(), LoadText(40310) + expected);
  }
}

// A phase held past the junction's (from a file edited by hand), which the
// list cannot show, is kept as no phase of the junction: the row is refused
// as the translation refuses it, until the engineer chooses a phase.
TEST_F(PhaseDelaysTest, AHeldPhasePastTheJunctionsIsRefused) {
  MakePhases(2);
  MakeStages(3);
  // The setter takes phase 5 although the junction has just phases 0 and 1; 0 is its result for an
  // accepted value.
  ASSERT_EQ(delays_->SetDelayPhase(0, 5), 0);
  ASSERT_EQ(delays_->SetFromStage(0, 0), 0);
  ASSERT_EQ(delays_->SetToStage(0, 2), 0);
  Open();
  // No selection at all, as distinct from entry 0, which would mean an unused row.
  EXPECT_EQ(List(0)->currentIndex(), -1);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Message(40211, 0));
  EXPECT_EQ(delays_->GetDelayPhase(0), 5);
  List(0)->setCurrentIndex(2);
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(delays_->GetDelayPhase(0), 1);
}

TEST_F(PhaseDelaysTest, MessagesNameTheDelayNumber) {
  MakePhases(2);
  MakeStages(6);
  Open();
  TypeRow(3, 1, "5", "6", "2");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + "The To Stage for phase delay 3 is invalid.\r\n");
  // The refused row is still in the boxes, so correcting one is enough for the next save.
  Type(Form::ToStageId(3), "0");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_EQ(delays_->GetFromStage(3), 5);
}

TEST_F(PhaseDelaysTest, AValidPageIsStoredAndSecondsOfAnUnusedRowReachTheData) {
  MakePhases(3);
  MakeStages(3);
  Open();
  TypeRow(0, 3, "1", "2", "15");
  TypeRow(7, 0, "", "", "44");
  ASSERT_TRUE(form_->SaveFrmData()) << Errors().toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(delays_->GetDelayPhase(0), 2);
  EXPECT_EQ(delays_->GetFromStage(0), 1);
  EXPECT_EQ(delays_->GetToStage(0), 2);
  EXPECT_EQ(delays_->GetDelay(0), 15);
  // 255 marks a delay without a phase; its seconds are stored all the same.
  EXPECT_EQ(delays_->GetDelayPhase(7), 255);
  EXPECT_EQ(delays_->GetDelay(7), 44);
}

TEST_F(PhaseDelaysTest, AnUnchangedSaveSetsNoDataChangedFlag) {
  MakePhases(2);
  MakeStages(2);
  // Delay 40 is on page 1, which is not shown, so the save has to leave it alone.
  delays_->SetDelayPhase(40, 1);
  delays_->SetFromStage(40, 0);
  delays_->SetToStage(40, 1);
  Open();
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PhaseDelaysTest, AnInvalidPageKeepsItsPageButtonChecked) {
  MakePhases(2);
  MakeStages(2);
  Open();
  TypeRow(2, 1, "", "", "5");
  // Clicking a radio button checks it at once. The form refuses the page change afterwards, so it
  // has to move the check back to page 0.
  Radio(*form_, Form::PageButtonId(1))->click();
  EXPECT_EQ(form_->Page(), 0);
  EXPECT_TRUE(Radio(*form_, Form::PageButtonId(0))->isChecked());
  EXPECT_FALSE(Radio(*form_, Form::PageButtonId(1))->isChecked());
  EXPECT_EQ(Box(Form::NumberId(0))->text(), "0");
  EXPECT_EQ(delays_->GetDelayPhase(2), 255) << "nothing is stored";
}

TEST_F(PhaseDelaysTest, AnInvalidPageChangeInAnEditShowsTheErrorsWindow) {
  MakeSmallestStructure();
  Form& form = Edit();
  qobject_cast<QComboBox*>(form.Control(Form::PhaseId(1)))->setCurrentIndex(1);
  Radio(form, Form::PageButtonId(1))->click();
  EXPECT_EQ(form.Page(), 0);
  EXPECT_TRUE(Radio(form, Form::PageButtonId(0))->isChecked());
  EXPECT_EQ(form.m_strErrorText, LoadText(40310) + Message(40122, 1) + Message(40121, 1));
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
}

TEST_F(PhaseDelaysTest, ChangingThePageStoresThePageLeftAndShowsTheNext) {
  MakePhases(2);
  MakeStages(3);
  delays_->SetDelayPhase(31, 0);
  delays_->SetFromStage(31, 2);
  delays_->SetToStage(31, 0);
  Open();
  TypeRow(0, 2, "0", "1", "4");
  Radio(*form_, Form::PageButtonId(1))->click();
  EXPECT_EQ(form_->Page(), 1);
  EXPECT_TRUE(Radio(*form_, Form::PageButtonId(1))->isChecked());
  EXPECT_EQ(delays_->GetDelayPhase(0), 1);
  EXPECT_EQ(Box(Form::NumberId(0))->text(), "30");
  EXPECT_EQ(List(1)->currentText(), "A");
  EXPECT_EQ(Box(Form::FromStageId(1))->text(), "2");
  // With three stages, 9 is out of range, and that message comes before the one for the missing
  // phase; the missing to stage is last. Row 5 of page 1 is delay 35.
  TypeRow(5, 0, "9", "", "0");
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Errors(), LoadText(40310) + Message(40122, 35) + Message(40211, 35) + Message(40121, 35));
}

TEST_F(PhaseDelaysTest, BeforeKX512Issue4OnlyTwoPagesCanBeReachedOrPrinted) {
  MakePhases(2);
  MakeStages(2);
  // The change falls between issue 3 and issue 4, so the cases take both sides of it and one other
  // type. Printing must stop at the same page as the buttons.
  const struct {
    const char* firmware;
    bool allPages;
  } cases[] = {{"KX512 ISS 3", false}, {"KX512 ISS 4", true}, {"KX513 ISS 1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firmware);
    general_->SetConType(c.firmware);
    Open();
    EXPECT_TRUE(Radio(*form_, Form::PageButtonId(1))->isEnabled());
    EXPECT_EQ(Radio(*form_, Form::PageButtonId(2))->isEnabled(), c.allPages);
    EXPECT_EQ(Radio(*form_, Form::PageButtonId(3))->isEnabled(), c.allPages);
    EXPECT_EQ(PrintedPages(false), c.allPages ? std::vector<int>({0, 1, 2, 3}) : std::vector<int>({0, 1}));
  }
}

TEST_F(PhaseDelaysTest, ARequiredDataPrintSkipsPagesWithoutADelay) {
  MakePhases(2);
  MakeStages(2);
  // 65 = 2 x 30 + 5, so page 2 alone counts as having data; a phase without stages is enough for
  // that.
  delays_->SetDelayPhase(65, 1);
  Open();
  EXPECT_EQ(PrintedPages(true), std::vector<int>({2}));
}

// A form made for printing shows each page from what it loaded and checks or stores nothing.
TEST_F(PhaseDelaysTest, PrintingShowsThePageAskedForWithoutStoring) {
  MakePhases(2);
  MakeStages(2);
  delays_->SetDelayPhase(95, 1);
  delays_->SetFromStage(95, 1);
  delays_->SetToStage(95, 0);
  delays_->SetDelay(95, 7);
  Open();
  TypeRow(0, 1, "", "", "");  // would not pass a check
  // Page 3 holds delay 95 in row 5. Preparing it replaces the invalid row typed on page 0 without
  // checking it, unlike a click on the page button.
  ASSERT_EQ(form_->PreparePrintPage(3, true), 2);
  EXPECT_EQ(PrintOnImage(), 0) << "the last page";
  EXPECT_EQ(Box(Form::NumberId(0))->text(), "90");
  EXPECT_EQ(List(5)->currentText(), "B");
  EXPECT_EQ(Box(Form::SecondsId(5))->text(), "7");
  EXPECT_TRUE(Radio(*form_, Form::PageButtonId(3))->isChecked());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(delays_->GetDelayPhase(0), 255);
}

TEST_F(PhaseDelaysTest, Screenshot) {
  MakePhases(6);
  MakeStages(4);
  delays_->SetDelayPhase(0, 1);
  delays_->SetFromStage(0, 0);
  delays_->SetToStage(0, 2);
  delays_->SetDelay(0, 5);
  // Delays 0 and 16 are both on page 0, the page the form opens with, so both are in the picture.
  delays_->SetDelayPhase(16, 4);
  delays_->SetFromStage(16, 3);
  delays_->SetToStage(16, 1);
  delays_->SetDelay(16, 12);
  SaveScreenshot(QStringLiteral("PhaseDelays.png"));
}

}  // namespace
