/*
 * Tests a form that shows one of four sets of priority times at a time and holds the edits of the
 * others until SaveFrmData() stores them all. Values therefore live in three places: the boxes and
 * grid on show, the form's working values and the stored CDPriorityTimeSets objects. Choosing
 * another set checks the shown one, moves its values to the working ones and stores nothing; a
 * fault keeps the old set on show. Tests write the stored sets before Open() and compare all three
 * places afterwards.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "datamodel/PriorityTimeSets.h"
#include "forms/dialogs/CopyFrom.h"
#include "forms/framework/TextForm.h"
#include "forms/priority/PriorityTimeSets.h"
#include "forms/structure/StageGridTest.h"
#include "forms/timing/PrintCurrentScreen.h"
#include "foundation/TextFormat.h"

namespace {

using T = CVPriorityTimeSets;

// Ten phases, bus priority enabled, and the four stored time sets.
class PriorityTimeSetsTest : public StageGridTest {
 public:
  void SetUp() override {
    StageGridTest::SetUp();
    site_->SetBPReqd(1);
    Build(1, 2, 10);
    // Set() dereferences what GetSet() returns, so the sets must exist before a test uses it.
    ASSERT_NE(CDPriorityTimeSets::New(), nullptr);
  }
  void TearDown() override {
    form_.reset();
    // The runner belongs to the form class, not to one form, so it would outlast the test that set
    // it.
    T::SetCopyFromRunner({});
    StageGridTest::TearDown();
  }
  static CDPriorityTimeSets& Set(int s) { return *CDPriorityTimeSets::GetSet(s); }
  T& Open() {
    form_.reset();
    form_.reset(dynamic_cast<T*>(ScreenFactory::Create(T::kFormType)));
    EXPECT_NE(form_, nullptr);
    form_->ShowForm(true, 1);
    return *form_;
  }
  QLineEdit& Box(int id) { return *qobject_cast<QLineEdit*>(form_->Control(id)); }
  QAbstractButton& SetButton(int s) {
    // The buttons of the sets have consecutive ids, so set 2 is kFirstSetId + 2.
    return *qobject_cast<QAbstractButton*>(form_->Control(T::kFirstSetId + s));
  }
  void ChooseSet(int s) { SetButton(s).click(); }
  std::vector<int> TickedSets() {
    std::vector<int> sets;
    for (int s = 0; s < T::kSets; ++s)
      if (SetButton(s).isChecked()) sets.push_back(s);
    return sets;
  }
  std::vector<int> VisibleGrids() {
    std::vector<int> sets;
    for (int s = 0; s < T::kSets; ++s)
      if (!form_->Grid(s)->isHidden()) sets.push_back(s);
    return sets;
  }
  // Types a compensation time of a unit and a phase into the shown set's grid and ends the edit.
  bool Enter(int unit, int phase, const QString& text) {
    CVGridContainer& grid = *form_->Grid(form_->ShownSet());
    // Titles take column 0 and row 0 of the grid, so unit 3 and phase 9 are the cell at column 10,
    // row 4. The column comes first, although Enter() takes the unit first.
    Type(grid, phase + 1, unit + 1, text);
    // False if no cell is being edited or if the cell refuses the text.
    return grid.m_pCurrentCell && grid.m_pCurrentCell->CommitEdit();
  }
  static QString Unit(int id, int unit) { return FormatText(LoadText(id), {unit}); }

  std::unique_ptr<T> form_;
};

TEST_F(PriorityTimeSetsTest, EachSetHasAGridOfThePhasesByTheEightUnitsAndOnlyTheShownOneIsVisible) {
  Open();
  EXPECT_EQ(form_->TemplateId(), 3);
  for (int s = 0; s < T::kSets; ++s) {
    const CVGridContainer& grid = *form_->Grid(s);
    EXPECT_EQ(grid.DataColumns(), 10);
    EXPECT_EQ(grid.DataRows(), 8);
    EXPECT_EQ(grid.ColumnLabel(0), "A");
    EXPECT_EQ(grid.ColumnLabel(9), "J");
    EXPECT_EQ(grid.m_strColTitle, "Compensation Times");
    EXPECT_EQ(grid.m_strRowTitle, "Priority Units");
  }
  EXPECT_EQ(form_->ShownSet(), 0);
  EXPECT_EQ(TickedSets(), std::vector<int>{0});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{0});
  EXPECT_EQ(Box(T::MaxTimeId(0)).text(), "15");
  // The extension box joins two stored numbers, whole seconds and tenths, into one text.
  EXPECT_EQ(Box(T::ExtensionId(0)).text(), "10.0");
  EXPECT_EQ(Box(T::InhibitId(0)).text(), "50");
}

TEST_F(PriorityTimeSetsTest, AnExtensionTextIsStoredAsWholeSecondsAndTenths) {
  // Two barriers apply. The filter drops characters while typing: 31.9 loses its 9 and is stored
  // as 31 and 0, and 1x.4 becomes 1.4. Validation then refuses what passed the filter but lies
  // above 31.8, such as 32 and 99.4. An empty text is valid and means 0.
  const struct {
    const char* typed;
    const char* shown;  // after the filter
    int seconds, tenths;
    bool valid;
  } cases[] = {
      {"31.8", "31.8", 31, 8, true}, {"32", "32", 0, 0, false},   {"31.9", "31.", 31, 0, true},
      {"7", "7", 7, 0, true},        {"", "", 0, 0, true},        {"0.2", "0.2", 0, 2, true},
      {"99.4", "99.4", 0, 0, false}, {"1x.4", "1.4", 1, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starts at 5.4, which is none of the expected results, so both a stored value and an
    // untouched one can be recognised.
    Set(0).SetExtInt(2, 5);
    Set(0).SetExtDec(2, 4);
    Open();
    // The inserted text must replace the one on show, not be added to it.
    Box(T::ExtensionId(2)).selectAll();
    Box(T::ExtensionId(2)).insert(c.typed);  // as the keyboard does
    EXPECT_EQ(Box(T::ExtensionId(2)).text(), c.shown);
    EXPECT_EQ(form_->SaveFrmData(), c.valid);
    if (c.valid) {
      EXPECT_EQ(Set(0).GetExtInt(2), c.seconds);
      EXPECT_EQ(Set(0).GetExtDec(2), c.tenths);
    } else {
      EXPECT_EQ(form_->m_strErrorText, LoadText(40310) + Unit(40141, 2));
      EXPECT_EQ(Set(0).GetExtInt(2), 5) << "nothing stored";
    }
  }
}

// Both times take 255 at most, and the limits are tried from both sides. An empty maximum is an
// error, whereas an empty extension counts as 0.
TEST_F(PriorityTimeSetsTest, MaximumAndInhibitTimesAreCheckedAtBothEnds) {
  const struct {
    int box;
    const char* typed;
    QString error;  // empty: valid
  } cases[] = {
      {T::MaxTimeId(6), "255", {}},
      {T::MaxTimeId(6), "256", Unit(40116, 6)},
      {T::MaxTimeId(6), "", Unit(40116, 6)},
      {T::MaxTimeId(6), "-1", Unit(40116, 6)},
      {T::InhibitId(6), "0", {}},
      {T::InhibitId(6), "300", Unit(40115, 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new form for each case, so that a refused text does not remain in its box for the next
    // one.
    Open();
    Box(c.box).setText(c.typed);
    EXPECT_EQ(form_->SaveFrmData(), c.error.isEmpty());
    EXPECT_EQ(form_->m_strErrorText, c.error.isEmpty() ? LoadText(40404) : LoadText(40310) + c.error);
  }
}

TEST_F(PriorityTimeSetsTest, ASetWithAnErrorKeepsItsPlaceWhenAnotherSetIsChosen) {
  Open();
  // A successful validation leaves text 40404 in m_strErrorText; the refused set change below is
  // expected to append to exactly that.
  ASSERT_TRUE(form_->SaveFrmData());
  Box(T::MaxTimeId(0)).setText("300");
  // The click itself would tick button 2, so the refusal also has to bring the tick back to set 0.
  ChooseSet(2);
  EXPECT_EQ(form_->ShownSet(), 0);
  EXPECT_EQ(TickedSets(), std::vector<int>{0});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{0});
  EXPECT_EQ(Box(T::MaxTimeId(0)).text(), "300");
  // Appended to the text that stands, without a heading: only validation starts it afresh.
  EXPECT_EQ(form_->m_strErrorText, LoadText(40404) + Unit(40116, 0));
  Box(T::MaxTimeId(0)).setText("30");
  // With 30 in the box the same click succeeds, and the 30 has to survive in the working values
  // while set 2 is on show.
  ChooseSet(2);
  EXPECT_EQ(form_->ShownSet(), 2);
  EXPECT_EQ(TickedSets(), std::vector<int>{2});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{2});
  EXPECT_EQ(Box(T::MaxTimeId(0)).text(), "15") << "set 2's own value";
  EXPECT_EQ(Set(0).GetMaxGrn(0), 15) << "a set change stores nothing";
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  // The save stores set 0 although set 2 is the one on show.
  EXPECT_EQ(Set(0).GetMaxGrn(0), 30);
}

TEST_F(PriorityTimeSetsTest, ARefusedSetChangeShowsItsMessagesInTheErrorsWindow) {
  // Opens the form through edit mode instead of Open(), because the errors window is part of what
  // is checked; form_ stays empty here.
  StartEditOn(T::kFormType);
  auto* form = dynamic_cast<T*>(editMode_->GetForm());
  ASSERT_NE(form, nullptr);
  ControlId::Find<QLineEdit>(form, T::InhibitId(3))->setText("256");
  qobject_cast<QAbstractButton*>(form->Control(T::kFirstSetId + 1))->click();
  EXPECT_EQ(form->ShownSet(), 0);
  ASSERT_NE(g_pErrorsWindow, nullptr);
  EXPECT_TRUE(g_pErrorsWindow->isVisible());
  // The message counts units from 0, as the ids do: InhibitId(3) is reported as unit 3.
  EXPECT_TRUE(g_pErrorsWindow->Text().contains("The Inhibit time for Priority unit 3 is out of range."))
      << g_pErrorsWindow->Text().toStdString();
  // The window is reached through a global pointer, so it is closed here rather than left open for
  // later tests.
  g_pErrorsWindow->close();
}

TEST_F(PriorityTimeSetsTest, CompensationTimesAreStoredPerUnitAndPhaseAndABlankCellIsZero) {
  Set(1).SetAt(3, 0, 9);
  Open();
  ChooseSet(1);
  EXPECT_EQ(CellText(*form_->Grid(1), 1, 4), "9");
  // Phase 1 of unit 3 holds 0, and for that the grid has no cell at all, not a cell with an empty
  // text.
  EXPECT_EQ(form_->Grid(1)->FindCell(2, 4), nullptr) << "a zero shows blank";
  ASSERT_TRUE(Enter(3, 0, ""));
  ASSERT_TRUE(Enter(3, 9, "200"));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  // One byte per phase: the 9 of phase A was emptied and became 0, and the 200 stands at index 9,
  // phase J.
  EXPECT_EQ(Set(1).GetRow(3), ByteArray({0, 0, 0, 0, 0, 0, 0, 0, 0, 200}));
}

TEST_F(PriorityTimeSetsTest, ARefusedCellEntryRefusesTheSetChangeAndTheValidation) {
  Open();
  // Type() alone leaves the edit open, unlike Enter(). The 256 is judged only when the set change
  // tries to end the edit.
  Type(*form_->Grid(0), 2, 1, "256");
  ChooseSet(1);
  EXPECT_TRUE(Ui().WasShown(42209));
  EXPECT_EQ(form_->ShownSet(), 0);
  EXPECT_EQ(TickedSets(), std::vector<int>{0});
  // The refused entry is still in its cell, so validation fails as well and the stored value stays
  // 0.
  EXPECT_FALSE(form_->SaveFrmData());
  EXPECT_EQ(Set(0).GetAt(0, 1), 0);
}

TEST_F(PriorityTimeSetsTest, CopySetTakesTheChosenSetsValuesWhichAreStoredAtTheNextValidation) {
  Set(1).SetMaxGrn(0, 99);
  Set(1).SetExtInt(4, 3);
  Set(1).SetExtDec(4, 6);
  Set(1).SetAt(0, 0, 7);
  Set(3).SetAt(5, 5, 1);
  // Takes the place of the dialog, which would otherwise wait for a user: it picks set 1 as the
  // source and accepts.
  T::SetCopyFromRunner([](CVCopyFrom& dialog) {
    dialog.m_nSource = 1;
    return int(QDialog::Accepted);
  });
  Open();
  ChooseSet(3);
  // The target is the set on show, here 3.
  form_->OnCopySet();
  EXPECT_EQ(CellText(*form_->Grid(3), 1, 1), "7");
  // Column 6, row 6 is unit 5 and phase 5, where set 3 had its 1. Set 1 has 0 there, so the copy
  // must remove the cell and not merely add the source's cells.
  EXPECT_EQ(form_->Grid(3)->FindCell(6, 6), nullptr) << "the shown grid's cells are replaced";
  EXPECT_EQ(Box(T::MaxTimeId(0)).text(), "99");
  EXPECT_EQ(Box(T::ExtensionId(4)).text(), "3.6");
  EXPECT_EQ(Set(3).GetMaxGrn(0), 15) << "copying stores nothing";
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_EQ(Set(3).GetMaxGrn(0), 99);
  EXPECT_EQ(Set(3).GetExtDec(4), 6);
  EXPECT_EQ(Set(3).GetAt(0, 0), 7);
  EXPECT_EQ(Set(3).GetAt(5, 5), 0);
  EXPECT_EQ(Set(1).GetAt(0, 0), 7);
}

TEST_F(PriorityTimeSetsTest, ValidationStoresEverySetAndOnlyChangedValuesSetTheFlag) {
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged()) << "sets never shown are stored unchanged";
  // The edits go to two different sets, and set 1 is no longer on show at the save, so its 20 must
  // come from the working values.
  ChooseSet(1);
  Box(T::InhibitId(7)).setText("20");
  ChooseSet(2);
  ASSERT_TRUE(Enter(0, 1, "4"));
  ASSERT_TRUE(form_->SaveFrmData()) << form_->m_strErrorText.toStdString();
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(Set(1).GetInhibit(7), 20);
  EXPECT_EQ(Set(2).GetAt(0, 1), 4);
  Open();
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PriorityTimeSetsTest, UndoDiscardsTheEditsOfEverySetAndShowsTheFirst) {
  Open();
  Box(T::MaxTimeId(1)).setText("44");
  // The set change moves the 44 into the working values of set 0; Undo() has to discard it there
  // too, not only in the boxes.
  ChooseSet(1);
  ASSERT_TRUE(Enter(2, 2, "8"));
  form_->Undo();
  EXPECT_EQ(form_->ShownSet(), 0);
  EXPECT_EQ(TickedSets(), std::vector<int>{0});
  EXPECT_EQ(VisibleGrids(), std::vector<int>{0});
  EXPECT_EQ(Box(T::MaxTimeId(1)).text(), "15");
  EXPECT_EQ(form_->Grid(1)->FindCell(3, 3), nullptr);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
}

TEST_F(PriorityTimeSetsTest, PrintingGivesOnePagePerSetWithoutCheckingTheShownOne) {
  Set(2).SetInhibit(0, 77);
  Open();
  // A click on another set would be refused with this value, but printing has to get through all
  // pages regardless.
  Box(T::MaxTimeId(0)).setText("300");
  QImage page(1200, 1600, QImage::Format_RGB32);
  QPainter painter(&page);
  for (int p = 0; p < T::kSets; ++p) {
    ASSERT_EQ(form_->PreparePrintPage(p, true), 2);
    // Returns 1 while another page follows and 0 on the last, so pages 0 to 2 give 1 and page 3
    // gives 0.
    EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1100, 1000), true, true), p < 3 ? 1 : 0);
    EXPECT_EQ(form_->ShownSet(), p);
    EXPECT_EQ(VisibleGrids(), std::vector<int>{p});
  }
  // Set 3 is on show after the loop; the 77 belongs to set 2 and must not have been carried over.
  EXPECT_EQ(Box(T::InhibitId(0)).text(), "50") << "set 3's working value";
  // Pages count from 0, so 4 is the first one without a set.
  EXPECT_EQ(form_->PreparePrintPage(4, true), 0);

  form_.reset();
  nav_->SetCurrentScreen(T::kFormType);
  QTemporaryDir folder;
  const QStringList sheets = PrintCurrentScreen(folder.filePath("sets.pdf"), true);
  ASSERT_EQ(sheets.size(), 4);
  // Sheet 2 is the page of set 2, the only one whose inhibit time was changed to 77.
  EXPECT_TRUE(sheets[2].contains("77")) << sheets[2].toStdString();
}

TEST_F(PriorityTimeSetsTest, WithTheFacilityOffTheFormWarnsCountsAsValidAndStoresNothing) {
  site_->SetBPReqd(0);
  site_->SetEVReqd(0);
  Open();
  // In range, unlike a value that validation would refuse, so the unchanged 15 shows that saving
  // was skipped and not that the value failed.
  Box(T::MaxTimeId(0)).setText("20");
  EXPECT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(Ui().WasShown(41797));
  EXPECT_EQ(Set(0).GetMaxGrn(0), 15);
}

TEST_F(PriorityTimeSetsTest, Screenshot) {
  Set(0).SetAt(0, 0, 5);
  Set(0).SetAt(2, 3, 12);
  Set(0).SetExtDec(1, 4);
  Open();
  SaveScreenshot(*form_, "priority-time-sets");
  SavePrintedPage(*form_, "priority-time-sets-printed");
}

}  // namespace
