/*
 * Checks the four phase matrix screens that share one grid form: allowed and enforced demands,
 * phases not affected by hold, gaining phase delays and LRT phase groups. Opening a form draws the
 * stored matrix as cells, clicks change the cells only, and SaveFrmData checks them and writes
 * them back when the site has the facility. Build sets up the phases before a form is opened,
 * since they decide the size of the grid. Click, Text, GetAt and SetAt take row then column from
 * 0; FindCell and CellWindowRect take column then row, with the titles at 0.
 */
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/LRTData.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/priority/MatrixGridForms.h"
#include "forms/structure/PhaseMatrixTest.h"
#include "foundation/TextFormat.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;

// Demands is the one shared instance that the form also works on, so a test can seed it before
// Open and read it after a save.
class AllowedEnforcedDemandsTest : public PhaseMatrixTest<CVAllowedEnforcedDemands> {
 protected:
  static CDAllowedEnforcedDemands& Demands() { return *CDAllowedEnforcedDemands::GetInstance(); }
};
class IndependIntrgrnsTest : public PhaseMatrixTest<CVIndependIntrgrns> {};
class GainingPhaseDelaysTest : public PhaseMatrixTest<CVSdeSaAffectedPhaseDelays> {
 protected:
  static CDSdeSaAffectedPhaseDelays& Delays() { return *CDSdeSaAffectedPhaseDelays::GetInstance(); }
};
// The rows are groups and the columns phases, so Groups().SetAt(2, 0, 1) would put phase A into
// group 2.
class LRTPhaseGroupsTest : public PhaseMatrixTest<CVLRTPhaseGroups> {
 protected:
  static CDLRTData& Groups() { return *CDLRTData::GetInstance(); }
  static QString Line(int id, std::initializer_list<FormatArg> args) {
    return FormatText(LoadText(id), args);
  }
};

// With three phases the four grids have three columns each, but the rows differ: eight priority
// units, sixteen groups, or again the three phases. The diagonal is blocked only in the two grids
// that set phases against phases.
TEST_F(AllowedEnforcedDemandsTest, TheFactoryMakesEachGridFormOnTheGridTemplateWithItsTitles) {
  Build(3, 0);
  const struct {
    int type;
    QString colTitle;
    QString rowTitle;
    int defaultType;
    bool diagonalBlocked;
    int rows;
  } cases[] = {
      {47, "Phase", "Priority Unit", Grid::kAlternative, false, 8},
      {45, "Phase Not Affected by Hold", "Phase Terminating", Grid::kFilledSquare, true, 3},
      {49, "Gaining Phase Delays to be Increased", "Terminating Phases", Grid::kFilledSquare, true, 3},
      {82, "Phases", "LRT Phase Groups", Grid::kFilledSquare, false, 16},
  };
  for (const auto& c : cases) {
    // The factory hands over a base pointer that made owns. The cast only borrows the form, and a
    // null result means the type number leads to another kind of screen.
    std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(c.type));
    auto* form = dynamic_cast<CVMatrixGridForm*>(made.get());
    ASSERT_NE(form, nullptr) << c.type;
    EXPECT_EQ(form->TemplateId(), 170) << c.type;
    EXPECT_EQ(form->m_pGrid->m_strColTitle, c.colTitle) << c.type;
    EXPECT_EQ(form->m_pGrid->m_strRowTitle, c.rowTitle) << c.type;
    EXPECT_EQ(form->m_pGrid->m_nDefaultType, c.defaultType) << c.type;
    EXPECT_EQ(form->m_pGrid->m_bDiagonalBlocked, c.diagonalBlocked) << c.type;
    EXPECT_EQ(form->m_pGrid->DataColumns(), 3) << c.type;
    EXPECT_EQ(form->m_pGrid->DataRows(), c.rows) << c.type;
  }
}

