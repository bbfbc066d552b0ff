/*
 * Checks a grid widget of editable cells: which entries it takes, how clicks and keys step symbols
 * and move the selection, how it scrolls, and what it draws on screen and on paper. In the
 * fixture, Make() builds a grid in a window that is never shown, Click() and Key() drive it, and
 * State() and Current() read back the result. Refused entries are seen through Ui(), whose record
 * must be cleared before messages are counted. Cell columns and rows count from 1, label indices
 * from 0.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <memory>

#include "forms/FormTestSupport.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/GridFormTemplate.h"
#include "support/ScriptedUiServices.h"

namespace {

using Grid = CVGridContainer;

// A grid on a parent window large enough for it to fit unless told otherwise.
class GridTest : public ::testing::Test {
 protected:
  Grid& Make(int cols, int rows, int type, int colStyle = Grid::kPhaseLetters,
             int rowStyle = Grid::kPhaseLetters, QRect area = QRect(25, 80, 1200, 1200)) {
    // A second Make() in one test replaces the window and the grid, so cell or editor pointers
    // taken before it must not be used afterwards.
    parent_ = std::make_unique<QWidget>();
    // The margin of 30 keeps the window larger than the area: with the default area it is 1254
    // wide, and the grid ends at 1224.
    parent_->resize(area.right() + 30, area.bottom() + 30);
    GRID_INIT init;
    init.parent = parent_.get();
    init.SetArea(area);
    init.columns = cols;
    init.rows = rows;
    init.defaultType = type;
    init.colHeaderStyle = colStyle;
    init.rowHeaderStyle = rowStyle;
    grid_ = new Grid(init);
    return *grid_;
  }
  // A click in the middle of a data cell.
  void Click(int col, int row) { grid_->OnLButtonUp(grid_->CellWindowRect(col, row).center(), false); }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // An open editor gets the key, as it would with the focus; otherwise the grid does. The event
    // carries a key code but no text, so it can trigger commands but types nothing into a line
    // edit.
    QWidget* target = grid_->m_pCurrentCell && grid_->m_pCurrentCell->Editor()
                          ? static_cast<QWidget*>(grid_->m_pCurrentCell->Editor())
                          : static_cast<QWidget*>(grid_);
    QApplication::sendEvent(target, &press);
  }
  // Type and text of a cell, "-" when there is none.
  QString State(int col, int row) const {
    // FindCell() only looks and creates nothing, which lets "-" (no cell) be told from "3:" (a
    // cell of type 3 with empty text).
    const CVCell* cell = grid_->FindCell(col, row);
    if (!cell) return "-";
    return QString::number(cell->m_nType) + ":" + cell->m_strText;
  }
  QPoint Current() const {
    const CVCell* cell = grid_->m_pCurrentCell;
    // Without a current cell this is (0, 0), which no cell can have.
    return cell ? QPoint(cell->m_nCol, cell->m_nRow) : QPoint();
  }
  // Types text into a numeric cell's editor and ends the edit.
  bool Enter(int col, int row, const QString& text) {
    // Clicking first also ends an edit open elsewhere; if that one is refused, the current cell is
    // still the old one.
    Click(col, row);
    CVCell* cell = grid_->m_pCurrentCell;
    if (!cell || !cell->Editor()) {
      ADD_FAILURE() << "no editor at " << col << "," << row;
      return false;
    }
    // The text goes in whole, without key events, so the check under test is the one made by
    // CommitEdit().
    cell->Editor()->setText(text);
    return cell->CommitEdit();
  }

  std::unique_ptr<QWidget> parent_;
  // Not owned here: the grid belongs to the window passed as its parent, and the pointer is good
  // only until parent_ is replaced.
  Grid* grid_ = nullptr;
};

// ---------------------------------------------------------------- numeric entry

struct EntryCase {
  const char* typed;
  // Lowest number accepted.
  int minimum;
  // One past the highest number accepted: with 1 and 8, the entry 8 is refused and the message
  // says "between 1 and 7".
  int maximum;
  // Each letter is a complete entry of its own. Lower case is accepted and stored as upper case,
  // but "XY" and "1X" are refused.
  const char* letters;
  const char* stored;   // null: refused
  const char* message;  // the refusal's text
};

// The upper number shown is the exclusive maximum less one, so a limit of 256 reads as 255.
const char kRange0To255[] = "Invalid Entry\n\nYou must enter a number between 0 and 255.";
const char kRange0To255XY[] =
    "Invalid Entry\n\nYou must enter a number between 0 and 255 or the letter(s): X, Y.";

// Blanks are allowed before the number and stored as typed, but not after or inside it. An empty
// entry is accepted whatever the limits, which is how a cell is emptied.
const EntryCase kEntries[] = {
    {"0", 0, 256, "", "0", nullptr},
    {"255", 0, 256, "", "255", nullptr},
    {"256", 0, 256, "", nullptr, kRange0To255},
    {"-1", 0, 256, "", nullptr, kRange0To255},
    {"8", 1, 8, "", nullptr, "Invalid Entry\n\nYou must enter a number between 1 and 7."},
    {"  12", 0, 256, "", "  12", nullptr},
    {"12 ", 0, 256, "", nullptr, kRange0To255},
    {"1 2", 0, 256, "", nullptr, kRange0To255},
    {"-", 0, 256, "", nullptr, kRange0To255},
    {"", 0, 256, "", "", nullptr},
    {"4294967296", 0, 256, "", nullptr, kRange0To255},  // would wrap to 0 without the overflow check
    {"x", 0, 256, "XY", "X", nullptr},
    {"Y", 0, 256, "XY", "Y", nullptr},
    {"XY", 0, 256, "XY", nullptr, kRange0To255XY},
    {"1X", 0, 256, "XY", nullptr, kRange0To255XY},
    {"-5", -10, 0, "", "-5", nullptr},
};

TEST_F(GridTest, NumericEntriesAreCheckedAgainstTheLimitsAndLetters) {
  for (const EntryCase& c : kEntries) {
    Make(3, 3, Grid::kNumeric);
    grid_->SetValueLimits(c.minimum, c.maximum, c.letters);
    // Without this, a refusal from an earlier entry would still be on record and the count of one
    // message below would fail.
    Ui().ClearRecord();
    const bool accepted = Enter(2, 1, c.typed);
    EXPECT_EQ(accepted, c.stored != nullptr) << c.typed;
    if (c.stored) {
      EXPECT_EQ(grid_->FindCell(2, 1)->m_strText, c.stored) << c.typed;
      // A successful commit also leaves the grid without a current cell, so a test that goes on
      // must click again.
      EXPECT_EQ(grid_->m_pCurrentCell, nullptr) << c.typed;
      EXPECT_TRUE(Ui().Messages().empty()) << c.typed;
    } else {
      // An assertion rather than an expectation, because the next lines index the first message.
      ASSERT_EQ(Ui().Messages().size(), 1u) << c.typed;
      EXPECT_EQ(Ui().Messages()[0].stringId, 42209) << c.typed;
      EXPECT_EQ(Ui().Messages()[0].text, c.message) << c.typed;
      // The entry stays open in the editor, and the cell keeps what it held.
      ASSERT_NE(grid_->m_pCurrentCell, nullptr) << c.typed;
      EXPECT_EQ(grid_->m_pCurrentCell->Editor()->text(), c.typed) << c.typed;
      EXPECT_EQ(grid_->FindCell(2, 1)->m_strText, "") << c.typed;
    }
  }
}

TEST_F(GridTest, ARefusedEntryKeepsTheEditorOpenWhenTheUserClicksElsewhere) {
  Make(3, 3, Grid::kNumeric);
  Click(1, 1);
  // No limits are set in this test, so the defaults must refuse 300 and accept 30.
  grid_->m_pCurrentCell->Editor()->setText("300");
  Click(3, 3);
  EXPECT_EQ(Current(), QPoint(1, 1));
  // The refused click must stop before its target is looked up for selection, or an empty cell
  // would be left behind at (3, 3).
  EXPECT_EQ(grid_->FindCell(3, 3), nullptr);
  EXPECT_TRUE(Ui().WasShown(42209));
  grid_->m_pCurrentCell->Editor()->setText("30");
  Click(3, 3);
  EXPECT_EQ(State(1, 1), "1:30");
  EXPECT_EQ(Current(), QPoint(3, 3));
}

TEST(GridCell, GetIntValueReadsLeadingBlanksASignAndDigitsOnly) {
  // The value -999 stands for text that is not a number, which covers empty text, a lone minus, a
  // plus sign, trailing characters and values outside int. The smallest int is written as a
  // subtraction because the literal 2147483648 does not fit in an int.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"", -999},
               {"   ", -999},
               {"-", -999},
               {" -12", -12},
               {"12a", -999},
               {"007", 7},
               {"+3", -999},
               {"1 ", -999},
               {"2147483647", 2147483647},
               {"2147483648", -999},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) {
    CVCell cell(nullptr, 1, 1, Grid::kNumeric);
    cell.m_strText = c.text;
    EXPECT_EQ(cell.GetIntValue(), c.value) << c.text;
  }
}

// ---------------------------------------------------------------- symbol cells

TEST_F(GridTest, ClicksStepEachDefaultTypeThroughItsSymbols) {
  // The first click both creates the cell and sets its first symbol. The last click of each row
  // brings back the default type with empty text; the cell itself stays, so the state is "3:" and
  // not "-".
  const struct {
    int type;
    std::vector<const char*> states;  // after each click
  } cases[] = {
      {Grid::kSquareOutline, {"3:SET", "2:SET", "3:"}},
      {Grid::kFilledSquare, {"2:SET", "2:"}},
      {Grid::kAlternative, {"7:SET", "8:SET", "7:"}},
      {Grid::kOpposing, {"4:SET", "5:SET", "6:SET", "4:"}},
  };
  for (const auto& c : cases) {
    Make(4, 4, c.type);
    for (const char* expected : c.states) {
      Click(1, 3);
      EXPECT_EQ(State(1, 3), expected) << "default type " << c.type;
    }
  }
}

TEST_F(GridTest, AnOpposingClickMirrorsUnlessTheMirrorAlreadyShowsAConflict) {
  Make(3, 3, Grid::kOpposing);
  // Click() takes the column first, so (2, 1) is column B in row A and its mirror (1, 2) is column
  // A in row B.
  grid_->SetDiagonalBlocked(true);
  Click(2, 1);  // (B, A) shows "o"
  Click(2, 1);  // "Co", and (A, B) as well
  EXPECT_EQ(State(2, 1), "5:SET");
  EXPECT_EQ(State(1, 2), "5:SET");

  Make(3, 3, Grid::kOpposing);
  // The third argument puts the symbol in as set, giving "6:SET" before any click. The second
  // click below would turn a weaker mirror into "5:SET", and must leave this one alone.
  grid_->FindOrAddCell(1, 2, true, Grid::kConflicting);  // (A, B) shows "C"
  Click(2, 1);
  Click(2, 1);
  EXPECT_EQ(State(2, 1), "5:SET");
  EXPECT_EQ(State(1, 2), "6:SET");
}

TEST_F(GridTest, SpaceStepsTheCurrentCellWithoutTheMirror) {
  Make(3, 3, Grid::kOpposing);
  Click(2, 1);
  EXPECT_EQ(State(2, 1), "4:SET");
  Key(Qt::Key_Space);
  EXPECT_EQ(State(2, 1), "5:SET");
  // The same step made by a click would have created the mirror cell with "5:SET".
  EXPECT_EQ(State(1, 2), "-");
  Key(Qt::Key_Space);
  EXPECT_EQ(State(2, 1), "6:SET");
  EXPECT_EQ(Current(), QPoint(2, 1));
}

TEST_F(GridTest, LetterKeysSetSymbolsOnlyInGridsOfTheirType) {
  Make(3, 3, Grid::kOpposing);
  Click(3, 1);
  // C goes from type 4 to 5 and then from 5 to 6, and only the first of these steps writes the
  // mirror. O goes straight back to type 4.
  Key(Qt::Key_C);  // "Co" with its mirror
  EXPECT_EQ(State(3, 1), "5:SET");
  EXPECT_EQ(State(1, 3), "5:SET");
  Key(Qt::Key_C);  // "C"; the mirror keeps its "Co"
  EXPECT_EQ(State(3, 1), "6:SET");
  EXPECT_EQ(State(1, 3), "5:SET");
  Key(Qt::Key_O);
  EXPECT_EQ(State(3, 1), "4:SET");
  Key(Qt::Key_E);  // not a letter of this grid
  EXPECT_EQ(State(3, 1), "4:SET");

  Make(3, 3, Grid::kAlternative);
  Click(2, 2);
  // The second click takes the cell to type 8, so that the A key has something to change. Shift
  // makes no difference to the letter.
  Click(2, 2);
  Key(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(State(2, 2), "7:SET");
  Key(Qt::Key_E);
  EXPECT_EQ(State(2, 2), "8:SET");
}

TEST_F(GridTest, SpaceAndLettersAreTypedIntoAnOpenEditor) {
  Make(3, 3, Grid::kNumeric);
  grid_->SetValueLimits(0, 256, "C");
  Click(1, 1);
  // Unlike Key(), this event carries the text "c", which is what a line edit inserts. The letter
  // stays lower case while it is being edited and becomes "C" on commit.
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
  QApplication::sendEvent(grid_->m_pCurrentCell->Editor(), &letter);
  EXPECT_EQ(grid_->m_pCurrentCell->Editor()->text(), "c");
  ASSERT_TRUE(grid_->m_pCurrentCell->CommitEdit());
  EXPECT_EQ(State(1, 1), "1:C");
}

// ---------------------------------------------------------------- selection and moves

TEST_F(GridTest, ABlockedDiagonalCellCannotBeSelected) {
  Make(3, 3, Grid::kSquareOutline);
  grid_->SetDiagonalBlocked(true);
  Click(2, 2);
  EXPECT_EQ(grid_->m_pCurrentCell, nullptr);
  // Not even an empty cell may be created by the refused click.
  EXPECT_EQ(State(2, 2), "-");
}

TEST_F(GridTest, MovesWrapAndSkipTheBlockedDiagonal) {
  // Points are (column, row). Sideways moves run through the grid in reading order and wrap
  // between the last and the first cell, while up and down stay in their column. A blocked cell is
  // stepped over in the same direction: left from (2, 1) meets (1, 1), wraps to (3, 3), which is
  // blocked too, and ends on (2, 3).
  const struct {
    bool blocked;
    QPoint from;
    int key;
    Qt::KeyboardModifiers modifiers;
    QPoint to;
  } cases[] = {
      {true, {1, 2}, Qt::Key_Right, Qt::NoModifier, {3, 2}},
      {true, {2, 3}, Qt::Key_Tab, Qt::NoModifier, {2, 1}},  // last cell of the last row
      {false, {3, 3}, Qt::Key_Tab, Qt::NoModifier, {1, 1}},
      {false, {3, 3}, Qt::Key_Return, Qt::NoModifier, {1, 1}},
      {false, {1, 2}, Qt::Key_Backtab, Qt::ShiftModifier, {3, 1}},
      {false, {1, 1}, Qt::Key_Left, Qt::NoModifier, {3, 3}},
      {true, {2, 1}, Qt::Key_Left, Qt::NoModifier, {2, 3}},  // (1, 1) is blocked; (3, 3) as well
      {true, {3, 2}, Qt::Key_Left, Qt::NoModifier, {1, 2}},
      {false, {2, 3}, Qt::Key_Down, Qt::NoModifier, {2, 1}},
      {true, {1, 3}, Qt::Key_Down, Qt::NoModifier, {1, 2}},  // past the last row; (1, 1) blocked
      {true, {3, 1}, Qt::Key_Down, Qt::NoModifier, {3, 2}},
      {true, {2, 1}, Qt::Key_Up, Qt::NoModifier, {2, 3}},
      {true, {3, 1}, Qt::Key_Up, Qt::NoModifier, {3, 2}},  // (3, 3) is blocked
  };
  for (const auto& c : cases) {
    Make(3, 3, Grid::kSquareOutline);
    grid_->SetDiagonalBlocked(c.blocked);
    Click(c.from.x(), c.from.y());
    ASSERT_EQ(Current(), c.from);
    // The click has already set a symbol here, so a move that also stepped or cleared the cell it
    // leaves would show.
    const QString before = State(c.from.x(), c.from.y());
    Key(c.key, c.modifiers);
    EXPECT_EQ(Current(), c.to) << "key " << c.key << " from " << c.from.x() << "," << c.from.y();
    // A move only selects: the target keeps its (new, empty) state.
    EXPECT_EQ(State(c.to.x(), c.to.y()), "3:") << "key " << c.key;
    EXPECT_EQ(State(c.from.x(), c.from.y()), before);
  }
}

TEST_F(GridTest, TabFromANumericCellStoresTheEntryAndOpensTheNextCell) {
  Make(3, 3, Grid::kNumeric);
  Click(1, 1);
  grid_->m_pCurrentCell->Editor()->setText("42");
  // The editor is open, so it receives this Tab; the grid has to store the entry before it moves.
  Key(Qt::Key_Tab);
  EXPECT_EQ(State(1, 1), "1:42");
  EXPECT_EQ(Current(), QPoint(2, 1));
  // Arriving by key opens the editor just as a click does, so entries can be typed one after
  // another.
  ASSERT_NE(grid_->m_pCurrentCell->Editor(), nullptr);

  grid_->m_pCurrentCell->Editor()->setText("999");  // refused: the move does not happen
  Key(Qt::Key_Tab);
  EXPECT_EQ(Current(), QPoint(2, 1));
  EXPECT_TRUE(Ui().WasShown(42209));
}

TEST_F(GridTest, AnEmptiedDiagonalCellIsRemovedWhenLeft) {
  Make(3, 3, Grid::kNumeric);
  // The diagonal is not blocked here, so (2, 2) can take an entry at first.
  ASSERT_TRUE(Enter(2, 2, "5"));
  Click(2, 2);
  grid_->m_pCurrentCell->Editor()->setText("");
  // Clicking elsewhere commits the empty text, and that removes the diagonal cell altogether.
  Click(1, 1);
  EXPECT_EQ(State(2, 2), "-");
  EXPECT_EQ(Current(), QPoint(1, 1));
}

// ---------------------------------------------------------------- headers, sizing and scrolling

TEST_F(GridTest, HeaderLabelsFollowTheirStyles) {
  // 32 columns reach past Z: index 26 starts again at A with a 2 added, and index 31 is five
  // further on, F2.
  Make(32, 3, Grid::kSquareOutline, Grid::kPhaseLetters, Grid::kNumbersFromZero);
  EXPECT_EQ(grid_->ColumnLabel(0), "A");
  EXPECT_EQ(grid_->ColumnLabel(25), "Z");
  EXPECT_EQ(grid_->ColumnLabel(26), "A2");
  EXPECT_EQ(grid_->ColumnLabel(31), "F2");
  EXPECT_EQ(grid_->RowLabel(0), "0");
  EXPECT_EQ(grid_->RowLabel(2), "2");

  parent_ = std::make_unique<QWidget>();
  GRID_INIT init;
  init.parent = parent_.get();
  init.right = 800;
  init.bottom = 600;
  init.columns = 2;
  init.rows = 2;
  init.defaultType = Grid::kFilledSquare;
  init.rowHeaderStyle = Grid::kRowLabels;
  init.rowLabels = {"A long label for the first row", ""};
  // Being a local, this grid is destroyed before parent_, so the window never tries to delete it.
  Grid labelled(init);
  EXPECT_EQ(labelled.RowLabel(0), "A long label for the first row");
  // An empty row label is shown as "Unused", so an unnamed row still has a heading.
  EXPECT_EQ(labelled.RowLabel(1), "Unused");
  EXPECT_EQ(labelled.ColumnLabel(0), "");
  // The header width is counted in cells, not pixels; a long label makes the header take several
  // whole cells.
  EXPECT_GT(labelled.m_nHeaderWidth, 1);
  EXPECT_GE(labelled.m_nHeaderWidth * labelled.m_nCellWidth,
            QFontMetrics(labelled.font()).horizontalAdvance("A long label for the first row"));
}

TEST_F(GridTest, AGridThatFitsShrinksToItsContentWithoutScrollBars) {
  Make(4, 3, Grid::kSquareOutline);
  // Cells are 22 pixels square. Four columns and the header column make five cells, plus one pixel
  // for the closing line: 111 wide, and likewise 89 high for three rows.
  EXPECT_EQ(grid_->m_rcContent, QRect(0, 0, 22 * 5 + 1, 22 * 4 + 1));
  EXPECT_EQ(grid_->geometry(), QRect(25, 80, 22 * 5 + 1, 22 * 4 + 1));
  for (QScrollBar* bar : grid_->findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisibleTo(grid_));
}

TEST_F(GridTest, MovingPastTheVisibleCellsScrollsByWholeCellsAndKeepsTheHeaders) {
  Make(32, 32, Grid::kSquareOutline, Grid::kPhaseLetters, Grid::kNumbersFromZero, QRect(25, 80, 200, 150));
  int shownBars = 0;
  // isVisibleTo() asks whether the bar would show if the grid did; isVisible() would be false for
  // every bar, because the window is never shown.
  for (QScrollBar* bar : grid_->findChildren<QScrollBar*>()) shownBars += bar->isVisibleTo(grid_);
  EXPECT_EQ(shownBars, 2);
  Click(1, 1);
  // Fifteen steps from column 1 reach column 16, well past what fits in 200 pixels, so the grid
  // has to scroll to keep the current cell in view.
  for (int i = 0; i < 15; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(Current(), QPoint(16, 1));
  EXPECT_GT(grid_->m_nHScrollPos, 0);
  EXPECT_EQ(grid_->m_nHScrollPos % grid_->m_nCellWidth, 0);
  for (int i = 0; i < 16; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(Current(), QPoint(32, 1));
  const QRect shown = grid_->CellWindowRect(32, 1);
  EXPECT_LE(shown.x() + shown.width(), grid_->m_rcClient.width());
  // The cell must also clear the header column, which stays in place and would cover it.
  EXPECT_GE(shown.x(), grid_->m_nCellWidth);

  // Drawn on screen, the header row and column stay at the window's edges.
  QImage picture(grid_->m_rcContent.size(), QImage::Format_RGB32);
  QPainter painter(&picture);
  // The second argument asks for the cells' contents, the third for the printed look; here it is
  // the screen look.
  grid_->DrawGrid(&painter, true, false);
  painter.end();
  EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));                             // the corner
  EXPECT_EQ(picture.pixelColor(grid_->m_nCellWidth + 3, 3), QColor(Qt::white));       // a column header
  EXPECT_EQ(picture.pixelColor(3, grid_->m_nCellHeight * 3 + 3), QColor(Qt::white));  // a row header
  EXPECT_EQ(picture.pixelColor(grid_->m_nCellWidth * 2 + 3, grid_->m_nCellHeight * 2 + 3),
            QColor(192, 192, 192));  // an empty data cell
}

TEST_F(GridTest, ThumbPositionsRoundToWholeCellsAwayFromTheEnds) {
  Make(32, 32, Grid::kSquareOutline, Grid::kPhaseLetters, Grid::kPhaseLetters, QRect(25, 80, 200, 150));
  // The furthest scroll position: the content width less what the window shows of it.
  const int limit = grid_->m_rcContent.width() - grid_->m_nVisibleWidth;
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderMove, 50);
  // 50 lies between two and three cells of 22 pixels and settles on two, 44.
  EXPECT_EQ(grid_->m_nHScrollPos, 44);
  EXPECT_EQ(grid_->m_nHScrollRem, 0);
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderMove, limit - 5);
  // Close to the end the position is kept as given, and the part of a cell left over goes into the
  // remainder; rounding here would keep the thumb from reaching the end.
  EXPECT_EQ(grid_->m_nHScrollPos, limit - 5);
  EXPECT_EQ(grid_->m_nHScrollRem, (limit - 5) % 22);
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderPageStepSub, 0);
  // A page step back moves by one cell of 22 pixels and does not realign the position.
  EXPECT_EQ(grid_->m_nHScrollPos, limit - 5 - 22);
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderToMaximum, 0);
  EXPECT_EQ(grid_->m_nHScrollPos, limit);
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd, 0);
  // Already at the end, a further step changes nothing.
  EXPECT_EQ(grid_->m_nHScrollPos, limit);
  // A click still reaches the cell under the pointer with the content part scrolled.
  const QPoint cell(28, 3);
  grid_->OnLButtonUp(grid_->CellWindowRect(cell.x(), cell.y()).center(), false);
  EXPECT_EQ(Current(), cell);
}

TEST_F(GridTest, AnOpenEditorMovesWithTheContentAndHidesUnderTheHeaders) {
  Make(32, 32, Grid::kNumeric, Grid::kPhaseLetters, Grid::kPhaseLetters, QRect(25, 80, 200, 150));
  Click(3, 1);
  QLineEdit* editor = grid_->m_pCurrentCell->Editor();
  ASSERT_NE(editor, nullptr);
  const QRect opened = editor->geometry();
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd, 0);
  // One step moves the content by one cell, and the editor, a separate widget, has to be moved
  // along with it.
  EXPECT_EQ(editor->geometry(), opened.translated(-grid_->m_nCellWidth, 0));
  EXPECT_FALSE(editor->isHidden());
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd, 0);
  // Column 3 starts at x = 66. Three steps take it to 44, 22 and then 0, where the header column
  // lies.
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd, 0);  // under the row headers
  EXPECT_TRUE(editor->isHidden());
  grid_->OnScroll(Qt::Horizontal, QAbstractSlider::SliderToMinimum, 0);
  EXPECT_EQ(editor->geometry(), opened);
  // The edit has survived being hidden, so the same editor can go on to take the 7 below.
  EXPECT_FALSE(editor->isHidden());
  editor->setText("7");
  Key(Qt::Key_Down);
  EXPECT_EQ(State(3, 1), "1:7");
}

TEST_F(GridTest, HeaderClicksToggleAHighlightOfTheWindowColumnOrRow) {
  Make(3, 3, Grid::kSquareOutline);
  // Two cells plus 5 pixels is x = 49, inside the second data column since the header column takes
  // the first 22.
  const QPoint columnHeader(grid_->m_nCellWidth * 2 + 5, 5);
  grid_->OnLButtonUp(columnHeader, false);
  EXPECT_EQ(grid_->m_nHighlightCol, 2);
  grid_->OnLButtonUp(columnHeader, false);
  // Zero means no highlight, which works because highlighted columns and rows count from 1.
  EXPECT_EQ(grid_->m_nHighlightCol, 0);
  grid_->OnLButtonUp(QPoint(5, grid_->m_nCellHeight * 3 + 5), false);
  EXPECT_EQ(grid_->m_nHighlightRow, 3);
  EXPECT_EQ(grid_->m_pCurrentCell, nullptr);
}

TEST_F(GridTest, AGridWithoutRowsShowsItsHeaderRowAndOnlyHighlightsColumns) {
  Make(4, 0, Grid::kSquareOutline);
  // One header row of 22 pixels plus the closing line.
  EXPECT_EQ(grid_->m_rcContent.height(), 23);
  grid_->OnLButtonUp(QPoint(grid_->m_nCellWidth + 5, 5), false);
  EXPECT_EQ(grid_->m_nHighlightCol, 1);
  // With no cell to land on, the search for the next one must end and select nothing.
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid_->m_pCurrentCell, nullptr);
}

TEST_F(GridTest, GroupPairsAreMarkedBothWaysAndCanBeSet) {
  Make(4, 4, Grid::kOpposing);
  grid_->SetDiagonalBlocked(true);
  // One entry for each phase, non-zero for members: phases 1, 3 and 4 here. Every two members give
  // a pair in both orders, six cells in all.
  grid_->m_groupMask = {1, 0, 1, 1};
  grid_->MarkGroupPairs(0);
  for (const QPoint& p :
       {QPoint(1, 3), QPoint(3, 1), QPoint(1, 4), QPoint(4, 1), QPoint(3, 4), QPoint(4, 3)}) {
    ASSERT_NE(grid_->FindCell(p.x(), p.y()), nullptr);
    EXPECT_TRUE(grid_->FindCell(p.x(), p.y())->m_bMarked);
    // With 0 the pairs are only marked; the cells are created but hold no symbol.
    EXPECT_EQ(State(p.x(), p.y()), "4:");
  }
  EXPECT_EQ(State(1, 1), "-");
  EXPECT_EQ(State(2, 1), "-");
  grid_->m_groupMask = {0, 1, 1, 0};
  grid_->MarkGroupPairs(Grid::kConflicting);
  // A new marking first clears the marks of the former group, though its cells remain.
  EXPECT_FALSE(grid_->FindCell(1, 3)->m_bMarked);
  EXPECT_EQ(State(2, 3), "6:SET");
  EXPECT_EQ(State(3, 2), "6:SET");
}

// ---------------------------------------------------------------- drawing and printing

QImage Print(Grid& grid, bool drawCells) {
  QImage page(grid.m_rcContent.size() + QSize(80, 80), QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the checks below count white ones.
  page.fill(Qt::white);
  QPainter painter(&page);
  // Tests that look up a cell on the page must add this same offset of (60, 40) to its rectangle.
  painter.translate(60, 40);  // room for the titles
  grid.DrawGrid(&painter, drawCells, true);
  return page;
}

// Only exact matches count, so blended pixels at the edges of letters are counted neither as ink
// nor as paper.
int CountColour(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

TEST_F(GridTest, APrintedGridIsOnWhitePaperWithItsSymbolsTitlesAndNoHatch) {
  Make(3, 2, Grid::kSquareOutline);
  grid_->SetAxisTitles("Phases", "In Stages");
  grid_->FindOrAddCell(2, 1, true, Grid::kFilledSquare);
  // Disabled on purpose: on screen this grid would be hatched, and the white cells below prove
  // that the printed one is not.
  grid_->setEnabled(false);

  const QImage withCells = Print(*grid_, true);
  const QPoint filled = grid_->CellContentRect(2, 1).center() + QPoint(60, 40);
  EXPECT_EQ(withCells.pixelColor(filled), QColor(255, 0, 0));
  const QPoint empty = grid_->CellContentRect(3, 2).center() + QPoint(60, 40);
  EXPECT_EQ(withCells.pixelColor(empty), QColor(Qt::white));
  grid_->FindOrAddCell(1, 2, false, 0);  // an empty cell is white on paper too
  const QImage emptyCell = Print(*grid_, true).copy(grid_->CellContentRect(1, 2).translated(60, 40));
  EXPECT_EQ(CountColour(emptyCell, Qt::white), emptyCell.width() * emptyCell.height());
  // The titles: ink above the grid and left of it.
  const QImage above = withCells.copy(60, 40 - CVGridContainer::kTitleGap, grid_->m_rcContent.width(), 15);
  const QImage left = withCells.copy(60 - CVGridContainer::kTitleGap, 40, 15, grid_->m_rcContent.height());
  // Some white shows that the strip lies on the paper; less than all white shows that a title was
  // drawn in it.
  EXPECT_GT(CountColour(above, Qt::white), 0);
  EXPECT_LT(CountColour(above, Qt::white), above.width() * above.height());
  EXPECT_LT(CountColour(left, Qt::white), left.width() * left.height());

  // Without cell contents the filled square must vanish, and with it the only red on the page.
  EXPECT_EQ(CountColour(Print(*grid_, false), QColor(255, 0, 0)), 0);
}

TEST_F(GridTest, ADisabledGridIsHatchedOnScreenAndIgnoresClicks) {
  Make(3, 3, Grid::kSquareOutline);
  grid_->setEnabled(false);
  QImage picture(grid_->m_rcContent.size(), QImage::Format_RGB32);
  QPainter painter(&picture);
  grid_->DrawGrid(&painter, true, false);
  painter.end();
  const QImage cell = picture.copy(grid_->CellContentRect(2, 2));
  // Black hatch lines with the grey of an empty cell still showing between them.
  EXPECT_GT(CountColour(cell, Qt::black), 0);
  EXPECT_GT(CountColour(cell, QColor(192, 192, 192)), 0);

  // Cell rectangles are relative to the client area, while a mouse event takes widget coordinates,
  // so the origin is added.
  const QPointF inCell = grid_->CellWindowRect(2, 2).center() + grid_->ClientOrigin();
  QMouseEvent release(QEvent::MouseButtonRelease, inCell, grid_->mapToGlobal(inCell), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  // Sent as a real event, since calling OnLButtonUp() directly would pass by Qt's own dropping of
  // input to disabled widgets.
  QApplication::sendEvent(grid_, &release);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(grid_, &tab);
  EXPECT_EQ(grid_->FindCell(2, 2), nullptr);
  EXPECT_EQ(grid_->m_pCurrentCell, nullptr);

  grid_->setEnabled(true);
  // The very same event now sets the cell, which proves that it was aimed correctly and that only
  // the disabled state had stopped it.
  QApplication::sendEvent(grid_, &release);
  EXPECT_EQ(State(2, 2), "3:SET");
}

TEST(GridPrintScale, TheGridFillsTheAreaUpToTwelveTenths) {
  const QRect content(0, 0, 100, 50);
  const struct {
    QRect area;
    QPoint gridTopLeft;
    // In tenths, taken from the tighter direction after the grid's offset is subtracted. A width
    // of 130 leaves 100 for 100 pixels of content, giving 10; a height of 120 leaves 35 for 50,
    // giving 7.
    int scale;
  } cases[] = {
      {QRect(0, 0, 2000, 2000), QPoint(30, 85), 12},
      {QRect(0, 0, 130, 2000), QPoint(30, 85), 10},
      {QRect(0, 0, 2000, 120), QPoint(30, 85), 7},
      {QRect(0, 0, 20, 20), QPoint(30, 85), 1},  // no room: never mirrored or empty
  };
  for (const auto& c : cases)
    EXPECT_EQ(GridFormTemplate::PrintScale(c.area, c.gridTopLeft, content), c.scale);
}

}  // namespace
