/*
 * Shows and edits a sparse matrix of cells with row and column headers, on screen and on a
 * printout. Each data row owns a list of its cells, and FindOrAddCell makes a cell the first time
 * it is needed. Clicks and key moves meet in OnLButtonUp, which commits the current cell, finds
 * the target with HitTest and activates it: a numeric cell opens its editor, a symbol cell may
 * step to its next symbol. Hit testing, drawing and editor placement share the scroll positions,
 * which SetScrollPos and Resize keep within the content.
 */
#include "forms/controls/GridContainer.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "forms/controls/FontChoice.h"
#include "forms/framework/ControlId.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// " or the letter(s): %c"
constexpr int kInvalidEntryLetters = 42210;
constexpr int kUnusedLabel = 42422;  // "Unused": a row of style 3 without a label
constexpr int kSymbolCellSize = 22;
constexpr int kBorder = 1;

const QColor kScreenBackground(192, 192, 192);
const QColor kPaper(255, 255, 255);
const QColor kMarked(102, 255, 204);
const QColor kSymbolRed(255, 0, 0);

// The text a symbol cell of a type shows when it is set; empty for the drawn squares.
QString SymbolText(int type) {
  switch (type) {
    case CVGridContainer::kOpposing: return QStringLiteral("o");
    case CVGridContainer::kConflictingOpposing: return QStringLiteral("Co");
    case CVGridContainer::kConflicting: return QStringLiteral("C");
    case CVGridContainer::kAlternative: return QStringLiteral("a");
    case CVGridContainer::kEnforced: return QStringLiteral("E");
    default: return {};
  }
}

// A range test, so the symbol types have to keep consecutive values from kFilledSquare to
// kEnforced; the space key ignores a type outside that run.
bool IsSymbolType(int type) {
  return type >= CVGridContainer::kFilledSquare && type <= CVGridContainer::kEnforced;
}

// "A" to "Z", then "A2" to "F2".
QString PhaseLetters(int index) {
  // Index 25 gives "Z", 26 gives "A2" and 31 gives "F2". From 52 on the labels would repeat.
  QString text(QChar('A' + index % 26));
  if (index >= 26) text += QLatin1Char('2');
  return text;
}

}  // namespace

// ---------------------------------------------------------------- construction

CVGridContainer::CVGridContainer(const GRID_INIT& init) : QWidget(init.parent), m_pParent(init.parent) {
  setWindowTitle(QStringLiteral("GridContainer"));
  ControlId::Set(this, kControlId);
  setFocusPolicy(Qt::StrongFocus);
  m_nDefaultType = init.defaultType;
  m_nColHeaderStyle = init.colHeaderStyle;
  m_nRowHeaderStyle = init.rowHeaderStyle;
  if (m_nRowHeaderStyle == kRowLabels) m_rowLabels = init.rowLabels;

  MakeFonts();
  SizeCells(init);
  // SizeCells has to run first, as it sets m_nRows and m_rcContent. Cells count their rows from 1,
  // so data row n uses list n - 1.
  m_pRowLists.resize(static_cast<std::size_t>(m_nRows));
  m_bitmap = QPixmap(m_rcContent.size());

  m_vBar = new QScrollBar(Qt::Vertical, this);
  m_hBar = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {m_vBar, m_hBar}) {
    bar->hide();
    // Without focus of their own the bars leave the keys with the grid or the open cell editor.
    bar->setFocusPolicy(Qt::NoFocus);
    // actionTriggered comes when the slider position has moved but the value has not followed yet,
    // so OnScroll can still put a position of its own in place.
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int action) { OnScroll(bar->orientation(), action, bar->sliderPosition()); });
  }
  // The axis titles lie outside this widget, on the parent, so eventFilter waits for the parent's
  // paint events to draw them there.
  if (m_pParent) m_pParent->installEventFilter(this);
  show();
  Resize(init.left, init.top, init.right, init.bottom);
}

CVGridContainer::~CVGridContainer() {
  // The cells go here, while the grid's other members still exist: destroying a cell closes its
  // editor, which may hand the focus back to the grid. The current pointer is cleared first so
  // that nothing run from there follows it to a dying cell.
  m_pCurrentCell = nullptr;
  m_pRowLists.clear();
}

void CVGridContainer::MakeFonts() {
  if (!m_pParent) {
    ShowDeveloperText(QStringLiteral("Grid Error: Could not read dialog font"));
    return;
  }
  // Sized in pixels, so that a printout's scaling carries the text with the lines.
  QFont font = m_pParent->font();
  font.setFamily(FontChoice::SansFamily());
  // QFontInfo gives the pixel size in use even when the parent's font was set in points, where
  // QFont::pixelSize() is -1.
  font.setPixelSize(QFontInfo(m_pParent->font()).pixelSize());
  m_colTitleFont = font;
  m_rowTitleFont = font;
}

int CVGridContainer::TextWidth(const QString& text) const {
  return QFontMetrics(font()).horizontalAdvance(text);
}