TEST_F(AllowedEnforcedDemandsTest, StoredValuesShowAsLettersAndAClickCyclesBlankAllowedEnforced) {
  Build(3, 0);
  site_->SetBPReqd(1);
  Demands().SetAt(0, 1, CDAllowedEnforcedDemands::kAllowed);
  Demands().SetAt(4, 2, CDAllowedEnforcedDemands::kEnforced);
  Demands().SetAt(5, 0, 7);  // a value the screen has no symbol for
  Open();
  // Cell (0, 1) of the data is FindCell(2, 1) here: column 1 + 1, then row 0 + 1. In the same way
  // (4, 2) becomes FindCell(3, 5).
  ASSERT_NE(Grid().FindCell(2, 1), nullptr);
  EXPECT_EQ(Grid().FindCell(2, 1)->m_nType, Grid::kAlternative);
  EXPECT_EQ(Grid().FindCell(3, 5)->m_nType, Grid::kEnforced);
  EXPECT_EQ(Grid().FindCell(1, 6), nullptr);
  // Nothing was clicked, but the 7 was drawn as a blank, and the save writes the blank back as 0.
  // That alone marks the data as changed.
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());  // the unknown value became 0
  EXPECT_EQ(Demands().GetAt(5, 0), 0);

  // The stored value after one, two and three clicks on a blank cell; the third click closes the
  // cycle.
  const int stored[] = {CDAllowedEnforcedDemands::kAllowed, CDAllowedEnforcedDemands::kEnforced,
                        CDAllowedEnforcedDemands::kNoDemand};
  for (int clicks = 1; clicks <= 3; ++clicks) {
    Open();
    for (int i = 0; i < clicks; ++i) Click(7, 0);
    ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
    EXPECT_EQ(Demands().GetAt(7, 0), stored[clicks - 1]) << clicks;
    // Blanks the stored cell again, so the next round also counts its clicks from an empty cell.
    Demands().SetAt(7, 0, 0);
  }
  Open();
  // This cell was stored as enforced, the last step of the cycle, so a single click blanks it. The
  // allowed cell in row 0 must come through the save untouched.
  Click(4, 2);
  EXPECT_EQ(Text(4, 2), "");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Demands().GetAt(4, 2), 0);
  EXPECT_EQ(Demands().GetAt(0, 1), 1);
}

// Each screen is saved twice with the same click in it: first without its facility, which must
// only warn, then with it, which must store.
TEST_F(AllowedEnforcedDemandsTest, EachFormWarnsWithoutItsFacilityAndStoresNothing) {
  struct Case {
    int type;
    int warning;
    std::function<void(CDSiteData&)> enable;
    std::function<int()> stored;  // the cell (row 0, column 1)
  };
  // The delays matrix starts filled with 1, so there the click clears the cell. Its entry returns
  // 1 minus the value, so that 0 means untouched and 1 means stored for all four screens.
  const Case cases[] = {
      {47, 41797, [](CDSiteData& s) { s.SetEVReqd(1); },
       [] { return CDAllowedEnforcedDemands::GetInstance()->GetAt(0, 1); }},
      {45, 41805, [](CDSiteData& s) { s.SetExtendAllRedReqd(1); },
       [] { return CDIndependIntrgrns::GetInstance()->GetAt(0, 1); }},
      {49, 41804, [](CDSiteData& s) { s.SetSdeSaReqd(1); },
       [] { return 1 - CDSdeSaAffectedPhaseDelays::GetInstance()->GetAt(0, 1); }},
      {82, 42421, [](CDSiteData& s) { s.SetLRTModeRequired(1); },
       [] { return CDLRTData::GetInstance()->GetAt(0, 1); }},
  };
  Build(2, 0);
  for (const auto& c : cases) {
    std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(c.type));
    auto* form = dynamic_cast<CVMatrixGridForm*>(made.get());
    ASSERT_NE(form, nullptr);
    form->ShowForm(true, 1);
    // The release is sent straight to the grid at the centre of the cell in column 2, row 1, which
    // is row 0, column 1 of the data.
    form->m_pGrid->OnLButtonUp(form->m_pGrid->CellWindowRect(2, 1).center(), false);
    // Forgets messages shown while the form was opened, so the warning found below must come from
    // the save.
    Ui().ClearRecord();
    EXPECT_TRUE(form->SaveFrmData()) << c.type;
    EXPECT_TRUE(Ui().WasShown(c.warning)) << c.type;
    EXPECT_EQ(c.stored(), 0) << c.type;
    EXPECT_FALSE(form->IsDataChanged()) << c.type;
    // The form stays open and keeps its click, so switching on the facility is the only difference
    // between the two saves.
    c.enable(*site_);
    EXPECT_TRUE(form->SaveFrmData()) << c.type;
    EXPECT_EQ(c.stored(), 1) << c.type;
    EXPECT_TRUE(form->IsDataChanged()) << c.type;
  }
}

