/*
 * Shows that a controller transfer is alive and passes on its status, retry count and cancel
 * request. Register hands the link a factory, which makes and shows a dialog for each request. The
 * transfer then calls ShowProgress at its steps, which moves the marker and asks for a repaint,
 * and paintEvent draws the marker where it now stands.
 */
#include "forms/link/CPControllerDlg.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "forms/controls/TemplateControls.h"
#include "forms/dialogs/DialogControls.h"
#include "forms/link/ActivityMarker.h"

namespace {

// Forwards the marker wraps back to the start once past 310; backwards it
// goes to 320 once below 180.
constexpr int kForwardLimit = 310;
constexpr int kBackwardLimit = 180;
constexpr int kBackwardRestart = 320;
// Kept outside the dialog, so a new window carries on from the last one's place until ResetMarker
// is called.
int g_markerX = CPControllerDlg::kMarkerStart;

// The picture strip the marker runs in, in the dialog's coordinates.
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 60;
constexpr int kPictureWidth = 340;
constexpr int kPictureHeight = 30;

}  // namespace

CPControllerDlg::CPControllerDlg(QWidget* parent)
    : LinkActivityDialog(QStringLiteral("Communicating with controller..")) {
  picture_ = AddPicture(kPicture, QRect(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight));
  statusEdit_ = new QLineEdit(this);
  DialogControls::SetId(statusEdit_, kStatusEdit, DialogControls::IdKind::Link);
  statusEdit_->setReadOnly(true);
  statusEdit_->setGeometry(10, 15, kPictureWidth, 24);
  AddLabel(*this, 0, QStringLiteral("Retry Count"), QRect(10, 105, 90, 24));
  retryEdit_ = new QLineEdit(QStringLiteral("0"), this);
  DialogControls::SetId(retryEdit_, kRetryCountEdit, DialogControls::IdKind::Link);
  retryEdit_->setReadOnly(true);
  retryEdit_->setGeometry(105, 105, 60, 24);
  // The width follows the picture.
  cancelButton_ =
      AddCancelButton(kCancelButton, QStringLiteral("Cancel Data Transfer"), kPictureWidth + 45, 145);
  AttachToOwner(parent);
}

CPControllerDlg::~CPControllerDlg() = default;

void CPControllerDlg::ShowProgress(const QString& text, bool backwards) {
  // Lets a waiting click on Cancel and earlier repaints through, as the transfer runs on this same
  // thread.
  QApplication::processEvents();
  if (backwards) {
    g_markerX -= kMarkerStep;
    if (g_markerX < kBackwardLimit) g_markerX = kBackwardRestart;
  } else {
    g_markerX += kMarkerStep;
    // Forwards from 170 the marker reaches 295, and the next step, 320, wraps to 170.
    if (g_markerX > kForwardLimit) g_markerX = kMarkerStart;
  }
  // An empty text moves the marker only and leaves the last status standing.
  if (!text.isEmpty()) statusEdit_->setText(text);
  update();
}

void CPControllerDlg::SetRetryCount(int count) { retryEdit_->setText(QString::number(count)); }

QString CPControllerDlg::StatusText() const { return statusEdit_->text(); }

int CPControllerDlg::MarkerPosition() { return g_markerX; }

void CPControllerDlg::ResetMarker() { g_markerX = kMarkerStart; }

void CPControllerDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawActivityMarker(painter, g_markerX);
}

void CPControllerDlg::Register(QWidget* mainWindow) {
  // Becomes null when the main window is destroyed, so a later dialog is made without a parent.
  QPointer<QWidget> parent(mainWindow);
  ControllerActivity::SetFactory([parent](bool moveDown) -> std::unique_ptr<ControllerActivity> {
    auto dialog = std::make_unique<CPControllerDlg>(parent.data());
    dialog->show();
    if (moveDown) dialog->move(dialog->pos() + QPoint(0, kMoveDownPixels));
    return dialog;
  });
}
