#pragma once

#include <memory>

#include "forms/controls/CVStatic.h"

// The printable copy of a combo box: its frame and the chosen text.
class CVCombo : public CVStatic {
 public:
  CVCombo(const QRect& rect, const QString& text, const QFont* font);
  ~CVCombo() override;

  void Draw(QPainter* painter) const;

  QRect m_rcFrame;
  std::unique_ptr<CVStatic> m_pCaption;
};