void CVGridContainer::SizeCells(const GRID_INIT& init) {
  if (m_nDefaultType == kNumeric) {
    const QFontMetrics metrics(font());
    m_nCellWidth = metrics.horizontalAdvance(QStringLiteral("999")) + 5;
    m_nCellHeight = metrics.height() + 2;
  } else {
    m_nCellWidth = kSymbolCellSize;
    m_nCellHeight = kSymbolCellSize;
  }
  m_nHeaderWidth = 1;
  if (m_nRowHeaderStyle == kRowLabels) {
    int widest = TextWidth(LoadText(kUnusedLabel));
    for (const QString& label : m_rowLabels) widest = std::max(widest, TextWidth(label));
    // The header is a whole number of cell widths, rounded up, so that grid lines, drawing and hit
    // testing can count it in columns. A widest label of 50 pixels with cells of 22 gives (50 +
    // 21) / 22 = 3 columns.
    m_nHeaderWidth = std::max(1, (widest + m_nCellWidth - 1) / m_nCellWidth);
  }
  const int columns = std::clamp(init.columns, 0, kMaxDataCells);
  const int rows = std::clamp(init.rows, 0, kMaxDataCells);
  m_nCols = columns + m_nHeaderWidth;
  m_nRows = rows + 1;
  // The extra pixel holds the closing grid line: four columns of 22 pixels have lines at 0, 22,
  // 44, 66 and 88, so the content is 89 wide.
  m_rcContent = QRect(0, 0, m_nCellWidth * m_nCols + 1, m_nCellHeight * m_nRows + 1);
}

// ---------------------------------------------------------------- cells

CVCell* CVGridContainer::FindCell(int col, int row) const {
  // The row is checked because it indexes the lists; a column outside the grid just finds no cell.
  if (row < 1 || row > DataRows()) return nullptr;
  for (const auto& cell : m_pRowLists[static_cast<std::size_t>(row - 1)])
    if (cell->m_nCol == col) return cell.get();
  return nullptr;
}

// An existing cell comes back unchanged: set and type apply to a new cell only, and type 0 stands
// for the grid's default. Null means a position outside the data area, which callers use to skip
// the mirror cell in a grid that is not square.
CVCell* CVGridContainer::FindOrAddCell(int col, int row, bool set, int type) {
  if (col < 1 || col > DataColumns() || row < 1 || row > DataRows()) return nullptr;
  if (CVCell* existing = FindCell(col, row)) return existing;
  auto cell = std::make_unique<CVCell>(this, col, row, type == 0 ? m_nDefaultType : type);
  if (set) cell->m_strText = CVCell::kSet;
  // The plain pointer stays good as the list grows, since the list moves the owning pointers and
  // not the cells.
  CVCell* made = cell.get();
  m_pRowLists[static_cast<std::size_t>(row - 1)].push_back(std::move(cell));
  return made;
}

// Destroys the cells without committing: text still in an open editor is lost, and pointers got
// earlier from FindCell or FindOrAddCell are dead.
void CVGridContainer::ClearCells() {
  m_pCurrentCell = nullptr;
  for (auto& list : m_pRowLists) list.clear();
  update();
}

// The cell is destroyed here, so the caller's pointer is dead afterwards. It must not stay current
// either, because Move and PlaceEditor read the current cell.
void CVGridContainer::RemoveCell(CVCell* cell) {
  if (!cell || cell->m_nRow < 1 || cell->m_nRow > DataRows()) return;
  if (m_pCurrentCell == cell) m_pCurrentCell = nullptr;
  auto& list = m_pRowLists[static_cast<std::size_t>(cell->m_nRow - 1)];
  list.erase(std::remove_if(list.begin(), list.end(), [cell](const auto& c) { return c.get() == cell; }),
             list.end());
  update();
}

void CVGridContainer::SetDiagonalBlocked(bool blocked) {
  m_bDiagonalBlocked = blocked;
  update();
}

void CVGridContainer::SetAxisTitles(int colTitleId, int rowTitleId) {
  m_strColTitle = LoadText(colTitleId);
  m_strRowTitle = LoadText(rowTitleId);
  if (m_pParent) m_pParent->update();
}

// An empty argument keeps the title already set, so one title can be changed alone.
void CVGridContainer::SetAxisTitles(const QString& colTitle, const QString& rowTitle) {
  if (!colTitle.isEmpty()) m_strColTitle = colTitle;
  if (!rowTitle.isEmpty()) m_strRowTitle = rowTitle;
  if (m_pParent) m_pParent->update();
}

// The minimum is allowed and the maximum is not: limits 0 and 100 accept 0 to 99. Texts already in
// cells are not looked at here; CommitCells and RefusedCells test them against the new limits.
void CVGridContainer::SetValueLimits(int minimum, int maximum, const QString& letters) {
  m_nMinValue = minimum;
  m_nMaxValue = maximum;
  m_strLetters = letters;
}

bool CVGridContainer::AcceptsEntry(const QString& text) const {
  const QString entry = text.toUpper();
  int value = 0;
  // An empty text is accepted, which is how a cell is cleared. Letters match in either case, but
  // only as the whole entry: with "X" allowed, "x" passes and "X1" does not. value is compared
  // only after ParseNumber has filled it.
  return entry.isEmpty() || (entry.size() == 1 && m_strLetters.toUpper().contains(entry.at(0))) ||
         (CVCell::ParseNumber(entry, &value) && value >= m_nMinValue && value < m_nMaxValue);
}

bool CVGridContainer::RefusesCell(const CVCell& cell) const {
  // A blocked diagonal cell cannot be edited: whatever it shows is kept.
  if (m_bDiagonalBlocked && cell.m_nCol == cell.m_nRow) return false;
  return cell.m_nType == kNumeric && !AcceptsEntry(cell.m_strText);
}

