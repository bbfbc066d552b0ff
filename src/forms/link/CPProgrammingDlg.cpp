#include "forms/link/CPProgrammingDlg.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

#include "forms/link/ActivityMarker.h"

namespace {

// Past this place the zig-zag starts again at the left.
constexpr int kZigZagLimit = 310;
int g_zigZagX = CPProgrammingDlg::kZigZagStart;

// The picture: a device on the left, the zig-zag's run on the right.
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 35;
constexpr int kPictureWidth = 340;
constexpr int kPictureHeight = 70;
// The dialog is as wide as the picture's inside plus this.
constexpr int kExtraWidth = 80;

}  // namespace

CPProgrammingDlg::CPProgrammingDlg(QWidget* owner)
    : LinkActivityDialog(QStringLiteral("Programming PROM...")) {
  picture_ = AddPicture(kPicture, QRect(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight));
  cancelButton_ =
      AddCancelButton(kCancelButton, QStringLiteral("Cancel Programming"),
                      picture_->contentsRect().width() + kExtraWidth, kPictureTop + kPictureHeight + 20);
  AttachToOwner(owner);
}

CPProgrammingDlg::~CPProgrammingDlg() = default;

void CPProgrammingDlg::Animate() {
  QApplication::processEvents();
  g_zigZagX = g_zigZagX > kZigZagLimit ? kZigZagStart : g_zigZagX + kZigZagStep;
  repaint();
}

int CPProgrammingDlg::ZigZagPosition() { return g_zigZagX; }

void CPProgrammingDlg::ResetZigZag() { g_zigZagX = kZigZagStart; }

void CPProgrammingDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  DrawDevice(painter);
  DrawActivityMarker(painter, g_zigZagX);
}

// A memory device with its two rows of pins, left of the zig-zag's run.
void CPProgrammingDlg::DrawDevice(QPainter& painter) const {
  painter.save();
  const QRect body(40, 62, 90, 26);
  painter.setPen(QPen(QColor(160, 160, 160), 2));
  for (int x = body.left() + 6; x < body.right() - 2; x += 9) {
    painter.drawLine(x, body.top() - 5, x, body.top());
    painter.drawLine(x, body.bottom(), x, body.bottom() + 5);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRect(body);
  painter.setBrush(QColor(120, 120, 120));
  painter.drawEllipse(QPoint(body.left() + 8, body.center().y()), 3, 3);
  painter.setPen(QColor(230, 230, 230));
  painter.drawText(body, Qt::AlignCenter, QStringLiteral("PROM"));
  painter.restore();
}

void CPProgrammingDlg::Register(QWidget* mainWindow) {
  QPointer<QWidget> owner(mainWindow);
  ProgrammingActivity::SetFactory([owner]() -> std::unique_ptr<ProgrammingActivity> {
    auto dialog = std::make_unique<CPProgrammingDlg>(owner.data());
    dialog->show();
    return dialog;
  });
}
