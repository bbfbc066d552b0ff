#include "forms/controls/SpecialEditViewControl.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "datamodel/ScreenNav.h"
#include "forms/controls/FontChoice.h"
#include "forms/dialogs/FindReplaceDialog.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/EditMode.h"
#include "foundation/CommandGuard.h"
#include "foundation/UiServices.h"

namespace {
constexpr int kInsertionTruncated = 40284;

CVSpecialEditViewControl::PopupRunner g_popupRunner;

// The wrapping width of the screen the control is made for.
int WrapWidthForCurrentScreen() {
  CDScreenNav* navigator = CDScreenNav::GetPointer();
  if (!navigator) {
    ShowDeveloperText(QStringLiteral("No Screen Navigator pointer in CMainFrame::OnUpdateInsert"));
    return CVSpecialEditViewControl::kWrapWidthTwips;
  }
  return navigator->GetCurrentScreen() == CVSpecialEditViewControl::kConditioningScreen
             ? CVSpecialEditViewControl::kConditioningWrapWidthTwips
             : CVSpecialEditViewControl::kWrapWidthTwips;
}
}  // namespace

CVSpecialEditViewControl::CVSpecialEditViewControl(QWidget* parent, CVSpecialEditOwner* owner)
    : QTextEdit(parent), m_pOwner(owner) {
  setObjectName(QStringLiteral("CVIEWEDIT"));
  setAcceptRichText(false);
  setFrameShape(QFrame::Box);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTabChangesFocus(false);  // Tab, Enter and the arrows edit the text
  setGeometry(0, 0, 1, 1);    // the owning form sizes and shows it
  hide();
  m_wrapWidthTwips = WrapWidthForCurrentScreen();
  ApplyFormats();
  // The change reaches the owning form's slot: an error escaping it is shown and the program goes on.
  connect(this, &QTextEdit::textChanged, this,
          [this] { RunCommand("CVSpecialEditViewControl::OnTextChanged", [this] { OnTextChanged(); }); });
}

CVSpecialEditViewControl::~CVSpecialEditViewControl() = default;

void CVSpecialEditViewControl::SetPopupRunner(PopupRunner runner) { g_popupRunner = std::move(runner); }

// Tab stops, the initial character format and the wrapping width, all in
// twips turned into this screen's pixels.
void CVSpecialEditViewControl::ApplyFormats() {
  QFont font(FontChoice::FixedFamily());
  font.setPointSizeF(kInitialPointSize);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  setFont(font);
  document()->setDefaultFont(font);

  const int dpi = logicalDpiX();
  QTextOption option = document()->defaultTextOption();
  QList<QTextOption::Tab> stops;
  for (int k = 1; k <= kTabStopCount; ++k)
    stops.append(QTextOption::Tab(TwipsToPixels(k * kTabStopTwips, dpi), QTextOption::LeftTab));
  option.setTabs(stops);
  option.setTabStopDistance(TwipsToPixels(kTabStopTwips, dpi));  // past the last stop as well
  document()->setDefaultTextOption(option);

  setLineWrapMode(QTextEdit::FixedPixelWidth);
  setLineWrapColumnOrWidth(TwipsToPixels(m_wrapWidthTwips, dpi));
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// ---------------------------------------------------------------- text

int CVSpecialEditViewControl::TextLength() const { return document()->characterCount() - 1; }

void CVSpecialEditViewControl::SetText(const QString& text) {
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  m_settingText = true;
  setPlainText(shown);
  m_settingText = false;
  moveCursor(QTextCursor::Start);
}

QString CVSpecialEditViewControl::Text() const {
  QString text = toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

int CVSpecialEditViewControl::CaretLine() const { return textCursor().blockNumber() + 1; }

void CVSpecialEditViewControl::CutInsertionToLimit(int lengthBefore) {
  const int length = TextLength();
  if (m_limit <= 0 || length <= m_limit || length <= lengthBefore) return;
  const int cut = std::min(length - m_limit, length - lengthBefore);
  QTextCursor cursor = textCursor();
  cursor.clearSelection();
  cursor.joinPreviousEditBlock();  // undone together with the insertion
  cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, cut);
  cursor.removeSelectedText();
  cursor.endEditBlock();
  setTextCursor(cursor);
  ShowUserMessage(kInsertionTruncated);
}

// A key that types a character into a full control, with nothing selected for it to replace.
bool CVSpecialEditViewControl::WouldPassLimit(const QKeyEvent& event) const {
  if (m_limit <= 0 || TextLength() < m_limit || textCursor().hasSelection() || isReadOnly()) return false;
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar c = text.front();
  return c.isPrint() || c == u'\t' || c == u'\r' || c == u'\n';
}

void CVSpecialEditViewControl::OnTextChanged() {
  if (m_pOwner) m_pOwner->OnEditUpdate();
}

// ---------------------------------------------------------------- find and replace

void CVSpecialEditViewControl::DoFindReplace(bool findOnly) {
  if (m_findDialog && m_findDialog->IsFindOnly() != findOnly) delete m_findDialog;
  if (!m_findDialog) m_findDialog = new CVFindReplaceDialog(this, findOnly);
  // A selection on one line is what the user wants to find.
  const QString selected = textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    m_findDialog->SetFindText(selected);
  m_findDialog->show();
  m_findDialog->raise();
  m_findDialog->activateWindow();
}

// ---------------------------------------------------------------- events

void CVSpecialEditViewControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The menu opens at the pointer; the caret stays where it is.
    event->accept();
    ShowContextMenu(event->globalPosition().toPoint());
    return;
  }
  QTextEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && m_pOwner) {
    const QPoint at = event->position().toPoint();
    m_pOwner->OnEditClick(static_cast<unsigned>(event->buttons()), at.x(), at.y());
  }
}

