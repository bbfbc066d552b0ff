/*
 * Draws the start picture, the About box's hidden picture and the program icon in code, without
 * image files. Each function paints a fresh pixmap from back to front, so the order of the calls
 * decides what covers what. All three share SignalHead, which scales its lamps to the box it is
 * given.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>

#include "app/AppVersion.h"

namespace {

// A signal head of three aspects, red on top.
void SignalHead(QPainter& p, const QRectF& box, int lit) {
  p.setPen(QPen(QColor(20, 20, 20), 2));
  p.setBrush(QColor(35, 35, 35));
  p.drawRoundedRect(box, box.width() / 5, box.width() / 5);
  const QColor on[] = {QColor(235, 40, 40), QColor(250, 180, 0), QColor(40, 210, 90)};
  // The lamp's diameter follows the width and its centre sits mid-way in its third of the height.
  // A 40 by 110 box at top 60 gives d = 28, and the lowest lamp starts at about 137.7.
  const qreal d = box.width() * 0.7;
  for (int i = 0; i < 3; ++i) {
    p.setPen(Qt::NoPen);
    // Unlit lamps keep their hue at a quarter of the brightness.
    p.setBrush(i == lit ? on[i] : on[i].darker(400));
    const qreal y = box.top() + box.height() * (i + 0.5) / 3 - d / 2;
    p.drawEllipse(QRectF(box.center().x() - d / 2, y, d, d));
  }
}

}  // namespace

namespace Pictures {

QPixmap SplashPicture() {
  QPixmap pixmap(437, 317);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 317);
  sky.setColorAt(0, QColor(20, 50, 100));
  sky.setColorAt(1, QColor(70, 120, 180));
  p.fillRect(pixmap.rect(), sky);
  p.fillRect(QRect(0, 230, 437, 87), QColor(60, 60, 65));
  p.setPen(QPen(Qt::white, 3, Qt::DashLine));
  p.drawLine(0, 274, 437, 274);
  SignalHead(p, QRectF(360, 60, 40, 110), 2);
  p.setPen(QPen(QColor(30, 30, 30), 6));
  // The mast starts at the foot of the head, 60 + 110 = 170, and ends 10 pixels below the road's
  // upper edge.
  p.drawLine(380, 170, 380, 240);
  p.setPen(Qt::white);
  QFont title = p.font();
  title.setPixelSize(46);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(30, 60, 320, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Jyx Vorn"));
  QFont small = p.font();
  small.setPixelSize(16);
  // This font is copied from the painter's current one, which is still the bold title font.
  small.setBold(false);
  p.setFont(small);
  p.drawText(QRect(32, 120, 320, 24), Qt::AlignLeft,
             QStringLiteral("Version %1").arg(AppVersion::VersionText()));
  p.drawText(QRect(32, 146, 320, 24), Qt::AlignLeft, QStringLiteral("Veltrix plc"));
  return pixmap;
}

QPixmap HiddenPicture() {
  QPixmap pixmap(432, 256);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(pixmap.rect(), QColor(90, 150, 80));
  // A crossroads seen from above, with a signal head at each approach.
  p.fillRect(QRect(0, 98, 432, 60), QColor(70, 70, 75));
  p.fillRect(QRect(186, 0, 60, 256), QColor(70, 70, 75));
  p.setPen(QPen(Qt::white, 2, Qt::DashLine));
  // The centre lines stop 6 pixels short of the junction: it spans 186 to 246 across, so they
  // break at 180 and 252.
  p.drawLine(0, 128, 180, 128);
  p.drawLine(252, 128, 432, 128);
  p.drawLine(216, 0, 216, 92);
  p.drawLine(216, 164, 216, 256);
  // Diagonally opposite heads show the same aspect, index 0 for red and 2 for green.
  SignalHead(p, QRectF(160, 50, 18, 44), 0);
  SignalHead(p, QRectF(254, 162, 18, 44), 0);
  SignalHead(p, QRectF(254, 50, 18, 44), 2);
  SignalHead(p, QRectF(160, 162, 18, 44), 2);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 226, 432, 24), Qt::AlignCenter, QStringLiteral("Jyx Vorn - all red, then green"));
  return pixmap;
}

QPixmap ProgramIcon(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents, and the head leaves the edges uncovered.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  SignalHead(p, QRectF(size * 0.3, size * 0.05, size * 0.4, size * 0.9), 2);
  return pixmap;
}

}  // namespace Pictures