// Tests the stored texts; what is being typed in an open editor counts only after CommitEdit has
// stored it. Cells count from 1 and the label functions from 0, hence the - 1.
std::vector<CVGridContainer::RefusedCell> CVGridContainer::RefusedCells() const {
  std::vector<RefusedCell> refused;
  for (const auto& row : m_pRowLists)
    for (const auto& cell : row) {
      if (!RefusesCell(*cell)) continue;
      refused.push_back({cell->m_nCol, cell->m_nRow, ColumnLabel(cell->m_nCol - 1),
                         RowLabel(cell->m_nRow - 1), cell->m_strText});
    }
  return refused;
}

QString CVGridContainer::InvalidEntryMessage() const {
  QString text = FormatText(LoadText(kInvalidEntryMessage), {m_nMinValue, m_nMaxValue - 1});
  for (int i = 0; i < m_strLetters.size(); ++i) {
    const QChar letter = m_strLetters.at(i);
    // With letters "XY" the first brings in the phrase, the second adds ", Y", and the full stop
    // closes the message.
    text += i == 0 ? FormatText(LoadText(kInvalidEntryLetters), {letter})
                   : FormatText(QStringLiteral(", %c"), {letter});
  }
  return text + QLatin1Char('.');
}

// Works in two passes. The open edit comes first, and if it is refused its editor stays as it is.
// Then the stored texts are tested, since a text may also have become invalid through new limits.
// The first refused cell is opened for correction and the rest wait for the next call.
bool CVGridContainer::CommitCells() {
  if (CVCell* current = m_pCurrentCell; current && !current->CommitEdit()) return false;
  for (auto& row : m_pRowLists)
    for (auto& cell : row) {
      if (!RefusesCell(*cell)) continue;
      // The cell is made current before KeepInView, because scrolling moves the editor of the
      // current cell along through PlaceEditor.
      m_pCurrentCell = cell.get();
      Activate(cell.get(), true);
      KeepInView(*cell);
      cell->ShowInvalidEntry();
      if (QLineEdit* editor = cell->Editor()) editor->setFocus();
      return false;
    }
  return true;
}

// Marks cells for the pairs of grouped phases, after taking away all earlier marks. With phases 0
// and 2 grouped and the diagonal open, cells (1,1), (1,3), (3,1) and (3,3) are marked, and made if
// they do not exist. Type 0 leaves symbols alone; another type also overwrites them.
void CVGridContainer::MarkGroupPairs(int type) {
  for (auto& list : m_pRowLists)
    for (auto& cell : list) cell->m_bMarked = false;
  const auto grouped = [this](int phase) {
    // A phase past the end of the mask counts as not grouped.
    return phase < static_cast<int>(m_groupMask.size()) && m_groupMask[static_cast<std::size_t>(phase)] != 0;
  };
  for (int i = 0; i < DataColumns(); ++i) {
    if (!grouped(i)) continue;
    for (int j = i; j < DataRows(); ++j) {
      if (!grouped(j) || (m_bDiagonalBlocked && i == j)) continue;
      // j never falls below i, so the second call supplies the cell across the diagonal; for i
      // equal to j both calls give the same cell.
      for (CVCell* cell : {FindOrAddCell(i + 1, j + 1, false, 0), FindOrAddCell(j + 1, i + 1, false, 0)}) {
        if (!cell) continue;  // the mirror of a pair lies outside a grid that is not square
        cell->m_bMarked = true;
        if (type != 0) {
          cell->m_strText = CVCell::kSet;
          cell->m_nType = type;
        }
      }
    }
  }
  update();
}

QString CVGridContainer::ColumnLabel(int index) const {
  switch (m_nColHeaderStyle) {
    case kPhaseLetters: return PhaseLetters(index);
    case kNumbersFromZero: return QString::number(index);
    default: return {};
  }
}

QString CVGridContainer::RowLabel(int index) const {
  switch (m_nRowHeaderStyle) {
    case kPhaseLetters: return PhaseLetters(index);
    case kNumbersFromZero: return QString::number(index);
    case kRowLabels: {
      // A row past the end of the labels is treated like one with an empty label. SizeCells
      // measures the substitute text too, so it fits the header.
      const QString label = index < m_rowLabels.size() ? m_rowLabels.at(index) : QString();
      return label.isEmpty() ? LoadText(kUnusedLabel) : label;
    }
    default: return {};
  }
}

QRect CVGridContainer::CellContentRect(int col, int row) const {
  // Content coordinates, before scrolling. With cells of 22 pixels and a header one cell wide,
  // cell (2,3) starts at the lines x 44 and y 66, and its content is 20 by 20 from (45, 67).
  const int x = (m_nHeaderWidth + col - 1) * m_nCellWidth;
  const int y = row * m_nCellHeight;
  return QRect(x + 1, y + 1, m_nCellWidth - 2, m_nCellHeight - 2);
}

// Relative to the area inside the border: a widget position, such as the editor's, also needs
// ClientOrigin added.
QRect CVGridContainer::CellWindowRect(int col, int row) const {
  return CellContentRect(col, row).translated(-m_nHScrollPos, -m_nVScrollPos);
}

QPoint CVGridContainer::ClientOrigin() const { return QPoint(kBorder, kBorder); }

// ---------------------------------------------------------------- mouse and activation

