#pragma once

#include <memory>

#include "forms/controls/CVStatic.h"

// The printable copy of a check box, radio button or three-state button: the
// indicator square (12 by 12) and the caption beside it.
class CVRadioButton : public CVStatic {
 public:
  // The style byte of the button: its kind in the low nibble, 0x20 for text left of the box.
  static constexpr int kLeftText = 0x20;
  static constexpr int kSquareBit = 0x02;
  // Check states.
  static constexpr int kUnchecked = 0;
  static constexpr int kChecked = 1;
  static constexpr int kIndeterminate = 2;

  CVRadioButton(const QRect& rect, const QString& text, const QFont* font, int style, int check);
  ~CVRadioButton() override;

  void Draw(QPainter* painter) const;

  QRect m_rcBox;
  std::unique_ptr<CVStatic> m_pCaption;
  bool m_bSquare;  // a check box rather than a radio button
  int m_nCheck;
};
