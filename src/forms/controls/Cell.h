#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

class CVGridContainer;

// One cell of a grid that has content or a mark. A numeric cell (type 1) is
// edited in place: its edit window exists only while the cell is being
// edited. Every other cell holds nothing or "SET" and is drawn as the symbol
// of its type.
class CVCell {
 public:
  // The texts a cell holds: nothing, or the mark of a symbol cell.
  static const QString kSet;
  // What GetIntValue gives for a text that is not a number.
  static constexpr int kNotANumber = -999;

  CVCell(CVGridContainer* grid, int col, int row, int type);
  ~CVCell();
  CVCell(const CVCell&) = delete;
  CVCell& operator=(const CVCell&) = delete;

  CVGridContainer* m_pGrid;
  QString m_strText;  // empty, "SET", or the entered number or letter
  int m_nCol;         // from 1
  int m_nRow;         // from 1
  bool m_bMarked = false;
  int m_nType;

  bool IsSet() const { return m_strText == kSet; }

  // Ends the edit of this cell when it is current; false when the entry is
  // refused (the message is shown and the editor keeps the focus).
  bool CommitEdit();
  // The text as an integer: leading white space, an optional "-", then
  // decimal digits to the end; kNotANumber for anything else.
  int GetIntValue() const;
  // The same rule with the answer whether the text is a number that fits an int.
  static bool ParseNumber(const QString& text, int* value);

  // The in-place editor (numeric cells while they are edited); null otherwise.
  QLineEdit* Editor() const { return m_editor; }
  // Opens the editor over a rectangle of the grid's window, with the cell's text selected.
  void OpenEditor(const QRect& rect);
  void CloseEditor();
  // The message of a refused entry: the range, then the letters that are also accepted.
  void ShowInvalidEntry() const;

 private:
  QPointer<QLineEdit> m_editor;
};