// A click on the blocked diagonal leaves the cell blank, so the save that follows has nothing to
// change.
TEST_F(IndependIntrgrnsTest, TheDiagonalCannotBeSetAndAnUnchangedSaveChangesNothing) {
  Build(3, 0);
  site_->SetExtendAllRedReqd(1);
  CDIndependIntrgrns::GetInstance()->SetAt(2, 0, 1);
  Open();
  EXPECT_TRUE(Grid().FindCell(1, 3)->IsSet());
  Click(1, 1);
  EXPECT_EQ(Text(1, 1), "");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  EXPECT_EQ(Row(*CDIndependIntrgrns::GetInstance(), 1), (std::vector<int>{0, 0, 0}));
  Click(0, 2);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Row(*CDIndependIntrgrns::GetInstance(), 0), (std::vector<int>{0, 0, 1}));
  // Undo goes back to what is stored now, not to the state at opening: the cell of row 0, column
  // 2, saved just before, stays set.
  form_->Undo();
  EXPECT_TRUE(Grid().FindCell(3, 1)->IsSet());
}

// Here blank is the exception: a new matrix holds 1 everywhere except where a phase would meet
// itself. Saving it as drawn, after a click on the diagonal, is no change.
TEST_F(GainingPhaseDelaysTest, ANewConfigurationStartsSetEverywhereButTheDiagonal) {
  Build(3, 0);
  site_->SetSdeSaReqd(1);
  Open();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Text(r, c), r == c ? "" : CVCell::kSet) << r << c;
  Click(2, 2);
  EXPECT_EQ(Text(2, 2), "");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(GainingPhaseDelaysTest, WithTheCardAndTwentyPhasesSixteenRowsAreShownAndTheLaterRowsKept) {
  Build(20, 0);
  site_->SetSdeSaReqd(1);
  CDSdeSa::GetInstance()->SetInternalSDE(0);
  // Row 17 lies below the sixteen rows shown. Two cleared cells and one left at 1 tell whether the
  // save leaves the row alone; filling it with either value would break one of the checks.
  Delays().SetAt(17, 3, 0);
  Delays().SetAt(17, 4, 0);
  Open();
  EXPECT_EQ(Grid().DataRows(), 16);
  EXPECT_EQ(Grid().DataColumns(), 20);
  Click(0, 19);  // clears A's cell of F2
  Click(15, 2);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Delays().GetAt(0, 19), 0);
  EXPECT_EQ(Delays().GetAt(15, 2), 0);
  EXPECT_EQ(Delays().GetAt(17, 3), 0);
  EXPECT_EQ(Delays().GetAt(17, 4), 0);
  EXPECT_EQ(Delays().GetAt(17, 5), 1);

  // The limit depends on this setting and not on the number of phases: with 1 all twenty rows
  // appear.
  CDSdeSa::GetInstance()->SetInternalSDE(1);
  Open();
  EXPECT_EQ(Grid().DataRows(), 20);
}

