/*
 * Draws the marker as one open, antialiased line and gives the painter back with its pen and hints
 * as before.
 */
#include "forms/link/ActivityMarker.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>

void DrawActivityMarker(QPainter& painter, int x) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 0, 0), 2));
  const QPoint marker[] = {{x, 70}, {x + 10, 80}, {x + 10, 70}, {x + 20, 80}};
  painter.drawPolyline(marker, 4);
  painter.restore();
}
