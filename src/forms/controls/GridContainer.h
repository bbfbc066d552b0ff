#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "forms/controls/Cell.h"

class QPainter;
class QScrollBar;

// What a grid form fills in to build its grid.
struct GRID_INIT {
  QWidget* parent = nullptr;  // the form
  // The rectangle offered to the grid in the parent's client coordinates (right and bottom exclusive).
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int columns = 0;  // data columns, 0 to 32
  int rows = 0;     // data rows, 0 to 32
  int defaultType = 1;
  int colHeaderStyle = 0;
  int rowHeaderStyle = 0;
  QStringList rowLabels;  // one per data row; used only by row header style 3

  // Offers the grid the rectangle `area` of the parent.
  void SetArea(const QRect& area) {
    left = area.x();
    top = area.y();
    right = area.x() + area.width();
    bottom = area.y() + area.height();
  }
};

// The editable matrix of every grid form: a scrolling child window that shows
// the cells under a row of column headers and beside a column of row headers,
// with a title above and a rotated title to the left. It knows no data object:
// a form puts cells in when it loads and reads the row lists when it validates.
//
// Sizes are pixels of the device the grid draws on; cell rows and columns
// count from 1, header label indexes from 0.
class CVGridContainer : public QWidget {
 public:
  // Cell types: 1 a number or letter edited in place; the others are "SET"
  // or empty and drawn as a symbol.
  enum CellType {
    kNumeric = 1,
    kFilledSquare = 2,
    kSquareOutline = 3,
    kOpposing = 4,             // "o"
    kConflictingOpposing = 5,  // "Co"
    kConflicting = 6,          // "C"
    kAlternative = 7,          // "a"
    kEnforced = 8,             // "E"
  };
  // Header styles of the columns and rows.
  enum HeaderStyle {
    kBlankHeaders = 0,
    kPhaseLetters = 1,  // "A" to "Z", "A2" to "F2"
    kNumbersFromZero = 2,
    kRowLabels = 3,  // rows only: the record's labels
  };
  static constexpr int kMaxDataCells = 32;
  // The title and the rotated title keep this far from the grid.
  static constexpr int kTitleGap = 20;
  // The control id the grid carries, so that quiet initialisation reaches it (our own number).
  static constexpr int kControlId = 2450;

  explicit CVGridContainer(const GRID_INIT& init);
  ~CVGridContainer() override;
  CVGridContainer(const CVGridContainer&) = delete;
  CVGridContainer& operator=(const CVGridContainer&) = delete;

  // The cell at (col, row), made with the type (0: the default type) and,
  // with `set`, the text "SET" when there is none yet; an existing cell is
  // returned unchanged. Null for a position outside the data area.
  CVCell* FindOrAddCell(int col, int row, bool set, int type);
  // The cell at (col, row) or null; nothing is made.
  CVCell* FindCell(int col, int row) const;
  void ClearCells();
  void RemoveCell(CVCell* cell);
  void SetDiagonalBlocked(bool blocked);
  void SetAxisTitles(int colTitleId, int rowTitleId);
  // A title whose new text is empty is kept.
  void SetAxisTitles(const QString& colTitle, const QString& rowTitle);
  // Numeric entries must lie in [minimum, maximum); the letters are also accepted alone.
  void SetValueLimits(int minimum, int maximum, const QString& letters);
  // Whether a numeric cell takes the text: nothing, one of the letters, or a number within the limits.
  bool AcceptsEntry(const QString& text) const;
  // "Invalid Entry\n\nYou must enter a number between %d and %d": the message of a refused entry.
  static constexpr int kInvalidEntryMessage = 42209;
  // Ends an edit in progress, then holds every numeric cell to the rule a
  // typed entry meets: a value loaded from a file that the grid would refuse
  // when typed is refused with the same message, and its cell is left open
  // for editing as a refused typed entry is (a blocked diagonal cell, which
  // cannot be edited, keeps what it shows). False when a cell is refused.
  bool CommitCells();
  // A cell whose entry the grid refuses: its place (from 1, as the cell's
  // own) and its labels as the grid shows them.
  struct RefusedCell {
    int col = 0;
    int row = 0;
    QString colLabel;
    QString rowLabel;
    QString text;
  };
  // Every numeric cell CommitCells would refuse, in row order, none opened
  // and nothing shown.
  std::vector<RefusedCell> RefusedCells() const;
  bool RefusesCell(const CVCell& cell) const;
  // The message a refused entry gives: the range, then the letters that are also accepted.
  QString InvalidEntryMessage() const;
  // Lays the window out in a rectangle of the parent (right and bottom exclusive).
  void Resize(int left, int top, int right, int bottom);
  // Draws the grid on a painter whose coordinates are the grid's content
  // pixels: the screen's off-screen picture (drawCells true, printing false)
  // or a printed page (printing true: white paper, the title font for every
  // text, the axis titles drawn around the grid on the same painter).
  void DrawGrid(QPainter* painter, bool drawCells, bool printing);
  // Marks the cells of every pair of phases whose m_groupMask bytes are set;
  // with a type other than 0 those cells are also set to that type.
  void MarkGroupPairs(int type);

