/*
 * Draws the toolbar icons with QPainter calls instead of loading pictures. ToolbarIcon finds a
 * drawing function by name in the Painters table and runs it on a transparent pixmap; a name not
 * in the table gets a grey badge with its first letters. The drawing functions share one
 * coordinate square of kSize units and paint in layers, so the order of their calls decides what
 * covers what. Each sets the pen and brush it needs and leaves them set.
 */
#include "app/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace {

// Logical units, not pixels: ToolbarIcon doubles the resolution without changing the coordinates.
constexpr int kSize = 24;

// The outline cuts the top right corner from (15, 2) to (20, 7), and the two lines add the fold.
// Icons that draw on top of the page must set their own pen and brush afterwards.
void Page(QPainter& p, const QColor& fill = Qt::white) {
  QPainterPath path;
  path.moveTo(5, 2);
  path.lineTo(15, 2);
  path.lineTo(20, 7);
  path.lineTo(20, 22);
  path.lineTo(5, 22);
  path.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  p.setBrush(fill);
  p.drawPath(path);
  p.drawLine(QPointF(15, 2), QPointF(15, 7));
  p.drawLine(QPointF(15, 7), QPointF(20, 7));
}

void Folder(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 20), 1.2));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(QRectF(2, 7, 18, 13));
  p.drawRect(QRectF(2, 4, 8, 3));
  // The lighter front is drawn last so that it covers the lower part of the back.
  p.setBrush(QColor(250, 220, 120));
  QPolygonF front({QPointF(5, 11), QPointF(22, 11), QPointF(19, 20), QPointF(2, 20)});
  p.drawPolygon(front);
}

void Printer(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 2, 10, 8));
  p.setBrush(QColor(170, 170, 170));
  // The body overlaps the paper above it by one unit, and the white sheet drawn next covers the
  // body's lower edge.
  p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 15, 10, 7));
}

void Disk(QPainter& p, const QColor& body) {
  p.setPen(QPen(QColor(30, 30, 60), 1.2));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7, 3, 10, 7));
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(QRectF(7, 14, 10, 7));
}

void Arrow(QPainter& p, bool right, bool toEnd) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 110, 40));
  // Head and shaft overlap by one unit so that no gap shows: pointing right, the head begins at 9
  // and the shaft ends at 3 + 7 = 10; pointing left, the head ends at 15 and the shaft begins at
  // 14.
  const qreal tip = right ? 20 : 4;
  const qreal back = right ? 9 : 15;
  p.drawPolygon(QPolygonF({QPointF(tip, 12), QPointF(back, 4), QPointF(back, 20)}));
  p.drawRect(right ? QRectF(3, 9, 7, 6) : QRectF(14, 9, 7, 6));
  // The bar touches the tip: it starts at 20 on the right and ends at 2 + 2 = 4 on the left.
  if (toEnd) p.drawRect(right ? QRectF(20, 4, 2, 16) : QRectF(2, 4, 2, 16));
}

// A coloured badge carrying a short text: the build and controller steps.
void Badge(QPainter& p, const QColor& colour, const QString& text) {
  p.setPen(QPen(colour.darker(150), 1));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(1.5, 3.5, 21, 17), 3, 3);
  QFont font = p.font();
  // Three characters such as "ALL" need the smaller size to fit the badge; "SC" gets the larger
  // one.
  font.setPixelSize(text.size() > 2 ? 8 : 10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1, 3, 22, 18), Qt::AlignCenter, text);
}

// Draws two different icons: with the arrow a "?" in a smaller circle moved to the lower right,
// without it an "i" in a larger, centred circle.
void QuestionMark(QPainter& p, bool withArrow) {
  p.setPen(QPen(QColor(20, 60, 160), 1));
  p.setBrush(QColor(40, 90, 200));
  p.drawEllipse(QRectF(withArrow ? 10 : 4, withArrow ? 8 : 4, withArrow ? 13 : 16, withArrow ? 13 : 16));
  QFont font = p.font();
  font.setPixelSize(withArrow ? 11 : 13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(withArrow ? QRectF(10, 8, 13, 13) : QRectF(4, 4, 16, 16), Qt::AlignCenter,
             withArrow ? QStringLiteral("?") : QStringLiteral("i"));
  if (withArrow) {
    // Drawn after the circle, so that the pointer lies on top where the two meet.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(2, 15), QPointF(5, 12), QPointF(8, 17), QPointF(10, 16),
                             QPointF(7, 11), QPointF(11, 11)}));
  }
}

void Lines(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 1.5));
  // Gives three lines, at y = 10, 14 and 18, inside the outline drawn by Page.
  for (int y = 10; y <= 18; y += 4) p.drawLine(8, y, 17, y);
}

using Painter = std::function<void(QPainter&)>;

