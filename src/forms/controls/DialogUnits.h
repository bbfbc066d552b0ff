#pragma once

#include <QRect>

// The fixed templates (146 the paged text forms, 202 the maze) are laid out in
// dialog units: a unit is 3/2 pixel across and 13/8 pixel down at the forms' font.
inline QRect FromDialogUnits(int x, int y, int w, int h) {
  return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}
