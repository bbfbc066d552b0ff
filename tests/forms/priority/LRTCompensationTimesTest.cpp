/*
 * Drives the compensation times form the way a user would, by opening it, typing into grids and
 * clicking time set buttons, and then compares the stored time sets with what was entered. Values
 * prepared through Set() and Lrt() have to be in place before Open(), because the form loads them
 * when it is shown. From there edits stay in the grids until SaveFrmData() writes them, so several
 * tests look at the store both before and after the save. The copy dialog is replaced by a runner
 * function, which lets the copy tests run without a user.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QTemporaryDir>
#include <memory>

#include "facilities/LRTData.h"
#include "facilities/LRTTimeSet.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/priority/LRTCompensationTimes.h"
#include "forms/structure/StageGridTest.h"
#include "forms/timing/PrintCurrentScreen.h"

namespace {

using C = CVLRTCompensationTimes;

// Five phases, the light rail facility enabled, the eight stored time sets.
class LRTCompensationTimesTest : public StageGridTest {
 public:
  // The base set-up comes first because it provides site_, which the next line uses.
  // CDLRTTimeSet::New() has to succeed before a test calls Set(), which dereferences the pointer
  // from GetSet() unchecked.
  void SetUp() override {
    StageGridTest::SetUp();
    site_->SetLRTModeRequired(1);
    Build(1, 2, 5);
    ASSERT_NE(CDLRTTimeSet::New(), nullptr);
  }
  // The form goes before the base class takes down what it works on. The runner is static and
  // would outlive the test, so it is cleared here to keep one test's copy source out of the next.
  void TearDown() override {
    form_.reset();
    C::SetCopyFromRunner({});
    StageGridTest::TearDown();
  }
  static CDLRTTimeSet& Set(int s) { return *CDLRTTimeSet::GetSet(s); }
  static CDLRTData& Lrt() { return *CDLRTData::GetInstance(); }
  C& Open() {
    // Destroying the old form first keeps two forms from existing at once; the reset below alone
    // would create the new one before deleting the old.
    form_.reset();
    form_.reset(dynamic_cast<C*>(ScreenFactory::Create(C::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  // The buttons have consecutive ids, so time set 3 is at kFirstTimeSetId + 3.
  QAbstractButton& SetButton(int s) {
    return *qobject_cast<QAbstractButton*>(form_->Control(C::kFirstTimeSetId + s));
  }
  void ChooseSet(int s) { SetButton(s).click(); }
  // Collects all ticked buttons instead of stopping at the first, so a comparison with {2} also
  // proves that no second button stayed ticked.
  std::vector<int> TickedSets() {
    std::vector<int> sets;
    for (int s = 0; s < C::kTimeSets; ++s)
      if (SetButton(s).isChecked()) sets.push_back(s);
    return sets;
  }
  std::vector<int> VisibleGrids() {
    std::vector<int> sets;
    // isHidden() reads the grid's own state, whereas isVisible() would also depend on its parents
    // being shown.
    for (int s = 0; s < C::kTimeSets; ++s)
      if (!form_->Grid(s)->isHidden()) sets.push_back(s);
    return sets;
  }
  // Types a compensation time of a unit and a phase into the shown set's grid and ends the edit.
  bool Enter(int unit, int phase, const QString& text) {
    // Grid cells are addressed column first and counted from 1, so unit 7 and phase 1 become
    // column 2, row 8. The result is false when there is no current cell or the cell refuses the
    // text.
    CVGridContainer& grid = *form_->Grid(form_->ShownTimeSet());
    Type(grid, phase + 1, unit + 1, text);
    return grid.m_pCurrentCell && grid.m_pCurrentCell->CommitEdit();
  }
  static void CopyFrom(int source) {
    // The source is captured by value because the runner is called long after this function has
    // returned.
    C::SetCopyFromRunner([source](CVCopyFrom& dialog) {
      dialog.m_nSource = source;
      return int(QDialog::Accepted);
    });
  }

  std::unique_ptr<C> form_;
};

TEST_F(LRTCompensationTimesTest, EachTimeSetHasAGridOfThePhasesByTheUnitsLabelledByTheirConfiguration) {
  // Unit 2 gets a phase and unit 0 does not, which gives the two kinds of row label checked below.
  Lrt().SetLRTPhase(2, 0);
  Open();
  EXPECT_EQ(form_->TemplateId(), 273);
  for (int s = 0; s < C::kTimeSets; ++s) {
    const CVGridContainer& grid = *form_->Grid(s);
    EXPECT_EQ(grid.DataColumns(), 5);
    EXPECT_EQ(grid.DataRows(), 16);
    EXPECT_EQ(grid.ColumnLabel(4), "E");
    EXPECT_EQ(grid.RowLabel(0), "Not Configured");
    EXPECT_EQ(grid.RowLabel(2), "2");
    EXPECT_EQ(grid.m_strColTitle, "Compensation Times");
    EXPECT_EQ(grid.m_strRowTitle, "LRT Units");
  }
  EXPECT_EQ(TickedSets(), std::vector<int>{0});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{0});
}

TEST_F(LRTCompensationTimesTest, EmptyGridsStoreZerosAndChangeNothing) {
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404));
  EXPECT_FALSE(form_->IsDataChanged());
  for (int s = 0; s < C::kTimeSets; ++s)
    for (int u = 0; u < 16; ++u) EXPECT_EQ(Set(s).GetRow(u), ByteArray(5, 0));
}

TEST_F(LRTCompensationTimesTest, ARowOfAUnitWithoutAPhaseIsEditableAndAnEmptiedCellStoresZero) {
  // Unit 7 has no phase, yet its stored 40 must be shown and remain editable.
  Set(3).SetAt(7, 1, 40);
  Open();
  ChooseSet(3);
  EXPECT_EQ(CellText(*form_->Grid(3), 2, 8), "40");
  ASSERT_TRUE(Enter(7, 1, ""));
  ASSERT_TRUE(Enter(0, 4, "255"));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Set(3).GetAt(7, 1), 0);
  EXPECT_EQ(Set(3).GetAt(0, 4), 255);
  EXPECT_TRUE(form_->IsDataChanged());
}

TEST_F(LRTCompensationTimesTest, ARefusedEntryKeepsTheTimeSetShownAndRefusesTheValidation) {
  Open();
  ChooseSet(2);
  // The text is typed but not committed, so it is the click on another set that has to end the
  // edit and meet the refusal. 256 is the first value above the range.
  Type(*form_->Grid(2), 1, 1, "256");
  ChooseSet(5);
  EXPECT_TRUE(Ui().WasShown(42209));
  ASSERT_FALSE(Ui().Messages().empty());
  EXPECT_TRUE(Ui().Messages().back().text.contains("between 0 and 255"))
      << Ui().Messages().back().text.toStdString();
  EXPECT_EQ(form_->ShownTimeSet(), 2);
  EXPECT_EQ(TickedSets(), std::vector<int>{2});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{2});
  EXPECT_TRUE(form_->m_strErrorText.startsWith(LoadText(40310)));
  // The refused text is still in the grid, so the save fails as well and the stored cell keeps its
  // 0.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Set(2).GetAt(0, 0), 0);
}

TEST_F(LRTCompensationTimesTest, CopyingASetReplacesEveryCellOfTheSetShown) {
  Set(0).SetAt(0, 0, 7);
  Set(2).SetAt(5, 3, 9);  // A leaves this cell empty
  CopyFrom(0);
  Open();
  ChooseSet(2);
  form_->OnCopySet();
  EXPECT_EQ(CellText(*form_->Grid(2), 1, 1), "7");
  // Column 4, row 6 is unit 5, phase 3. The source holds 0 there, which the grid represents by
  // having no cell at all.
  EXPECT_EQ(form_->Grid(2)->FindCell(4, 6), nullptr);
  EXPECT_EQ(Set(2).GetAt(5, 3), 9) << "copying stores nothing";
  // The save writes a missing cell as 0, which is how the old 9 disappears.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_EQ(Set(2).GetAt(0, 0), 7);
  EXPECT_EQ(Set(2).GetAt(5, 3), 0);
}

TEST_F(LRTCompensationTimesTest, CopyingFromTheSetShownOrNoSetChangesNothing) {
  Set(1).SetAt(1, 1, 3);
  Open();
  ChooseSet(1);
  // The runner accepts the dialog in both rounds, so the form itself has to ignore the shown set
  // (1) and the missing choice (-1).
  for (const int source : {1, -1}) {
    CopyFrom(source);
    form_->OnCopySet();
    EXPECT_EQ(CellText(*form_->Grid(1), 2, 2), "3");
  }
}

TEST_F(LRTCompensationTimesTest, UndoDiscardsTheEditsAndKeepsTheTimeSetShown) {
  Open();
  ChooseSet(4);
  // Enter() commits the edit, so Undo() has to discard a finished cell and not merely an open
  // editor.
  ASSERT_TRUE(Enter(3, 3, "12"));
  form_->Undo();
  EXPECT_EQ(form_->ShownTimeSet(), 4);
  EXPECT_EQ(TickedSets(), std::vector<int>{4});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{4});
  EXPECT_EQ(form_->Grid(4)->FindCell(4, 4), nullptr);
  // Saving after the undo would reveal a leftover 12 as a data change.
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(LRTCompensationTimesTest, WithLRTModeOffTheFormWarnsAndStoresNothing) {
  site_->SetLRTModeRequired(0);
  Open();
  // The entry itself is accepted; the save then returns true with a warning and leaves the store
  // at 0.
  ASSERT_TRUE(Enter(0, 0, "5"));
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(42421));
  EXPECT_EQ(Set(0).GetAt(0, 0), 0);
}

TEST_F(LRTCompensationTimesTest, PrintingGivesATimeSetAPageWhenAUnitIsConfigured) {
  Open();
  // The second argument limits the print to required data, and without a configured unit there is
  // none.
  EXPECT_EQ(form_->PreparePrintPage(0, true), 0);
  EXPECT_EQ(form_->PreparePrintPage(0, false), 2);
  Lrt().SetLRTPhase(9, 1);
  Set(5).SetAt(9, 1, 66);
  form_.reset();
  nav_->SetCurrentScreen(C::kFormType);
  QTemporaryDir folder;
  const QStringList sheets = PrintCurrentScreen(folder.filePath("comp.pdf"), true);
  // One sheet per time set in order, so the 66 of set 5 belongs on sheets[5] and must not leak
  // onto its neighbour.
  ASSERT_EQ(sheets.size(), 8);
  EXPECT_TRUE(sheets[5].contains("66")) << sheets[5].toStdString();
  EXPECT_FALSE(sheets[4].contains("66"));
}

TEST_F(LRTCompensationTimesTest, Screenshot) {
  Lrt().SetLRTPhase(0, 0);
  Lrt().SetLRTPhase(1, 2);
  Set(0).SetAt(0, 0, 5);
  Set(0).SetAt(1, 3, 12);
  Open();
  SaveScreenshot(*form_, "lrt-compensation-times");
  SavePrintedPage(*form_, "lrt-compensation-times-printed");
}

}  // namespace
