/*
 * Drives the screen that restricts moves between stages through its own buttons and grids, and
 * checks both what it shows and what reaches the CDProAltIgnore sets. A test builds the site,
 * seeds sets and site options, then opens a form, which loads from them; seeding therefore comes
 * before Open. Edits and mode flags live in the form until SaveFrmData writes them to the sets, so
 * reopening without saving drops them. The mode buttons act on the set being shown, which makes
 * the order of ChooseSet and clicks matter.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <memory>

#include "datamodel/ProAltIgnore.h"
#include "forms/structure/ProAltIgnore.h"
#include "forms/structure/StageGridTest.h"

namespace {

using Form = CVProAltIgnore;
// Indexes into Form::kModeRows, also passed as the second argument of ModeFlag, so they must
// follow the row order of that table.
constexpr int kUtc = 0;
constexpr int kHurryCall = 3;
constexpr int kFixedTime = 4;

// Four stages and the four sets of moves, no restriction anywhere.
class ProAltIgnoreTest : public StageGridTest {
 protected:
  // The form is destroyed before the base fixture tears down, so it does not outlive what that
  // fixture set up.
  void TearDown() override {
    form_.reset();
    StageGridTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Build(int stages = 4) {
    StageGridTest::Build(1, stages, 2);
    ASSERT_NE(CDProAltIgnore::New(), nullptr);
  }
  static CDProAltIgnore& Set(int s) { return *CDProAltIgnore::GetSet(s); }
  // Destroys the old form before making the new one, so two never exist together. The new one
  // loads from the sets again; a reference from an earlier Open is dead afterwards.
  Form& Open() {
    form_.reset();
    form_ = std::make_unique<Form>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(form_->Control(id)); }
  QAbstractButton* Restriction(int mode) { return Button(Form::kModeRows[mode].restrictionId); }
  QAbstractButton* NoRestriction(int mode) { return Button(Form::kModeRows[mode].noRestrictionId); }
  void ChooseSet(int s) { Button(Form::kFirstSetButtonId + s)->click(); }
  // Enters a move in the shown set's grid and ends the edit; false when it was refused.
  bool Enter(int from, int to, const QString& text) {
    CVGridContainer& grid = *form_->Grid(form_->ShownSet());
    // The grid takes the column first, and headings occupy index 0, so stage n sits at n + 1: the
    // move from 1 to 2 is typed at column 3, row 2.
    Type(grid, to + 1, from + 1, text);
    return grid.m_pCurrentCell && grid.m_pCurrentCell->CommitEdit();
  }

  std::unique_ptr<Form> form_;
};

TEST_F(ProAltIgnoreTest, EachSetHasAStageGridWithTheDiagonalBlockedAndTheLettersPAndX) {
  Build();
  Open();
  EXPECT_EQ(form_->TemplateId(), 184);
  for (int s = 0; s < 4; ++s) {
    const CVGridContainer& grid = *form_->Grid(s);
    EXPECT_EQ(grid.DataColumns(), 4);
    EXPECT_EQ(grid.DataRows(), 4);
    EXPECT_EQ(grid.ColumnLabel(3), "3");
    EXPECT_EQ(grid.m_strColTitle, "To Stage");
    EXPECT_EQ(grid.m_strRowTitle, "From Stage");
    EXPECT_TRUE(grid.m_bDiagonalBlocked);
    EXPECT_EQ(grid.m_nMinValue, 0);
    EXPECT_EQ(grid.m_nMaxValue, 4);
    EXPECT_EQ(grid.m_strLetters, "PX");
    // One grid exists for each set, but at first only that of set 0 is on show.
    EXPECT_EQ(grid.isHidden(), s != 0);
  }
  EXPECT_TRUE(Button(Form::kFirstSetButtonId)->isChecked());
  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(34));
  // The cast gives null for another class and for a null pointer, so either fails here.
  EXPECT_NE(dynamic_cast<Form*>(made.get()), nullptr);
}

TEST_F(ProAltIgnoreTest, AnAlternativeStageEqualToTheMovesFromOrToStageIsRefused) {
  const struct {
    const char* typed;
    const char* error;
  } cases[] = {
      {"1", "Stage move from 1 to 2 invalid, Alternate stage 1 must not be same as \"From stage\"\r\n"},
      {"2", "Stage move from 1 to 2 invalid, Alternate stage 2 must not be same as \"To Stage\"\r\n"},
      {"3", ""},
      {"0", ""},
  };
  Build();
  for (const auto& c : cases) {
    Open();
    // The grid itself accepts 1 and 2, which lie within its range; the clash with the move's own
    // stages is found by SaveFrmData.
    ASSERT_TRUE(Enter(1, 2, c.typed));
    const bool valid = form_->SaveFrmData();
    EXPECT_EQ(valid, QString(c.error).isEmpty()) << c.typed;
    if (!valid) {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + c.error);
      // The refused cases come first in the table, so the move still holds 255, the value for no
      // restriction.
      EXPECT_EQ(Set(0).GetAt(1, 2), 255) << "nothing stored";
    } else {
      EXPECT_EQ(Set(0).GetAt(1, 2), QString(c.typed).toInt());
    }
  }
}

TEST_F(ProAltIgnoreTest, ProhibitedAndIgnoredMovesAreStoredAsTwoHundredAndTwoHundredAndOne) {
  Build();
  // Gives the blank entered below something to remove: the move from 0 to 3 starts with
  // alternative stage 2 and must end at 255.
  Set(2).SetAt(0, 3, 2);
  Open();
  ChooseSet(2);
  EXPECT_EQ(CellText(*form_->Grid(2), 4, 1), "2");
  // Letters are taken in either case; this one is shown as a capital once the form is reopened.
  ASSERT_TRUE(Enter(0, 1, "p"));
  ASSERT_TRUE(Enter(1, 0, "X"));
  ASSERT_TRUE(Enter(0, 3, ""));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  // A row runs over the destination stages 0 to 3: the diagonal, the prohibited move, an untouched
  // move and the one just blanked.
  EXPECT_EQ(Set(2).GetRow(0), ByteArray({255, 200, 255, 255}));
  EXPECT_EQ(Set(2).GetRow(1), ByteArray({201, 255, 255, 255}));
  Open();
  ChooseSet(2);
  EXPECT_EQ(CellText(*form_->Grid(2), 2, 1), "P");
  EXPECT_EQ(CellText(*form_->Grid(2), 1, 2), "X");
  // Saving what was just loaded must not count as a change, so the codes have to survive the trip
  // to letters and back.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ProAltIgnoreTest, AStoredValueThatIsNoMoveLoadsEmptyAndIsStoredAsNoRestriction) {
  Build();
  // 150 is neither a stage number nor one of the codes 200 and 201, so it loads as no cell and the
  // save replaces it with 255. 31 is kept although the site has four stages.
  Set(1).SetAt(2, 0, 150);
  Set(1).SetAt(2, 1, 31);
  Open();
  EXPECT_EQ(form_->Grid(1)->FindCell(1, 3), nullptr);
  EXPECT_EQ(CellText(*form_->Grid(1), 2, 3), "31");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(1).GetAt(2, 0), 255);
  EXPECT_EQ(Set(1).GetAt(2, 1), 31);
}

TEST_F(ProAltIgnoreTest, ARefusedEntryKeepsTheShownSetWhenAnotherIsChosen) {
  Build();
  Open();
  // 9 is above the grid's maximum of 4. The edit is left open here, so choosing another set is
  // what tries to end it.
  Type(*form_->Grid(0), 2, 1, "9");
  ChooseSet(1);
  EXPECT_EQ(form_->ShownSet(), 0);
  // The click has to be undone on the buttons too, or they would disagree with the grid still on
  // show.
  EXPECT_TRUE(Button(Form::kFirstSetButtonId)->isChecked());
  EXPECT_FALSE(Button(Form::kFirstSetButtonId + 1)->isChecked());
  EXPECT_TRUE(Ui().WasShown(42209));
  EXPECT_TRUE(form_->Grid(1)->isHidden());
  EXPECT_FALSE(form_->SaveFrmData());
}

TEST_F(ProAltIgnoreTest, AModeGivenToOneSetIsLockedInTheOthersUntilItIsGivenBack) {
  Build();
  // Without this the UTC buttons would be disabled in any case and the lock between sets could not
  // be seen.
  site_->SetUTCReqd(1);
  Open();
  EXPECT_TRUE(NoRestriction(kUtc)->isChecked());
  Restriction(kUtc)->click();
  EXPECT_EQ(form_->ModeFlag(0, kUtc), 1);
  // Nothing has been saved yet, so the lock must come from the flags held in the form, not from
  // those stored in the sets.
  ChooseSet(1);
  EXPECT_FALSE(Restriction(kUtc)->isEnabled());
  EXPECT_FALSE(NoRestriction(kUtc)->isEnabled());
  // The lock goes by mode: giving UTC to set 0 leaves fixed time free here.
  EXPECT_TRUE(Restriction(kFixedTime)->isEnabled());
  ChooseSet(0);
  EXPECT_TRUE(Restriction(kUtc)->isEnabled());
  EXPECT_TRUE(Restriction(kUtc)->isChecked());
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(0).GetAppliesToUTC(), 1);

  // Giving the mode back frees it for set 1 at once; the save that follows has to clear the flag
  // in set 0 as well as set it in set 1.
  NoRestriction(kUtc)->click();
  ChooseSet(1);
  EXPECT_TRUE(Restriction(kUtc)->isEnabled());
  EXPECT_TRUE(NoRestriction(kUtc)->isChecked());
  Restriction(kUtc)->click();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(0).GetAppliesToUTC(), 0);
  EXPECT_EQ(Set(1).GetAppliesToUTC(), 1);
}

TEST_F(ProAltIgnoreTest, MovaAsksBeforeItsRestrictionsApply) {
  const struct {
    int answer;
    int flag;
  } cases[] = {{kAnswerNo, 0}, {kAnswerYes, 1}};
  Build();
  site_->SetMOVAMode(1);
  for (const auto& c : cases) {
    Open();
    // The answer is queued before the click because the question is asked while the click is being
    // handled. After No the flag stays 0 and the buttons go back to no restriction.
    Ui().AnswerNext(42310, c.answer);
    Restriction(Form::kMovaMode)->click();
    EXPECT_EQ(form_->ModeFlag(0, Form::kMovaMode), c.flag);
    EXPECT_EQ(Restriction(Form::kMovaMode)->isChecked(), c.flag == 1);
    EXPECT_EQ(NoRestriction(Form::kMovaMode)->isChecked(), c.flag == 0);
  }
}

TEST_F(ProAltIgnoreTest, AModeTheSiteDoesNotRunKeepsItsStoredFlagsAndCannotBeChanged) {
  Build();
  // Neither mode is run by this site, yet the save must keep both flags instead of clearing them.
  Set(2).SetAppliesToHC(1);
  Set(0).SetAppliesToUTC(1);  // UTC is not run either
  Open();
  for (int s = 0; s < 4; ++s) {
    ChooseSet(s);
    EXPECT_FALSE(Restriction(kHurryCall)->isEnabled()) << s;
    EXPECT_FALSE(NoRestriction(kHurryCall)->isEnabled()) << s;
    EXPECT_FALSE(Restriction(kUtc)->isEnabled()) << s;
  }
  // The loop ended with set 3 shown, so this click belongs to that set.
  Restriction(kFixedTime)->click();  // set 3
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(2).GetAppliesToHC(), 1);
  EXPECT_EQ(Set(0).GetAppliesToUTC(), 1);
  EXPECT_EQ(Set(3).GetAppliesToFT(), 1);
}

TEST_F(ProAltIgnoreTest, QuietInitialisationDisablesEveryControlButTheSetButtons) {
  Build();
  // With UTC run by the site, a disabled UTC button can be put down to quiet initialisation.
  site_->SetUTCReqd(1);
  site_->SetQuietInitialisation(1);
  Open();
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(Button(Form::kFirstSetButtonId + s)->isEnabled());
  EXPECT_FALSE(Restriction(kUtc)->isEnabled());
  EXPECT_FALSE(NoRestriction(kFixedTime)->isEnabled());
  for (int s = 0; s < 4; ++s) EXPECT_FALSE(form_->Grid(s)->isEnabled()) << s;
  // Sets can still be looked through, but showing a grid must not enable it.
  ChooseSet(3);
  EXPECT_EQ(form_->ShownSet(), 3);
  EXPECT_FALSE(form_->Grid(3)->isEnabled());
}

TEST_F(ProAltIgnoreTest, UndoRebuildsTheGridsAndDropsTheEditsOfEverySet) {
  Build();
  Set(1).SetAt(0, 1, 3);
  Open();
  // One edit goes into each of two sets, so an undo limited to the shown set would fail below.
  ASSERT_TRUE(Enter(2, 3, "P"));
  ChooseSet(1);
  ASSERT_TRUE(Enter(0, 1, "X"));
  Restriction(kFixedTime)->click();
  form_->Undo();
  EXPECT_EQ(form_->ShownSet(), 0);
  EXPECT_EQ(form_->Grid(0)->FindCell(4, 3), nullptr);
  EXPECT_EQ(CellText(*form_->Grid(1), 2, 1), "3");
  EXPECT_EQ(form_->ModeFlag(1, kFixedTime), 0);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(ProAltIgnoreTest, PrintingGivesAPageASetAndLeavesOutSetsOfNoModeWhenOnlyRequiredDataIsPrinted) {
  Build();
  Set(0).SetAppliesToFT(1);
  Set(2).SetAppliesToUTC(1);  // a mode the site does not run still counts
  Open();
  // 2 means the page is printed, 1 that it is left out and 0 that there are no more pages. Sets 0
  // and 2 have a mode, sets 1 and 3 have none, and page 4 is past the last set.
  const int required[] = {2, 1, 2, 1, 0};
  for (int page = 0; page <= 4; ++page) {
    EXPECT_EQ(form_->PreparePrintPage(page, true), required[page]) << page;
    EXPECT_EQ(form_->PreparePrintPage(page, false), page < 4 ? 2 : 0) << page;
  }
  QImage page(1000, 1600, QImage::Format_RGB32);
  for (int set = 0; set < 4; ++set) {
    page.fill(Qt::white);
    QPainter painter(&page);
    // Preparing a page also makes its set the shown one, which PrintForm then draws. PrintForm
    // returns 1 while further sets follow and 0 for the last.
    form_->PreparePrintPage(set, false);
    EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1000, 800), true, false), set < 3 ? 1 : 0);
    painter.end();
    EXPECT_EQ(form_->ShownSet(), set);
  }
  Set(1).SetAt(0, 2, 200);
  Open();
  form_->PreparePrintPage(1, false);
  SavePrintedPage(*form_, "prohibited_moves_print");
}

TEST_F(ProAltIgnoreTest, Screenshot) {
  // Five stages are needed because a move to stage 4 is seeded below. With set 1 shown, the
  // picture has VA chosen, UTC locked by set 0 and one move of each kind.
  Build(5);
  site_->SetUTCReqd(1);
  site_->SetVAReqd(1);
  site_->SetMOVAMode(1);
  Set(0).SetAppliesToUTC(1);
  Set(1).SetAppliesToVA(1);
  Set(1).SetAt(0, 2, 200);
  Set(1).SetAt(3, 1, 201);
  Set(1).SetAt(2, 4, 1);
  nav_->SetCurrentScreen(34);
  area_->resize(820, 620);
  Open();
  ChooseSet(1);
  SaveScreenshot(*form_, "prohibited_moves");
}

}  // namespace
