#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;

// The printable copy of a static text of a form, and the caption part of
// every other printable control. Rectangles are in the form's client
// coordinates, the units the print mapping scales onto the sheet.
class CVStatic {
 public:
  CVStatic(const QRect& rect, const QString& text, const QFont* font);
  virtual ~CVStatic();
  CVStatic(const CVStatic&) = delete;
  CVStatic& operator=(const CVStatic&) = delete;

  // White background, the print font, the text in the rectangle with the Qt
  // text flags given; in grey when greyed.
  void Draw(QPainter* painter, int format) const;

  // A rectangle given by its edges, right and bottom outside it as the controls' placements give them.
  static QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
  }

  QRect m_rect;
  QString m_strText;
  const QFont* m_pFont;    // the form's print font, not owned; null draws in the painter's font
  bool m_bGreyed = false;  // the control was disabled on the form
};