CVCell* CVGridContainer::HitTest(const QPoint& point) {
  if (point.x() < 0 || point.y() < 0) return nullptr;  // the border
  // c and r first count what is in view; the whole cells scrolled away are added below for the
  // data area. With cells of 22, a header of 1 and a scroll of 30 (remainder 8), x 40 gives (40 +
  // 8) / 22 = 2, then 2 + 30 / 22 = 3, the column at content x 70.
  int c = (point.x() + m_nHScrollRem) / m_nCellWidth + 1 - m_nHeaderWidth;
  int r = (point.y() + m_nVScrollRem) / m_nCellHeight;
  if (point.x() >= m_nHeaderWidth * m_nCellWidth && point.y() >= m_nCellHeight) {
    c += m_nHScrollPos / m_nCellWidth;
    r += m_nVScrollPos / m_nCellHeight;
    if (m_bDiagonalBlocked && c == r) return nullptr;
    // A click on an empty place makes the cell; beyond the last column or row the result is null.
    return FindOrAddCell(c, r, false, 0);
  }
  if (point.y() < m_nCellHeight && c > 0) {
    // A second click on the same header turns the highlight off, 0 meaning none. The number is
    // stored without the scrolled cells, and DrawHighlights adds them.
    m_nHighlightCol = m_nHighlightCol == c ? 0 : c;
    update();
  } else if (point.x() < m_nHeaderWidth * m_nCellWidth && r > 0) {
    m_nHighlightRow = m_nHighlightRow == r ? 0 : r;
    update();
  }
  return nullptr;
}

void CVGridContainer::OnLButtonUp(const QPoint& clientPoint, bool marker) {
  if (CVCell* current = m_pCurrentCell) {
    // A refused entry ends the click here, with the editor still open. After success CommitEdit
    // has cleared m_pCurrentCell, but the local pointer still serves the diagonal test.
    if (!current->CommitEdit()) return;
    // An emptied cell on the diagonal goes, so that the diagonal holds only what was entered.
    if (current->m_nCol == current->m_nRow && current->m_strText.isEmpty()) RemoveCell(current);
    m_pCurrentCell = nullptr;
  }
  // HitTest has to follow the commit: a click on the diagonal cell just removed must get a new
  // cell and not a dead pointer.
  CVCell* target = HitTest(clientPoint);
  if (!target) {
    update();
    return;
  }
  // Set before the calls below, since KeepInView may scroll and PlaceEditor then looks for the
  // editor of the current cell.
  m_pCurrentCell = target;
  Activate(target, marker);
  KeepInView(*target);
}

void CVGridContainer::Activate(CVCell* cell, bool marker) {
  if (cell->m_nType == kNumeric) {
    cell->OpenEditor(CellWindowRect(cell->m_nCol, cell->m_nRow));
    return;
  }
  // marker means that the cell is only made current, as by a key move; a mouse click also steps
  // its symbol.
  if (!marker) StepSymbol(cell, true);
  update();
  setFocus();
}

// Each step goes one symbol on and then back to empty: "o", "Co", "C", empty; "a", "E", empty;
// outline, filled, empty. An empty cell is set with the type it has. mirror carries only the steps
// to "Co" and "C" across the diagonal; clearing leaves the other cell as it is.
void CVGridContainer::StepSymbol(CVCell* cell, bool mirror) {
  if (!cell->IsSet()) {
    cell->m_strText = CVCell::kSet;
    return;
  }
  switch (cell->m_nType) {
    case kFilledSquare:
    case kConflicting:
    case kEnforced:
      cell->m_strText.clear();
      // Back to the default type, so that the next step starts the cycle again at its first
      // symbol.
      cell->m_nType = m_nDefaultType;
      break;
    case kSquareOutline: cell->m_nType = kFilledSquare; break;
    case kOpposing: SetSymbol(cell, kConflictingOpposing, mirror); break;
    case kConflictingOpposing: SetSymbol(cell, kConflicting, mirror); break;
    case kAlternative: cell->m_nType = kEnforced; break;
    default: break;
  }
}

void CVGridContainer::SetSymbol(CVCell* cell, int type, bool mirror) {
  cell->m_strText = CVCell::kSet;
  cell->m_nType = type;
  if (mirror) ApplyMirror(*cell);
}

void CVGridContainer::ApplyMirror(const CVCell& cell) {
  CVCell* mirror = FindOrAddCell(cell.m_nRow, cell.m_nCol, false, cell.m_nType);
  if (!mirror) return;  // outside a grid that is not square
  mirror->m_strText = CVCell::kSet;
  // A mirror that is already "Co" or "C" keeps its type. When (2,5) becomes "Co", an empty or "o"
  // cell at (5,2) becomes "Co" as well; when (2,5) goes on to "C", (5,2) stays "Co".
  if (mirror->m_nType != kConflictingOpposing && mirror->m_nType != kConflicting)
    mirror->m_nType = cell.m_nType;
}

void CVGridContainer::KeepInView(const CVCell& cell) {
  // Scrolls at most one cell each way, enough for a partly covered cell under a click; Move does
  // its own scrolling in loops beforehand.
  const QRect rect = CellWindowRect(cell.m_nCol, cell.m_nRow);
  if (rect.x() + rect.width() > m_rcClient.width())
    ScrollBy(Qt::Horizontal, m_nCellWidth);
  else if (rect.x() < m_nHeaderWidth * m_nCellWidth)
    ScrollBy(Qt::Horizontal, -m_nCellWidth);
  if (rect.y() + rect.height() > m_rcClient.height())
    ScrollBy(Qt::Vertical, m_nCellHeight);
  else if (rect.y() < m_nCellHeight)
    ScrollBy(Qt::Vertical, -m_nCellHeight);
}

