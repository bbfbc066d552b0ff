/*
 * Keeps a progress window on screen while work runs, holding its owner window disabled and turning
 * attempts to dismiss it into a flag. The work polls WasCancelled and ends the window itself by
 * destroying it, which also gives the owner back its input. AttachToOwner must therefore run
 * before the work starts.
 */
#include "forms/link/LinkActivityDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QWindow>

#include "forms/dialogs/DialogControls.h"

LinkActivityDialog::LinkActivityDialog(const QString& title) : QDialog(nullptr) {
  setWindowTitle(title);
  setModal(false);
}

LinkActivityDialog::~LinkActivityDialog() {
  // Enables the owner again only if this window disabled it, so an owner that was already disabled
  // stays so.
  if (ownerDisabled_ && owner_) owner_->setEnabled(true);
}

QFrame* LinkActivityDialog::AddPicture(int id, const QRect& place) {
  auto* picture = new QFrame(this);
  DialogControls::SetId(picture, id, DialogControls::IdKind::Link);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setGeometry(place);
  return picture;
}

QPushButton* LinkActivityDialog::AddCancelButton(int id, const QString& caption, int width, int top) {
  auto* button = DialogControls::AddButton(this, id, caption, nullptr, DialogControls::IdKind::Link);
  connect(button, &QPushButton::clicked, this, &LinkActivityDialog::reject);
  // With a width of 400, a top of 100 and a hint of 90 by 24, the button becomes 160 by 28 at x =
  // 120 and the window 143 high.
  const QSize size = button->sizeHint().expandedTo(QSize(160, 28));
  button->setGeometry((width - size.width()) / 2, top, size.width(), size.height());
  setFixedSize(width, top + size.height() + 15);
  return button;
}

void LinkActivityDialog::AttachToOwner(QWidget* owner) {
  if (owner) owner_ = owner->window();
  if (owner_ && owner_->windowHandle()) {
    create();
    windowHandle()->setTransientParent(owner_->windowHandle());
  }
  if (owner_ && owner_->isEnabled()) {
    owner_->setEnabled(false);
    ownerDisabled_ = true;
  }
}

// QDialog::reject is not called, so the window stays up until the work has noticed the flag.
void LinkActivityDialog::reject() { cancelled_ = true; }

void LinkActivityDialog::accept() {}

void LinkActivityDialog::closeEvent(QCloseEvent* event) {
  cancelled_ = true;
  event->ignore();
}