  // Header label texts of a label index (from 0).
  QString ColumnLabel(int index) const;
  QString RowLabel(int index) const;
  // The cell's rectangle in the grid's client coordinates (the scroll positions applied).
  QRect CellWindowRect(int col, int row) const;
  // The cell's rectangle in content coordinates.
  QRect CellContentRect(int col, int row) const;
  int DataColumns() const { return m_nCols - m_nHeaderWidth; }
  int DataRows() const { return m_nRows - 1; }

  // A left-button release at a point of the client area; with `marker` (a
  // keyboard move) a symbol cell is only selected, never changed.
  void OnLButtonUp(const QPoint& clientPoint, bool marker);
  // The grid's keys, from the grid or a cell's editor; false when the key
  // goes on to the editor's own handling.
  bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // The scroll bar commands (QAbstractSlider actions) and the thumb position they carry.
  void OnScroll(Qt::Orientation orientation, int action, int thumbPosition);
  // The top left of the client area in the grid window's own coordinates (inside the border).
  QPoint ClientOrigin() const;

  int m_nRows = 1;  // data rows + 1 for the header row
  int m_nCols = 1;  // data columns + the header width
  int m_nVisibleHeight = 0;
  int m_nVisibleWidth = 0;
  int m_nMinValue = 0;
  int m_nMaxValue = 256;  // exclusive
  QString m_strLetters;
  int m_nColHeaderStyle = kBlankHeaders;
  int m_nRowHeaderStyle = kBlankHeaders;
  QStringList m_rowLabels;
  int m_nHeaderWidth = 1;  // in cells
  bool m_bDiagonalBlocked = false;
  int m_nDefaultType = kNumeric;
  QRect m_rcContent;  // the whole matrix at scroll position 0
  QRect m_rcClient;   // the client area, at (0, 0)
  // List r - 1 holds the cells of data row r in order of creation; only
  // positions with content or a mark have a cell.
  std::vector<std::vector<std::unique_ptr<CVCell>>> m_pRowLists;
  CVCell* m_pCurrentCell = nullptr;
  QPixmap m_bitmap;                       // the off-screen picture of the content
  std::vector<std::uint8_t> m_groupMask;  // one byte per phase, for MarkGroupPairs
  QString m_strColTitle;
  QString m_strRowTitle;
  int m_nCellWidth = 22;
  int m_nCellHeight = 22;
  int m_nVScrollPos = 0;
  int m_nHScrollPos = 0;
  int m_nHScrollRem = 0;
  int m_nVScrollRem = 0;
  int m_nHighlightRow = 0;  // a window row, 0 = none
  int m_nHighlightCol = 0;  // a window column, 0 = none
  QWidget* m_pParent = nullptr;
  QFont m_rowTitleFont;  // drawn rotated, reading upwards
  QFont m_colTitleFont;  // upright; also every text of a printout

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The axis titles are drawn on the parent, around the grid's window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Direction { Left, Right, Up, Down };
  struct Position {
    int col;
    int row;
  };

  void MakeFonts();
  void SizeCells(const GRID_INIT& init);
  int TextWidth(const QString& text) const;
  // The target of a click at a client point: a cell (made when missing), or
  // none after a header highlight changed or outside everything.
  CVCell* HitTest(const QPoint& clientPoint);
  void Activate(CVCell* cell, bool marker);
  // Steps a symbol cell as a click does; Space steps types 4 and 5 without the mirror rule.
  void StepSymbol(CVCell* cell, bool mirror);
  void SetSymbol(CVCell* cell, int type, bool mirror);
  void ApplyMirror(const CVCell& cell);
  void KeepInView(const CVCell& cell);
  void Move(Direction direction);
  Position Step(Position from, Direction direction) const;
  bool IsBlocked(const Position& at) const;
  bool ScrollBy(Qt::Orientation orientation, int delta);
  // Sets a scroll position (clamped); true when it changed.
  bool SetScrollPos(Qt::Orientation orientation, int position);
  void UpdateScrollBars();
  void PlaceEditor();
  void LayoutScrollBars();
  void DrawCell(QPainter* painter, const CVCell& cell, bool printing) const;
  void DrawHeaders(QPainter* painter) const;
  void DrawHighlights(QPainter* painter) const;
  void DrawTitles(QPainter* painter, const QRect& around) const;
  int ScrollStep(Qt::Orientation orientation) const;
  int ScrollLimit(Qt::Orientation orientation) const;

  QScrollBar* m_vBar = nullptr;
  QScrollBar* m_hBar = nullptr;
  bool m_vBarShown = false;
  bool m_hBarShown = false;
};