// Built at the first call and kept from then on. Names are matched exactly, upper and lower case
// included.
const std::map<QString, Painter>& Painters() {
  static const std::map<QString, Painter> painters = {
      {QStringLiteral("new"), [](QPainter& p) { Page(p); }},
      {QStringLiteral("open"), Folder},
      {QStringLiteral("print"), Printer},
      {QStringLiteral("labels"),
       [](QPainter& p) {
         Page(p, QColor(255, 250, 220));
         p.setPen(Qt::NoPen);
         const QColor aspects[] = {QColor(220, 30, 30), QColor(240, 170, 0), QColor(30, 160, 60)};
         for (int i = 0; i < 3; ++i) {
           p.setBrush(aspects[i]);
           // The circles start at 6, 11.2 and 16.4; the last ends at 21.4, just above the page's
           // lower edge at 22.
           p.drawEllipse(QRectF(9.5, 6 + i * 5.2, 5, 5));
         }
       }},
      {QStringLiteral("about"), [](QPainter& p) { QuestionMark(p, false); }},
      {QStringLiteral("contexthelp"), [](QPainter& p) { QuestionMark(p, true); }},
      {QStringLiteral("io"), [](QPainter& p) { Badge(p, QColor(40, 100, 170), QStringLiteral("I/O")); }},
      {QStringLiteral("conditioning"),
       [](QPainter& p) { Badge(p, QColor(130, 60, 160), QStringLiteral("SC")); }},
      {QStringLiteral("translation"),
       [](QPainter& p) { Badge(p, QColor(200, 110, 20), QStringLiteral("T")); }},
      {QStringLiteral("all"), [](QPainter& p) { Badge(p, QColor(30, 130, 60), QStringLiteral("ALL")); }},
      {QStringLiteral("multiemulator"),
       [](QPainter& p) { Badge(p, QColor(90, 90, 90), QStringLiteral("EM")); }},
      {QStringLiteral("test"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 40, 40), 1.2));
         p.setBrush(QColor(50, 50, 50));
         p.drawRoundedRect(QRectF(7, 1.5, 10, 21), 2, 2);
         p.setPen(Qt::NoPen);
         const QColor aspects[] = {QColor(230, 40, 40), QColor(250, 180, 0), QColor(40, 200, 70)};
         for (int i = 0; i < 3; ++i) {
           p.setBrush(aspects[i]);
           // Starts at 3.5, 9.7 and 15.9, so the last circle ends at 20.9, inside the housing that
           // reaches to 22.5.
           p.drawEllipse(QRectF(9.5, 3.5 + i * 6.2, 5, 5));
         }
       }},
      {QStringLiteral("save"), [](QPainter& p) { Disk(p, QColor(60, 90, 170)); }},
      {QStringLiteral("saveas"),
       [](QPainter& p) {
         Disk(p, QColor(60, 90, 170));
         p.setPen(QPen(QColor(200, 150, 0), 2));
         p.drawLine(13, 21, 22, 12);
       }},
      {QStringLiteral("close"),
       [](QPainter& p) {
         Page(p);
         p.setPen(QPen(QColor(200, 30, 30), 2.5));
         p.drawLine(8, 10, 17, 19);
         p.drawLine(17, 10, 8, 19);
       }},
      {QStringLiteral("previous"), [](QPainter& p) { Arrow(p, false, false); }},
      {QStringLiteral("next"), [](QPainter& p) { Arrow(p, true, false); }},
      {QStringLiteral("last"), [](QPainter& p) { Arrow(p, false, true); }},
      {QStringLiteral("goto"),
       [](QPainter& p) {
         Page(p);
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(30, 110, 40));
         // The head starts at 12 and the shaft ends at 13, the same overlap of one unit as in
         // Arrow.
         p.drawPolygon(QPolygonF({QPointF(18, 15), QPointF(12, 10), QPointF(12, 20)}));
         p.drawRect(QRectF(7, 13, 6, 4));
       }},
      {QStringLiteral("errors"),
       [](QPainter& p) {
         p.setPen(QPen(QColor(150, 20, 20), 1));
         p.setBrush(QColor(210, 40, 40));
         p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(22, 21), QPointF(2, 21)}));
         p.setPen(QPen(Qt::white, 2.5));
         p.drawLine(12, 8, 12, 14);
         // The dot of the exclamation mark; its size comes from the pen width of 2.5 set above.
         p.drawPoint(12, 18);
       }},
      {QStringLiteral("import"),
       [](QPainter& p) {
         Page(p);
         Lines(p, QColor(40, 100, 170));
       }},
      {QStringLiteral("merge"),
       [](QPainter& p) {
         Page(p, QColor(235, 245, 255));
         Lines(p, QColor(130, 60, 160));
       }},
  };
  return painters;
}

}  // namespace

QIcon ToolbarIcon(const QString& name) {
  QPixmap pixmap(kSize * 2, kSize * 2);
  // Set before the painter is created, so that its 24 units spread over the 48 pixels.
  pixmap.setDevicePixelRatio(2.0);
  // A new pixmap has undefined contents; without the fill they would show around the drawing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // For a missing name such as "zoom" the badge reads "ZO"; an empty name gives a badge without
  // text.
  const auto it = Painters().find(name);
  if (it != Painters().end())
    it->second(painter);
  else
    Badge(painter, QColor(110, 110, 110), name.left(2).toUpper());
  // Painting has to be finished before the pixmap is handed to the icon.
  painter.end();
  return QIcon(pixmap);
}