// ---------------------------------------------------------------- keys and moves

bool CVGridContainer::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  CVCell* current = m_pCurrentCell;
  // True means the key is used up. The cell editor asks here first and types only what comes back
  // false, so arrows move between cells, not within the text, while digits reach the editor.
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: Move(shift ? Direction::Left : Direction::Right); return true;
    case Qt::Key_Backtab: Move(Direction::Left); return true;
    case Qt::Key_Left: Move(Direction::Left); return true;
    case Qt::Key_Right: Move(Direction::Right); return true;
    case Qt::Key_Up: Move(Direction::Up); return true;
    case Qt::Key_Down: Move(Direction::Down); return true;
    case Qt::Key_Space:
      if (!current || !IsSymbolType(current->m_nType)) return false;
      StepSymbol(current, false);
      break;
    case Qt::Key_O:
    case Qt::Key_C:
      if (!current || m_nDefaultType != kOpposing) return false;
      // C alternates between "Co" and "C" and mirrors the result: on an empty cell the first press
      // gives "Co", the second "C", the third "Co". O changes this cell alone.
      if (key == Qt::Key_O)
        SetSymbol(current, kOpposing, false);
      else
        SetSymbol(current, current->m_nType == kConflictingOpposing ? kConflicting : kConflictingOpposing,
                  true);
      break;
    case Qt::Key_A:
    case Qt::Key_E:
      if (!current || m_nDefaultType != kAlternative) return false;
      SetSymbol(current, key == Qt::Key_A ? kAlternative : kEnforced, false);
      break;
    default: return false;
  }
  update();
  setFocus();
  return true;
}

// Left and Right run through the rows like text, Up and Down stay in their column. With 3 columns
// and 2 rows, Right from (3,2) gives (1,1) and Down from (2,2) gives (2,1).
CVGridContainer::Position CVGridContainer::Step(Position at, Direction direction) const {
  const int cols = DataColumns();
  const int rows = DataRows();
  switch (direction) {
    case Direction::Right:
      if (++at.col > cols) {
        at.col = 1;
        if (++at.row > rows) at.row = 1;
      }
      break;
    case Direction::Left:
      if (--at.col < 1) {
        at.col = cols;
        if (--at.row < 1) at.row = rows;
      }
      break;
    case Direction::Down:
      if (++at.row > rows) at.row = 1;
      break;
    case Direction::Up:
      if (--at.row < 1) at.row = rows;
      break;
  }
  return at;
}

bool CVGridContainer::IsBlocked(const Position& at) const { return m_bDiagonalBlocked && at.col == at.row; }

void CVGridContainer::Move(Direction direction) {
  if (DataColumns() == 0 || DataRows() == 0) return;
  // Without a current cell a move starts at the first cell.
  Position target =
      m_pCurrentCell ? Step({m_pCurrentCell->m_nCol, m_pCurrentCell->m_nRow}, direction) : Position{1, 1};
  // Blocked diagonal cells are jumped over in the direction of the move: Right from (2,3) lands on
  // (4,3) if there is a fourth column. The count of tries ends the loop where each cell on the way
  // is blocked.
  for (int tries = DataColumns() * DataRows(); IsBlocked(target) && tries > 0; --tries)
    target = Step(target, direction);
  if (IsBlocked(target)) return;  // a one-cell grid whose one cell is blocked

  // Scroll by whole cells until the target is in view, so that the release lands on it.
  for (int guard = kMaxDataCells + 1; guard > 0; --guard) {
    // ScrollBy returns false once the position cannot change, which ends the loop at the limit.
    // The left and top checks run after the right and bottom ones, so they decide when a cell fits
    // badly.
    const QRect rect = CellWindowRect(target.col, target.row);
    if (rect.x() + rect.width() <= m_rcClient.width() || !ScrollBy(Qt::Horizontal, m_nCellWidth)) break;
  }
  for (int guard = kMaxDataCells + 1; guard > 0; --guard) {
    const QRect rect = CellWindowRect(target.col, target.row);
    if (rect.x() >= m_nHeaderWidth * m_nCellWidth || !ScrollBy(Qt::Horizontal, -m_nCellWidth)) break;
  }
  for (int guard = kMaxDataCells + 1; guard > 0; --guard) {
    const QRect rect = CellWindowRect(target.col, target.row);
    if (rect.y() + rect.height() <= m_rcClient.height() || !ScrollBy(Qt::Vertical, m_nCellHeight)) break;
  }
  for (int guard = kMaxDataCells + 1; guard > 0; --guard) {
    const QRect rect = CellWindowRect(target.col, target.row);
    if (rect.y() >= m_nCellHeight || !ScrollBy(Qt::Vertical, -m_nCellHeight)) break;
  }
  // The move finishes as a click on the middle of the target, so commit, refusal and cell creation
  // follow one path; marker true keeps the symbol from stepping.
  OnLButtonUp(CellWindowRect(target.col, target.row).center(), true);
}

// ---------------------------------------------------------------- scrolling and layout