void CVSpecialEditViewControl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextEdit::mouseDoubleClickEvent(event);  // selects the word
  if (!g_pEditMode) return;
  CVBaseFrm* form = g_pEditMode->GetForm();
  if (!form) return;
  const QTextBlock line = document()->findBlock(textCursor().selectionStart());
  form->ShowErrorLocation(line.text().left(kMaxLocationLength));
}

void CVSpecialEditViewControl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier)) {
    event->accept();
    ShowContextMenu(viewport()->mapToGlobal(QPoint(kKeyboardMenuOffset, kKeyboardMenuOffset)));
    return;
  }
  // The control's own handling first: a character that would pass the limit
  // is refused with its message. The form hears of every key either way.
  if (WouldPassLimit(*event)) {
    event->accept();
    ShowUserMessage(kInsertionTruncated);
  } else {
    const int lengthBefore = TextLength();
    QTextEdit::keyPressEvent(event);
    CutInsertionToLimit(lengthBefore);
  }
  if (m_pOwner)
    m_pOwner->OnEditKeyDown(static_cast<unsigned>(event->key()), static_cast<unsigned>(event->count()),
                            static_cast<unsigned>(event->modifiers()));
}

void CVSpecialEditViewControl::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (m_pOwner) m_pOwner->OnEditSetFocus();
}

void CVSpecialEditViewControl::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (event->reason() == QContextMenuEvent::Mouse)
    ShowContextMenu(event->globalPos());
  else
    ShowContextMenu(viewport()->mapToGlobal(QPoint(kKeyboardMenuOffset, kKeyboardMenuOffset)));
}

// What is pasted or dropped is cut to the room left before it goes in, so
// the insertion stays one step to undo.
void CVSpecialEditViewControl::insertFromMimeData(const QMimeData* source) {
  if (m_limit <= 0 || !source || !source->hasText()) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  QString text = source->text();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const int selected = static_cast<int>(textCursor().selectedText().size());
  const int room = std::max(0, m_limit - (TextLength() - selected));
  if (text.size() <= room) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  QMimeData cut;
  cut.setText(text.left(room));
  if (room > 0) QTextEdit::insertFromMimeData(&cut);
  ShowUserMessage(kInsertionTruncated);
}

void CVSpecialEditViewControl::inputMethodEvent(QInputMethodEvent* event) {
  const int lengthBefore = TextLength();
  QTextEdit::inputMethodEvent(event);
  CutInsertionToLimit(lengthBefore);
}

void CVSpecialEditViewControl::ShowContextMenu(const QPoint& globalPoint) {
  QMenu menu;
  QAction* cutAction = menu.addAction(tr("Cu&t"));
  QAction* copyAction = menu.addAction(tr("&Copy"));
  QAction* pasteAction = menu.addAction(tr("&Paste"));
  const bool selection = textCursor().hasSelection();
  cutAction->setEnabled(selection && !isReadOnly());
  copyAction->setEnabled(selection);
  pasteAction->setEnabled(canPaste());
  QAction* chosen = g_popupRunner ? g_popupRunner(menu, globalPoint) : menu.exec(globalPoint);
  if (chosen == cutAction)
    cut();
  else if (chosen == copyAction)
    copy();
  else if (chosen == pasteAction)
    paste();  // through insertFromMimeData, so the limit holds
}
