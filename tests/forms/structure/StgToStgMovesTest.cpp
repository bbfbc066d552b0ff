/*
 * Checks the form for moves between stages, a square grid with the stage left as its row and the
 * stage entered as its column. Tests plant values in the stored table or type them into cells,
 * save the form, and compare the table and the recorded messages. The Extend All Red setting has
 * to be chosen in Build, before Open, because it decides whether a save may store anything. The
 * form is made anew by Open and released before the document closes.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "datamodel/StgToStgMoves.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/StageGridTest.h"
#include "forms/structure/StgToStgMoves.h"

namespace {

using Grid = CVGridContainer;

class StgToStgMovesTest : public StageGridTest {
 protected:
  void TearDown() override {
    form_.reset();
    StageGridTest::TearDown();
  }
  // Stages with Extend All Red enabled (or not).
  void Build(int stages, bool extendAllRed = true) {
    // The base function is named in full because this Build hides it. One stream and two phases
    // are enough here, as the size of the grid depends on the stages alone.
    StageGridTest::Build(1, stages, 2);
    site_->SetExtendAllRedReqd(extendAllRed ? 1 : 0);
  }
  CVStgToStgMoves& Open() {
    form_.reset();
    form_ = std::make_unique<CVStgToStgMoves>();
    form_->ShowForm(true, 1);
    return *form_;
  }
  Grid& TheGrid() { return *form_->m_pGrid; }
  // The row of the table is the stage left and the column the stage entered, each counted from 0.
  static int Stored(int from, int to) { return CDStgToStgMoves::GetInstance()->GetAt(from, to); }

  std::unique_ptr<CVStgToStgMoves> form_;
};

TEST_F(StgToStgMovesTest, TheGridIsStagesByStagesNumberedFromZeroWithTheDiagonalBlocked) {
  Build(3);
  Open();
  EXPECT_EQ(form_->TemplateId(), 170);
  EXPECT_EQ(TheGrid().DataColumns(), 3);
  EXPECT_EQ(TheGrid().DataRows(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TheGrid().ColumnLabel(i), QString::number(i));
    EXPECT_EQ(TheGrid().RowLabel(i), QString::number(i));
  }
  EXPECT_EQ(TheGrid().m_strColTitle, "To Stage");
  EXPECT_EQ(TheGrid().m_strRowTitle, "From Stage");
  EXPECT_TRUE(TheGrid().m_bDiagonalBlocked);
  EXPECT_EQ(TheGrid().m_nDefaultType, Grid::kNumeric);

  std::unique_ptr<CVBaseFrm> made(ScreenFactory::Create(46));
  EXPECT_NE(dynamic_cast<CVStgToStgMoves*>(made.get()), nullptr);
}

TEST_F(StgToStgMovesTest, EntriesFromOneToSevenAreStoredAndOthersRefused) {
  const struct {
    const char* typed;
    bool accepted;
    int stored;
  } cases[] = {
      {"1", true, 1}, {"7", true, 7}, {"", true, 0}, {"0", false, 5}, {"8", false, 5}, {"X", false, 5},
  };
  Build(3);
  for (const auto& c : cases) {
    // The planted 5 tells the outcomes apart: a refused entry leaves it, a blank one replaces it
    // with 0, and an accepted one with its own number.
    CDStgToStgMoves::GetInstance()->SetAt(0, 2, 5);
    Open();
    // Cleared after opening, so that the messages counted below come from typing and saving.
    Ui().ClearRecord();
    Type(TheGrid(), 3, 1, c.typed);  // from stage 0 to stage 2
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << c.typed;
    EXPECT_EQ(Stored(0, 2), c.stored) << c.typed;
    if (c.accepted) {
      EXPECT_TRUE(Ui().Messages().empty()) << c.typed;
      continue;
    }
    ASSERT_EQ(Ui().Messages().size(), 1u) << c.typed;
    EXPECT_EQ(Ui().Messages()[0].stringId, 42209);
    EXPECT_EQ(Ui().Messages()[0].text, "Invalid Entry\n\nYou must enter a number between 1 and 7.");
  }
}

TEST_F(StgToStgMovesTest, ALoadedMoveIsTakenOrRefusedAsATypedOne) {
  const struct {
    std::uint8_t stored;
    bool accepted;
  } cases[] = {{0, true}, {1, true}, {7, true}, {8, false}, {255, false}};
  Build(3);
  for (const auto& c : cases) {
    // The value goes straight into the table and nothing is typed, so the save has to judge cells
    // as they were loaded. A stored 8 or 255 is refused and stays stored; a stored 0 passes, as a
    // blank cell does.
    CDStgToStgMoves::GetInstance()->SetAt(0, 2, c.stored);
    Open();
    Ui().ClearRecord();
    EXPECT_EQ(form_->SaveFrmData(), c.accepted) << int(c.stored);
    EXPECT_EQ(Stored(0, 2), c.stored);
    if (c.accepted) {
      EXPECT_TRUE(Ui().Messages().empty()) << int(c.stored);
      continue;
    }
    ASSERT_EQ(Ui().Messages().size(), 1u) << int(c.stored);
    EXPECT_EQ(Ui().Messages()[0].text, "Invalid Entry\n\nYou must enter a number between 1 and 7.");
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(StgToStgMovesTest, StoredMovesShowAndTheBlockedDiagonalKeepsItsValue) {
  Build(3);
  CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance();
  moves->SetAt(1, 0, 4);
  moves->SetAt(1, 1, 6);  // a stage to itself: shown, never editable, kept
  Open();
  EXPECT_EQ(CellText(TheGrid(), 1, 2), "4");
  EXPECT_EQ(CellText(TheGrid(), 2, 2), "6");
  Click(TheGrid(), 2, 2);
  // A click on the diagonal opens no editor, so there is no current cell.
  EXPECT_EQ(TheGrid().m_pCurrentCell, nullptr);
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_FALSE(form_->IsDataChanged());
  // Cell (1, 2) is the move from stage 1 to stage 0. Blanking it stores 0 there, and the row
  // becomes {0, 6, 0}: the 6 on the diagonal survives a save that does write.
  Type(TheGrid(), 1, 2, "");
  ASSERT_TRUE(form_->SaveFrmData());
  EXPECT_TRUE(form_->IsDataChanged());
  EXPECT_EQ(moves->GetRow(1), ByteArray({0, 6, 0}));
}

TEST_F(StgToStgMovesTest, WithoutExtendAllRedEverySaveWarnsStoresNothingAndStillValidates) {
  Build(3, false);
  Open();
  Type(TheGrid(), 2, 1, "3");
  // Two saves show that the warning comes again each time and that the typed 3 does not slip into
  // the table on the second one.
  for (int save = 1; save <= 2; ++save) {
    EXPECT_TRUE(form_->SaveFrmData());
    EXPECT_EQ(Ui().CountShown(41805), save);
    EXPECT_EQ(Stored(0, 1), 0);
    EXPECT_FALSE(form_->IsDataChanged());
  }
}

TEST_F(StgToStgMovesTest, UndoDropsTheEdits) {
  Build(3);
  CDStgToStgMoves::GetInstance()->SetAt(2, 0, 2);
  Open();
  Type(TheGrid(), 2, 1, "3");
  // The edit is committed first, so that Undo has to drop a value held by the grid and not merely
  // close an open editor.
  ASSERT_TRUE(TheGrid().m_pCurrentCell->CommitEdit());
  form_->Undo();
  // The move from 0 to 1 was empty when loaded, and an empty move has no cell, so null is expected
  // here and not a blank text.
  EXPECT_EQ(TheGrid().FindCell(2, 1), nullptr);
  EXPECT_EQ(CellText(TheGrid(), 1, 3), "2");
}

TEST_F(StgToStgMovesTest, QuietInitialisationDisablesTheGrid) {
  Build(3);
  site_->SetQuietInitialisation(1);
  Open();
  EXPECT_FALSE(TheGrid().isEnabled());
  EXPECT_TRUE(form_->IsQuietInitControl(Grid::kControlId));
}

TEST_F(StgToStgMovesTest, PrintingDrawsTheGridWithItsNumbers) {
  Build(3);
  CDStgToStgMoves::GetInstance()->SetAt(0, 1, 7);
  Open();
  // The form's mapping starts well down a screen-resolution page.
  QImage page(1000, 1600, QImage::Format_RGB32);
  for (bool withValues : {true, false}) {
    // The page is blanked for each pass; otherwise the ink of the first print would let the second
    // one succeed without drawing.
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_EQ(form_->PrintForm(&painter, QRect(0, 0, 1000, 800), withValues, false), 0);
    painter.end();
    // The grid lies on the page: some ink inside where the grid prints.
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
      for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(ink, 0);
  }
  // Printing must not leave the frame control of the template showing on the form.
  EXPECT_TRUE(form_->Control(GridFormTemplate::kFrameId)->isHidden());
  SavePrintedPage(*form_, "stage-to-stage-moves-print");
}

TEST_F(StgToStgMovesTest, Screenshot) {
  Build(5);
  CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance();
  moves->SetAt(0, 1, 2);
  moves->SetAt(3, 4, 7);
  nav_->SetCurrentScreen(46);
  area_->resize(720, 520);
  Open();
  // The edit is left open on purpose, so the picture also shows a cell being edited, the move from
  // stage 1 to stage 2.
  Type(TheGrid(), 3, 2, "5");
  SaveScreenshot(*form_, "stage-to-stage-moves");
}

}  // namespace