int CVGridContainer::ScrollStep(Qt::Orientation orientation) const {
  return orientation == Qt::Vertical ? m_nCellHeight : m_nCellWidth;
}

int CVGridContainer::ScrollLimit(Qt::Orientation orientation) const {
  const int limit = orientation == Qt::Vertical ? m_rcContent.height() - m_nVisibleHeight
                                                : m_rcContent.width() - m_nVisibleWidth;
  return std::max(0, limit);
}

void CVGridContainer::OnScroll(Qt::Orientation orientation, int action, int thumbPosition) {
  const int step = ScrollStep(orientation);
  const int limit = ScrollLimit(orientation);
  const int contentSize = orientation == Qt::Vertical ? m_rcContent.height() : m_rcContent.width();
  int position = orientation == Qt::Vertical ? m_nVScrollPos : m_nHScrollPos;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    // A page step moves by one cell, like a single step.
    case QAbstractSlider::SliderPageStepAdd: position += step; break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub: position -= step; break;
    // With steps of 22 and a limit of 100, a thumb at 50 gives 44, while one at 90 lies past 78
    // and is taken as it is.
    case QAbstractSlider::SliderMove:
      // Whole cells, except near either end, where the thumb's own position reaches the end.
      position = thumbPosition >= step && thumbPosition <= limit - step ? thumbPosition / step * step
                                                                        : thumbPosition;
      break;
    case QAbstractSlider::SliderToMinimum: position = 0; break;
    // The content size is beyond the limit on purpose of reaching the end: SetScrollPos clamps it.
    case QAbstractSlider::SliderToMaximum: position = contentSize; break;
    default: return;
  }
  SetScrollPos(orientation, position);
  QScrollBar* bar = orientation == Qt::Vertical ? m_vBar : m_hBar;
  // The action has already moved the slider, and SetScrollPos refreshes the bars only when the
  // position changed, so the position is written back here in either case, with the bar's signals
  // blocked.
  const QSignalBlocker blocker(bar);
  bar->setSliderPosition(orientation == Qt::Vertical ? m_nVScrollPos : m_nHScrollPos);
}

bool CVGridContainer::ScrollBy(Qt::Orientation orientation, int delta) {
  const int position = orientation == Qt::Vertical ? m_nVScrollPos : m_nHScrollPos;
  return SetScrollPos(orientation, position + delta);
}

bool CVGridContainer::SetScrollPos(Qt::Orientation orientation, int position) {
  position = std::clamp(position, 0, ScrollLimit(orientation));
  int& stored = orientation == Qt::Vertical ? m_nVScrollPos : m_nHScrollPos;
  if (position == stored) return false;
  stored = position;
  // HitTest works with these remainders, so they have to follow the positions at once; PlaceEditor
  // and the bars below also read the new position.
  m_nVScrollRem = m_nVScrollPos % m_nCellHeight;
  m_nHScrollRem = m_nHScrollPos % m_nCellWidth;
  PlaceEditor();
  UpdateScrollBars();
  update();
  return true;
}

void CVGridContainer::PlaceEditor() {
  if (!m_pCurrentCell || !m_pCurrentCell->Editor()) return;
  QLineEdit* editor = m_pCurrentCell->Editor();
  const QRect rect = CellWindowRect(m_pCurrentCell->m_nCol, m_pCurrentCell->m_nRow);
  editor->setGeometry(rect.translated(ClientOrigin()));
  // Under the headers the editor is hidden until it scrolls back.
  if (rect.x() < m_nCellWidth || rect.y() < m_nCellHeight) {
    // Hiding keeps the editor and the text typed so far; as a child widget it would otherwise
    // cover the painted headers.
    editor->hide();
  } else {
    editor->show();
    editor->setFocus();
  }
}

void CVGridContainer::UpdateScrollBars() {
  const struct {
    QScrollBar* bar;
    Qt::Orientation orientation;
    int visible;
    int position;
  } bars[] = {{m_vBar, Qt::Vertical, m_nVisibleHeight, m_nVScrollPos},
              {m_hBar, Qt::Horizontal, m_nVisibleWidth, m_nHScrollPos}};
  for (const auto& b : bars) {
    const QSignalBlocker blocker(b.bar);
    // The range comes before the value, because setValue clamps to the range in force.
    b.bar->setRange(0, ScrollLimit(b.orientation));
    b.bar->setPageStep(std::max(1, b.visible));
    b.bar->setSingleStep(ScrollStep(b.orientation));
    b.bar->setValue(b.position);
  }
}

void CVGridContainer::LayoutScrollBars() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QPoint origin = ClientOrigin();
  m_vBar->setGeometry(origin.x() + m_rcClient.width(), origin.y(), extent, m_rcClient.height());
  m_hBar->setGeometry(origin.x(), origin.y() + m_rcClient.height(), m_rcClient.width(), extent);
  m_vBar->setVisible(m_vBarShown);
  m_hBar->setVisible(m_hBarShown);
}

