/*
 * Lets a person exchange commands and replies with a controller through two text boxes. An edit in
 * the command box reaches OnCommandChanged, which cuts off the ended lines one by one, passes them
 * to the session and puts the reply in front of response_. Register hands the link a function that
 * builds such a window on demand, gives it the open port and blocks until Close.
 */
#include "forms/link/CVHandset.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include "forms/dialogs/DialogControls.h"
#include "foundation/CommandGuard.h"
#include "link/CPProgController.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

// The window stands on its own above its parent: the parent (the main
// window) is disabled while the communicating dialog of a transfer is up.
CVHandset::CVHandset(QWidget* parent) : QDialog(nullptr) {
  // A transient parent is set between native windows, so the main window must already have a
  // handle, and create() makes this dialog's own before it is used.
  if (parent && parent->window()->windowHandle()) {
    create();
    windowHandle()->setTransientParent(parent->window()->windowHandle());
  }
  setWindowTitle(QStringLiteral("Controller Handset"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Controller Response"), this));
  responseEdit_ = new QPlainTextEdit(this);
  responseEdit_->setReadOnly(true);
  DialogControls::SetId(responseEdit_, kResponseEdit, DialogControls::IdKind::Link);
  responseEdit_->setMinimumSize(420, 160);
  layout->addWidget(responseEdit_);
  layout->addWidget(new QLabel(QStringLiteral("Controller Command"), this));
  commandEdit_ = new QPlainTextEdit(this);
  DialogControls::SetId(commandEdit_, kCommandEdit, DialogControls::IdKind::Link);
  commandEdit_->setFixedHeight(60);
  layout->addWidget(commandEdit_);
  auto* hint = new QLabel(
      QStringLiteral("Select Close to terminate handset connection and continue with Send or Retrieve"),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  closeButton_ = DialogControls::AddButton(this, kCloseButton, QStringLiteral("Close"), nullptr,
                                           DialogControls::IdKind::Link);
  layout->addWidget(closeButton_, 0, Qt::AlignHCenter);

  connect(commandEdit_, &QPlainTextEdit::textChanged, this,
          [this] { RunCommand("Controller Handset", [this] { OnCommandChanged(); }); });
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
  commandEdit_->setFocus();
}

CVHandset::~CVHandset() = default;

QString CVHandset::CommandText() const { return commandEdit_->toPlainText(); }

// A command ends at its line end, which an edit gives as LF alone; the line
// end is dropped. Lines typed while a command runs stay in the box and are
// sent in turn.
void CVHandset::OnCommandChanged() {
  // The textChanged signal can arrive again while SendCommand is still running, and a second
  // command must not start inside the first.
  if (sending_) return;
  QString text = commandEdit_->toPlainText();
  // Nothing is sent until the text ends with a line end. "A\nB\n" sends A, leaves "B\n" as the new
  // text and goes round again to send B, while "A\nB" waits.
  while (text.endsWith(QLatin1Char('\n'))) {
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    QString command = text.left(lineEnd);
    if (command.endsWith(QLatin1Char('\r'))) command.chop(1);
    QString rest = text.mid(lineEnd + 1);
    if (!command.trimmed().isEmpty()) {
      sending_ = true;
      QString reply;
      // The mark covers this one call, so commands the link sends through the same session do not
      // carry it.
      session_.SetTypedByEngineer(true);
      session_.SendCommand(command, reply, 0, 0, false);
      session_.SetTypedByEngineer(false);
      sending_ = false;
      response_ = reply + kCrLf + response_;
      ShowResponse();
      // Text added during the send follows the old text and is carried over: with "A\n" sent and
      // "A\nB\n" now in the box, "B\n" is added to the rest.
      const QString now = commandEdit_->toPlainText();
      if (now.startsWith(text)) rest += now.mid(text.size());
    }
    // Replacing the text would signal textChanged and re-enter this method, as sending_ is false
    // again by now; the loop itself handles what is left.
    const QSignalBlocker quiet(commandEdit_);
    commandEdit_->setPlainText(rest);
    commandEdit_->moveCursor(QTextCursor::End);
    text = rest;
  }
}

void CVHandset::ShowResponse() {
  // Works on a copy, because replace changes the string in place and response_ must keep its CR
  // LF.
  QString shown = response_;
  responseEdit_->setPlainText(shown.replace(kCrLf, QStringLiteral("\n")));
}

void CVHandset::Register(QWidget* mainWindow) {
  // The stored function may outlive the main window; the pointer then turns null and the handset
  // opens without a parent.
  QPointer<QWidget> parent(mainWindow);
  CPProgController::SetHandsetWindow([parent](CPSerialPort* port) {
    CVHandset window(parent.data());
    window.SetPort(port);
    window.DoModal();
  });
}
