/*
 * Builds the find or replace dialog for a text control and runs its searches on that control's
 * QTextDocument. The buttons share the find text and the option boxes, which Flags() turns into
 * search flags for each search. FindNext() and Replace() work from the control's current selection
 * and move it, while ReplaceAll() walks the document with cursors of its own. The widgets for
 * replacing exist only in replace mode and the Up button only in find mode, so null pointers tell
 * the two modes apart.
 */
#include "forms/dialogs/FindReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "forms/controls/SpecialEditViewControl.h"
#include "foundation/UiServices.h"

namespace {
constexpr int kInsertionTruncated = 40284;
}  // namespace

CVFindReplaceDialog::CVFindReplaceDialog(CVSpecialEditViewControl* control, bool findOnly)
    : QDialog(control), m_control(control), m_findOnly(findOnly) {
  setWindowTitle(findOnly ? tr("Find") : tr("Replace"));
  setModal(false);

  auto* fields = new QFormLayout;
  m_find = new QLineEdit(this);
  fields->addRow(tr("Fi&nd what:"), m_find);
  if (!findOnly) {
    m_replace = new QLineEdit(this);
    fields->addRow(tr("Re&place with:"), m_replace);
  }
  m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
  m_matchCase = new QCheckBox(tr("Match &case"), this);
  auto* options = new QVBoxLayout;
  options->addWidget(m_wholeWord);
  options->addWidget(m_matchCase);

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  auto* lower = new QHBoxLayout;
  lower->addLayout(options);
  if (findOnly) {
    auto* direction = new QGroupBox(tr("Direction"), this);
    m_up = new QRadioButton(tr("&Up"), direction);
    auto* down = new QRadioButton(tr("&Down"), direction);
    // Up and Down exclude each other because they share the group box as parent. Only Up is kept
    // as a member: when it is not ticked, the search goes down.
    down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(down);
    lower->addWidget(direction);
  }
  left->addLayout(lower);

  auto* buttons = new QVBoxLayout;
  m_findNextButton = new QPushButton(tr("&Find Next"), this);
  m_findNextButton->setDefault(true);
  buttons->addWidget(m_findNextButton);
  connect(m_findNextButton, &QPushButton::clicked, this, [this] { FindNext(); });
  if (!findOnly) {
    m_replaceButton = new QPushButton(tr("&Replace"), this);
    m_replaceAllButton = new QPushButton(tr("Replace &All"), this);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_replaceAllButton);
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { Replace(); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  }
  auto* cancel = new QPushButton(tr("Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(cancel);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  connect(m_find, &QLineEdit::textChanged, this, &CVFindReplaceDialog::UpdateButtons);
  // The find box starts empty, so this first call disables the search buttons. It has to come
  // after they are created, since UpdateButtons() uses m_findNextButton without a null check.
  UpdateButtons();
}

void CVFindReplaceDialog::SetFindText(const QString& text) {
  m_find->setText(text);
  // With the text selected, the first key typed replaces it.
  m_find->selectAll();
}

void CVFindReplaceDialog::UpdateButtons() {
  const bool any = !m_find->text().isEmpty();
  m_findNextButton->setEnabled(any);
  if (m_replaceButton) m_replaceButton->setEnabled(any);
  if (m_replaceAllButton) m_replaceAllButton->setEnabled(any);
}

QTextDocument::FindFlags CVFindReplaceDialog::Flags(bool forwardOnly) const {
  QTextDocument::FindFlags flags;
  if (m_matchCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  if (m_wholeWord->isChecked()) flags |= QTextDocument::FindWholeWords;
  // Up counts only when the caller allows it: ReplaceAll() passes forwardOnly because it walks
  // from the start of the text to its end.
  if (!forwardOnly && m_up && m_up->isChecked()) flags |= QTextDocument::FindBackward;
  return flags;
}

bool CVFindReplaceDialog::FindNext() {
  const QString text = m_find->text();
  if (text.isEmpty()) return false;
  QTextDocument* document = m_control->document();
  const QTextDocument::FindFlags flags = Flags(false);
  // The search starts behind the current selection, or before it when going up, so pressing the
  // button again moves on to another match.
  QTextCursor found = document->find(text, m_control->textCursor(), flags);
  if (found.isNull()) {
    // Once round: from the other end of the text.
    QTextCursor from(document);
    // A new cursor stands at the start of the text, which suits a search down; a search up has to
    // start at the end.
    if (flags.testFlag(QTextDocument::FindBackward)) from.movePosition(QTextCursor::End);
    found = document->find(text, from, flags);
  }
  if (found.isNull()) {
    QApplication::beep();
    return false;
  }
  m_control->setTextCursor(found);
  return true;
}

bool CVFindReplaceDialog::SelectionMatches() const {
  const QTextCursor selection = m_control->textCursor();
  if (!selection.hasSelection()) return false;
  const Qt::CaseSensitivity sensitivity = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Follows the Match case box: with it off, a selected "Cat" matches the find text "cat"; with it
  // on, it does not.
  return selection.selectedText().compare(m_find->text(), sensitivity) == 0;
}

bool CVFindReplaceDialog::ReplacementFits(int selectedLength) const {
  const int limit = m_control->GetLimitText();
  const int replacementLength = m_replace ? static_cast<int>(m_replace->text().size()) : 0;
  // A limit of zero or less means no limit. With limit 100, 98 characters in the control and 3
  // selected, a replacement of 5 gives exactly 100 and fits; one of 6 gives 101 and is refused
  // with a message.
  if (limit <= 0 || m_control->TextLength() - selectedLength + replacementLength <= limit) return true;
  ShowUserMessage(kInsertionTruncated);
  return false;
}

bool CVFindReplaceDialog::Replace() {
  if (!m_replace || m_find->text().isEmpty()) return false;
  // A selection that is not the find text is left alone, so the first press may only find a match
  // and the next one replaces it.
  if (SelectionMatches()) {
    QTextCursor selection = m_control->textCursor();
    if (!ReplacementFits(static_cast<int>(selection.selectedText().size()))) return false;
    selection.insertText(m_replace->text());
    // textCursor() returned a copy; handing it back puts the caret behind the inserted text, where
    // FindNext() goes on.
    m_control->setTextCursor(selection);
  }
  // The result tells whether another match was found, not whether a replacement was made.
  return FindNext();
}

int CVFindReplaceDialog::ReplaceAll() {
  const QString text = m_find->text();
  if (!m_replace || text.isEmpty()) return 0;
  QTextDocument* document = m_control->document();
  const QTextDocument::FindFlags flags = Flags(true);
  QTextCursor block(document);
  block.beginEditBlock();  // one undo step for all of it
  int count = 0;
  QTextCursor from(document);
  for (QTextCursor found = document->find(text, from, flags); !found.isNull();
       found = document->find(text, found, flags)) {
    // Stops at the first replacement that does not fit, so the message appears once; those already
    // made stay and are counted.
    if (!ReplacementFits(static_cast<int>(found.selectedText().size()))) break;
    // Inserting leaves the cursor behind the new text, so replacing "a" with "aa" does not find
    // its own result again and the loop ends.
    found.insertText(m_replace->text());  // the search goes on after the replacement
    ++count;
  }
  block.endEditBlock();
  if (count == 0) QApplication::beep();
  return count;
}
