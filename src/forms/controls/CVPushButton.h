#pragma once

#include <memory>

#include "forms/controls/CVStatic.h"

// The printable copy of a push button: its frame and the caption centred in it.
class CVPushButton : public CVStatic {
 public:
  CVPushButton(const QRect& rect, const QString& text, const QFont* font);
  ~CVPushButton() override;

  void Draw(QPainter* painter) const;

  QRect m_rcFrame;
  std::unique_ptr<CVStatic> m_pCaption;
};
