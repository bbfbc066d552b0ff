/*
 * A read-only message pane that wraps long lines, takes the keys a dialog would otherwise use, and
 * on a double click hands the clicked line to the current form, which shows the error's location.
 */
#include "forms/controls/SpecialEditControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

#include "forms/framework/BaseFrm.h"
#include "forms/framework/EditMode.h"
#include "foundation/UiServices.h"

namespace {
constexpr int kMaxLineLength = 256;
constexpr int kPageFull = 40283;
constexpr int kInsertionTruncated = 40284;
}  // namespace

CVSpecialEditControl::CVSpecialEditControl(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Must follow setReadOnly, which resets these flags and would drop keyboard selection.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  hide();  // shown when its window places it
}

QString CVSpecialEditControl::LineAt(const QPoint& viewportPoint) const {
  // A block is a whole line of text however often it wraps, so a click on its third wrapped row
  // still yields the line from its start.
  return cursorForPosition(viewportPoint).block().text().left(kMaxLineLength);
}

void CVSpecialEditControl::OnErrSpace() { ShowUserMessage(kPageFull); }

void CVSpecialEditControl::OnMaxText() { ShowUserMessage(kInsertionTruncated); }

void CVSpecialEditControl::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  if (!g_pEditMode) return;
  CVBaseFrm* form = g_pEditMode->GetForm();
  if (form) form->ShowErrorLocation(LineAt(event->position().toPoint()));
}

// Every key goes to the text (Tab, Enter and Esc included), as in a dialog that wants them all.
bool CVSpecialEditControl::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting makes Qt deliver the key as a plain KeyPress instead of firing a matching
    // shortcut.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // QWidget::event would first try to move the focus with these two keys, so they go straight to
    // the key handler.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}