// Fits the grid into the given space but never larger than its content. A bar is added outside
// that space and does not cut into the client area, so one bar never makes the other necessary.
// For content of 89 by 89 in a space of 60 by 200 the grid is 60 by 89, with only the horizontal
// bar added below.
void CVGridContainer::Resize(int left, int top, int right, int bottom) {
  m_vBarShown = false;
  m_hBarShown = false;
  // Two borders are the least size, which keeps the client width and height from going negative.
  int width = std::max(2 * kBorder, std::min(right - left, m_rcContent.width()));
  int height = std::max(2 * kBorder, std::min(bottom - top, m_rcContent.height()));
  m_rcClient = QRect(0, 0, width - 2 * kBorder, height - 2 * kBorder);
  m_nVisibleHeight = m_rcClient.height() + 2 * kBorder;
  m_nVisibleWidth = m_rcClient.width() + 2 * kBorder;

  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (m_rcContent.height() > m_nVisibleHeight) {
    m_vBarShown = true;
    width += extent;
  } else {
    m_nVisibleHeight = m_rcContent.height();
    m_nVScrollPos = 0;
    m_nVScrollRem = 0;
  }
  if (m_rcContent.width() > m_nVisibleWidth) {
    m_hBarShown = true;
    height += extent;
  } else {
    m_nVisibleWidth = m_rcContent.width();
    m_nHScrollPos = 0;
    m_nHScrollRem = 0;
  }
  setGeometry(left, top, width, height);
  LayoutScrollBars();
  // The positions stay where they were, as far as the new size allows.
  m_nVScrollPos = std::min(m_nVScrollPos, ScrollLimit(Qt::Vertical));
  m_nHScrollPos = std::min(m_nHScrollPos, ScrollLimit(Qt::Horizontal));
  m_nVScrollRem = m_nVScrollPos % m_nCellHeight;
  m_nHScrollRem = m_nHScrollPos % m_nCellWidth;
  UpdateScrollBars();
  PlaceEditor();
  update();
  // The titles on the parent are placed around the grid and have to move with it.
  if (m_pParent) m_pParent->update();
}

// ---------------------------------------------------------------- drawing

void CVGridContainer::DrawGrid(QPainter* painter, bool drawCells, bool printing) {
  painter->save();
  if (printing) painter->setFont(m_colTitleFont);
  // From here on drawing uses content coordinates; what must stay in view adds the scroll
  // positions again.
  painter->translate(-m_nHScrollPos, -m_nVScrollPos);
  painter->setRenderHint(QPainter::Antialiasing, false);

  painter->fillRect(m_rcContent, printing ? kPaper : kScreenBackground);
  painter->setPen(QPen(Qt::black, 1));
  for (int x = 0; x < m_rcContent.width(); x += m_nCellWidth)
    painter->drawLine(x, 0, x, m_rcContent.height() - 1);
  for (int y = 0; y < m_rcContent.height(); y += m_nCellHeight)
    painter->drawLine(0, y, m_rcContent.width() - 1, y);
  // With a header one cell wide, square k is data cell (k,k). Square 0 is the corner, which
  // DrawHeaders paints over.
  if (m_bDiagonalBlocked)
    for (int k = 0;
         (k + 1) * m_nCellWidth <= m_rcContent.width() && (k + 1) * m_nCellHeight <= m_rcContent.height();
         ++k)
      painter->fillRect(k * m_nCellWidth, k * m_nCellHeight, m_nCellWidth, m_nCellHeight, Qt::black);

  if (drawCells)
    for (const auto& list : m_pRowLists)
      for (const auto& cell : list) DrawCell(painter, *cell, printing);

  // Drawn after the cells, which may have scrolled beneath the headers; the highlights then go
  // over both.
  DrawHeaders(painter);
  DrawHighlights(painter);
  if (printing) DrawTitles(painter, m_rcContent);
  if (!printing && !isEnabled()) painter->fillRect(m_rcContent, QBrush(Qt::black, Qt::FDiagPattern));
  painter->restore();
}