// All three phases run in stream 0, so the rule about different streams cannot add messages. Phase
// B in groups 0, 3 and 5 gives two lines, one for each group after the first.
TEST_F(LRTPhaseGroupsTest, APhaseInSeveralGroupsIsReportedOnceForEachFurtherGroup) {
  Build(3, 0, {0});
  RunIn(0, {0, 1, 2});
  site_->SetLRTModeRequired(1);
  const struct {
    std::vector<int> groups;
    int lines;
  } cases[] = {{{0}, 0}, {{0, 3}, 1}, {{0, 3, 5}, 2}};
  for (const auto& c : cases) {
    // An accepted round leaves B stored in group 0, so its column is emptied before the next
    // round; otherwise the click on group 0 would remove B instead of adding it.
    for (int g = 0; g < CVLRTPhaseGroups::kGroups; ++g) Groups().SetAt(g, 1, 0);
    Open();
    for (int g : c.groups) Click(g, 1);
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, c.lines == 0);
    const QString line = Line(42424, {QStringLiteral("B")});
    EXPECT_EQ(form_->m_strErrorText.count(line), c.lines) << form_->m_strErrorText.toStdString();
    // A refused save stores none of the clicks, not even the one for the first group.
    EXPECT_EQ(Groups().GetAt(0, 1), c.lines == 0 ? 1 : 0);
  }
}

// A runs in stream 0 and C in stream 1, so they may not share group 2. The whole error text is
// compared, so a further message would fail the test as well.
TEST_F(LRTPhaseGroupsTest, PhasesOfDifferentStreamsInOneGroupAreRefusedAndNothingStored) {
  Build(3, 0, {0, 1});
  RunIn(0, {0});
  RunIn(1, {1, 2});
  site_->SetLRTModeRequired(1);
  Open();
  Click(2, 0);
  Click(2, 2);
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText,
            LoadText(40310) + Line(42423, {QStringLiteral("A"), QStringLiteral("C"), 2}));
  EXPECT_EQ(Groups().GetAt(2, 0), 0);
  EXPECT_EQ(Groups().GetAt(2, 2), 0);
  EXPECT_FALSE(form_->IsDataChanged());
  // A second click takes A out again. C alone cannot clash with another stream, and the same form
  // now saves.
  Click(2, 0);
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Groups().GetAt(2, 2), 1);
}

// The forms are made through the factory, so one test covers all four. Both the grid and the frame
// around it must be locked, and type 47 is the one that stays open.
TEST_F(LRTPhaseGroupsTest, QuietInitialisationLocksEveryGridButTheAllowedAndEnforcedDemands) {
  Build(2, 0);
  site_->SetQuietInitialisation(1);
  for (int type : {45, 47, 49, 82}) {
    std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(type));
    auto* form = dynamic_cast<CVMatrixGridForm*>(made.get());
    ASSERT_NE(form, nullptr);
    form->ShowForm(true, 1);
    EXPECT_EQ(form->m_pGrid->isEnabled(), type == 47) << type;
    EXPECT_EQ(form->Control(GridFormTemplate::kFrameId)->isEnabled(), type == 47) << type;
  }
}

// The result 0 means no page and 2 a page to print. The click is not saved before the last call,
// so the grid on the screen decides, not the stored groups.
TEST_F(LRTPhaseGroupsTest, RequiredDataOnlySkipsAnEmptyGrid) {
  Build(2, 0);
  Open();
  EXPECT_EQ(form_->PreparePrintPage(0, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  Click(4, 1);
  EXPECT_EQ(form_->PreparePrintPage(0, true), 2);
}

TEST_F(LRTPhaseGroupsTest, Screenshot) {
  Build(6, 0);
  Groups().SetAt(1, 2, 1);
  Screenshot(0, "lrt_phase_groups");
}

// The two cells hold different values, 1 and 2, so the picture is not limited to a single kind of
// mark.
TEST_F(AllowedEnforcedDemandsTest, Screenshot) {
  Build(6, 0);
  Demands().SetAt(1, 2, 1);
  Demands().SetAt(2, 3, 2);
  Screenshot(0, "allowed_enforced_demands");
}

}  // namespace
