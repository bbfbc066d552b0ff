#pragma once

#include <memory>

#include "forms/controls/CVStatic.h"

// The printable copy of an edit box or date picker: its frame and its contents.
class CVEdit : public CVStatic {
 public:
  CVEdit(const QRect& rect, const QString& text, const QFont* font);
  ~CVEdit() override;

  void Draw(QPainter* painter) const;

  QRect m_rcFrame;
  std::unique_ptr<CVStatic> m_pCaption;
};
