#pragma once

#include <memory>

#include "forms/controls/CVStatic.h"

// The printable copy of a group box: its frame and the caption, whose white background breaks the top line.
class CVGroupBox : public CVStatic {
 public:
  CVGroupBox(const QRect& rect, const QString& text, const QFont* font);
  ~CVGroupBox() override;

  void Draw(QPainter* painter) const;

  QRect m_rcFrame;
  std::unique_ptr<CVStatic> m_pCaption;
};
