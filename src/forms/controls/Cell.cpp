#include "forms/controls/Cell.h"

#include <QKeyEvent>
#include <limits>

#include "forms/controls/GridContainer.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"
#include "foundation/UiServices.h"

namespace {

// The in-place editor of a numeric cell: the grid's keys (moves, Tab, Enter)
// reach the grid first; what the grid leaves is typed.
class CellEditor : public QLineEdit {
 public:
  CellEditor(CVGridContainer* grid) : QLineEdit(grid), grid_(grid) {}

 protected:
  bool event(QEvent* event) override {
    // Tab moves between cells instead of leaving the grid.
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        grid_->OnKeyDown(key->key(), key->modifiers());
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (grid_->OnKeyDown(event->key(), event->modifiers())) return;
    QLineEdit::keyPressEvent(event);
  }

 private:
  CVGridContainer* grid_;
};

}  // namespace

const QString CVCell::kSet = QStringLiteral("SET");

CVCell::CVCell(CVGridContainer* grid, int col, int row, int type)
    : m_pGrid(grid), m_nCol(col), m_nRow(row), m_nType(type) {}

CVCell::~CVCell() { CloseEditor(); }

bool CVCell::ParseNumber(const QString& text, int* value) {
  int at = 0;
  while (at < text.size() && text.at(at).isSpace()) ++at;
  const bool negative = at < text.size() && text.at(at) == QLatin1Char('-');
  if (negative) ++at;
  if (at == text.size()) return false;  // empty, blanks, or a lone "-"
  long long magnitude = 0;
  for (; at < text.size(); ++at) {
    const QChar c = text.at(at);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    magnitude = magnitude * 10 + (c.unicode() - '0');
    // Past the int range: not a number the grid can hold.
    if (magnitude > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int>::max()) return false;
  *value = static_cast<int>(signedValue);
  return true;
}

int CVCell::GetIntValue() const {
  int value = 0;
  return ParseNumber(m_strText, &value) ? value : kNotANumber;
}

void CVCell::OpenEditor(const QRect& rect) {
  CloseEditor();
  auto* editor = new CellEditor(m_pGrid);
  editor->setFrame(false);
  editor->setGeometry(rect.translated(m_pGrid->ClientOrigin()));
  if (!m_strText.isEmpty()) {
    editor->setText(m_strText);
    editor->selectAll();
  }
  editor->show();
  editor->setFocus();
  m_editor = editor;
}

void CVCell::CloseEditor() {
  if (!m_editor) return;
  QLineEdit* editor = m_editor;
  m_editor = nullptr;
  // The editor may be the widget whose key handler is running: it goes once that is over.
  if (editor->hasFocus() && m_pGrid) m_pGrid->setFocus();
  editor->hide();
  editor->deleteLater();
}

bool CVCell::CommitEdit() {
  CVGridContainer& grid = *m_pGrid;
  if (m_nType != CVGridContainer::kNumeric || !m_editor) {
    if (grid.m_pCurrentCell == this) grid.m_pCurrentCell = nullptr;
    return true;
  }
  const QString text = m_editor->text().toUpper();
  if (!grid.AcceptsEntry(text)) {
    ShowInvalidEntry();
    if (m_editor) m_editor->setFocus();
    return false;
  }
  m_strText = text;
  if (text.isEmpty() && m_nCol == m_nRow) m_bMarked = false;
  CloseEditor();
  if (grid.m_pCurrentCell == this) grid.m_pCurrentCell = nullptr;
  grid.update();
  return true;
}

void CVCell::ShowInvalidEntry() const {
  ShowComposedMessage(CVGridContainer::kInvalidEntryMessage, m_pGrid->InvalidEntryMessage(),
                      MessageIcon::Error);
}
