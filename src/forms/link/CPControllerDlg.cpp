#include "forms/link/CPControllerDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "forms/link/ActivityMarker.h"

namespace {

const char kControlIdProperty[] = "controlId";

// Forwards the marker wraps back to the start once past 310; backwards it
// goes to 320 once below 180.
constexpr int kForwardLimit = 310;
constexpr int kBackwardLimit = 180;
constexpr int kBackwardRestart = 320;
int g_markerX = CPControllerDlg::kMarkerStart;

// The picture strip the marker runs in, in the dialog's coordinates.
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 60;
constexpr int kPictureWidth = 340;
constexpr int kPictureHeight = 30;

}  // namespace

// The dialog is a window of its own, only placed above its owner: as a
// child it would be disabled together with the owner it disables.
CPControllerDlg::CPControllerDlg(QWidget* parent) : QDialog(nullptr) {
  setWindowTitle(QStringLiteral("Communicating with controller.."));
  setModal(false);
  picture_ = new QFrame(this);
  picture_->setProperty(kControlIdProperty, int(kPicture));
  picture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture_->setGeometry(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
  statusEdit_ = new QLineEdit(this);
  statusEdit_->setProperty(kControlIdProperty, int(kStatusEdit));
  statusEdit_->setReadOnly(true);
  statusEdit_->setGeometry(10, 15, kPictureWidth, 24);
  auto* retryLabel = new QLabel(QStringLiteral("Retry Count"), this);
  retryLabel->setGeometry(10, 105, 90, 24);
  retryEdit_ = new QLineEdit(QStringLiteral("0"), this);
  retryEdit_->setProperty(kControlIdProperty, int(kRetryCountEdit));
  retryEdit_->setReadOnly(true);
  retryEdit_->setGeometry(105, 105, 60, 24);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel Data Transfer"), this);
  cancelButton_->setProperty(kControlIdProperty, int(kCancelButton));
  cancelButton_->setAutoDefault(false);
  connect(cancelButton_, &QPushButton::clicked, this, &CPControllerDlg::reject);

  // The width follows the picture; the button sits in the middle.
  const int width = kPictureWidth + 45;
  const QSize button = cancelButton_->sizeHint().expandedTo(QSize(160, 28));
  cancelButton_->setGeometry((width - button.width()) / 2, 145, button.width(), button.height());
  setFixedSize(width, 145 + button.height() + 15);

  if (parent) owner_ = parent->window();
  if (owner_ && owner_->windowHandle()) {
    create();
    windowHandle()->setTransientParent(owner_->windowHandle());
  }
  if (owner_ && owner_->isEnabled()) {
    owner_->setEnabled(false);
    ownerDisabled_ = true;
  }
}

CPControllerDlg::~CPControllerDlg() {
  if (ownerDisabled_ && owner_) owner_->setEnabled(true);
}

void CPControllerDlg::ShowProgress(const QString& text, bool backwards) {
  QApplication::processEvents();
  if (backwards) {
    g_markerX -= kMarkerStep;
    if (g_markerX < kBackwardLimit) g_markerX = kBackwardRestart;
  } else {
    g_markerX += kMarkerStep;
    if (g_markerX > kForwardLimit) g_markerX = kMarkerStart;
  }
  if (!text.isEmpty()) statusEdit_->setText(text);
  update();
}

void CPControllerDlg::SetRetryCount(int count) { retryEdit_->setText(QString::number(count)); }

QString CPControllerDlg::StatusText() const { return statusEdit_->text(); }

int CPControllerDlg::MarkerPosition() { return g_markerX; }

void CPControllerDlg::ResetMarker() { g_markerX = kMarkerStart; }

void CPControllerDlg::reject() { cancelled_ = true; }

void CPControllerDlg::accept() {}

void CPControllerDlg::closeEvent(QCloseEvent* event) {
  cancelled_ = true;
  event->ignore();
}

void CPControllerDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawActivityMarker(painter, g_markerX);
}

void CPControllerDlg::Register(QWidget* mainWindow) {
  QPointer<QWidget> parent(mainWindow);
  ControllerActivity::SetFactory([parent](bool moveDown) -> std::unique_ptr<ControllerActivity> {
    auto dialog = std::make_unique<CPControllerDlg>(parent.data());
    dialog->show();
    if (moveDown) dialog->move(dialog->pos() + QPoint(0, kMoveDownPixels));
    return dialog;
  });
}
