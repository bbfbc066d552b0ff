/*
 * Upper-cases typed text through textEdited, which setText does not emit, so the handler cannot
 * set itself off again.
 */
#include "forms/controls/UpperCaseEdit.h"

#include <QLineEdit>

void SetUpperCaseStyle(QLineEdit* edit) {
  if (!edit) return;
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}