void CVGridContainer::DrawCell(QPainter* painter, const CVCell& cell, bool printing) const {
  QRect rect = CellContentRect(cell.m_nCol, cell.m_nRow);
  if (cell.m_nType == kNumeric) rect.adjust(1, 1, -1, -1);
  // The current cell is white even when marked, and a marked cell keeps its colour on paper.
  const QColor background = &cell == m_pCurrentCell ? kPaper
                            : cell.m_bMarked        ? kMarked
                            : printing              ? kPaper
                                                    : kScreenBackground;
  painter->fillRect(rect, background);

  const QRect box(rect.x() - 1, rect.y() - 1, m_nCellWidth, m_nCellHeight);  // between the grid lines
  if (cell.m_nType == kNumeric) {
    painter->setPen(Qt::black);
    painter->drawText(box, Qt::AlignCenter, cell.m_strText);
    return;
  }
  if (!cell.IsSet()) return;
  painter->save();
  if (cell.m_nType == kFilledSquare) {
    painter->setPen(QPen(kSymbolRed, 2));
    painter->setBrush(kSymbolRed);
    painter->drawRect(box.adjusted(4, 4, -4, -4));
  } else if (cell.m_nType == kSquareOutline) {
    painter->setPen(QPen(kSymbolRed, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(3, 3, -3, -3));
  } else {
    painter->setPen(Qt::black);
    painter->drawText(box, Qt::AlignCenter, SymbolText(cell.m_nType));
  }
  painter->restore();
}

void CVGridContainer::DrawHeaders(QPainter* painter) const {
  painter->setPen(Qt::black);
  painter->setBrush(Qt::NoBrush);
  const auto drawHeader = [painter](const QRect& rect, const QString& label) {
    painter->fillRect(rect, kPaper);
    painter->drawRect(rect);
    painter->drawText(rect, Qt::AlignCenter, label);
  };
  // The header row and column stay in view: they are drawn at the scroll positions.
  const int headerWidth = m_nHeaderWidth * m_nCellWidth;
  for (int i = 0; i < DataColumns(); ++i)
    drawHeader(QRect((m_nHeaderWidth + i) * m_nCellWidth, m_nVScrollPos, m_nCellWidth, m_nCellHeight),
               ColumnLabel(i));
  for (int j = 0; j < DataRows(); ++j)
    drawHeader(QRect(m_nHScrollPos, (j + 1) * m_nCellHeight, headerWidth, m_nCellHeight), RowLabel(j));
  // The corner comes last, to cover column and row headers that scrolled under it.
  drawHeader(QRect(m_nHScrollPos, m_nVScrollPos, headerWidth, m_nCellHeight), QString());
}

void CVGridContainer::DrawHighlights(QPainter* painter) const {
  // Twice the width of a grid line, so that the highlight shows over the lines.
  painter->setPen(QPen(Qt::black, 2));
  painter->setBrush(Qt::NoBrush);
  const int right = m_nCols * m_nCellWidth;
  const int bottom = m_nRows * m_nCellHeight;
  if (m_nHighlightRow != 0) {
    // Adds the rows scrolled away that HitTest left out: row 2 in view at a scroll of 44 with
    // cells of 22 is drawn at y 88.
    const int y = (m_nVScrollPos / m_nCellHeight + m_nHighlightRow) * m_nCellHeight;
    const int x = m_nHScrollPos + m_nHeaderWidth * m_nCellWidth;
    painter->drawRect(QRect(x, y, right - x, m_nCellHeight));
  }
  if (m_nHighlightCol != 0) {
    const int x = (m_nHScrollPos / m_nCellWidth + m_nHeaderWidth + m_nHighlightCol - 1) * m_nCellWidth;
    const int y = m_nVScrollPos + m_nCellHeight;
    painter->drawRect(QRect(x, y, m_nCellWidth, bottom - y));
  }
}

void CVGridContainer::DrawTitles(QPainter* painter, const QRect& around) const {
  painter->save();
  painter->setPen(Qt::black);
  painter->setFont(m_colTitleFont);
  const QFontMetrics upright = painter->fontMetrics();
  const int colWidth = upright.horizontalAdvance(m_strColTitle);
  // A title wider than the grid starts at the grid's left edge instead of further left.
  const int colX = std::max(around.x(), around.x() + (around.width() - colWidth) / 2);
  painter->drawText(QRect(colX, around.y() - kTitleGap, colWidth, upright.height()),
                    Qt::AlignLeft | Qt::AlignTop, m_strColTitle);

  painter->setFont(m_rowTitleFont);
  const QFontMetrics rotated = painter->fontMetrics();
  const int rowLength = rotated.horizontalAdvance(m_strRowTitle);
  // Read upwards, centred on the grid's height, never starting above the grid's top.
  const int startY = std::max(around.y() + (around.height() + rowLength) / 2, around.y() + rowLength);
  painter->translate(around.x() - kTitleGap, startY);
  // After the turn the text runs up the page: for a grid from y 50, 200 high, a title 80 long
  // starts at 190 and ends at 110, centred on 150.
  painter->rotate(-90);
  painter->drawText(QRect(0, 0, rowLength, rotated.height()), Qt::AlignLeft | Qt::AlignTop, m_strRowTitle);
  painter->restore();
}

// ---------------------------------------------------------------- window events

bool CVGridContainer::event(QEvent* event) {
  // Tab moves between cells instead of leaving the grid; a disabled grid takes no keys.
  if (event->type() == QEvent::KeyPress && isEnabled()) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab is caught here because QWidget::event may use it to move the focus.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      OnKeyDown(key->key(), key->modifiers());
      return true;
    }
  }
  return QWidget::event(event);
}

void CVGridContainer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kScreenBackground);
  if (m_bitmap.size() != m_rcContent.size()) m_bitmap = QPixmap(m_rcContent.size());
  {
    QPainter offScreen(&m_bitmap);
    // A painter on a pixmap does not start with the widget's font, for which the cells were
    // measured.
    offScreen.setFont(font());
    DrawGrid(&offScreen, true, false);
  }
  // The pixmap already holds the scrolled picture, so the part copied starts at its origin.
  painter.drawPixmap(ClientOrigin(), m_bitmap, m_rcClient);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CVGridContainer::mousePressEvent(QMouseEvent* event) {
  // The grid acts on the release; no press goes on to the form.
  event->accept();
}

void CVGridContainer::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // Taking off the origin makes points on the left and top border negative, which HitTest turns
  // away.
  OnLButtonUp(event->position().toPoint() - ClientOrigin(), false);
}

void CVGridContainer::keyPressEvent(QKeyEvent* event) {
  if (!OnKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void CVGridContainer::changeEvent(QEvent* event) {
  // Repainted at once, because DrawGrid hatches a disabled grid.
  if (event->type() == QEvent::EnabledChange) repaint();
  QWidget::changeEvent(event);
}

bool CVGridContainer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pParent && event->type() == QEvent::Paint && isVisible()) {
    QPainter painter(m_pParent);
    // geometry() is in the parent's coordinates, as this painter is. The event then goes on, so
    // the parent still paints itself afterwards.
    DrawTitles(&painter, geometry());
  }
  return QWidget::eventFilter(watched, event);
}
