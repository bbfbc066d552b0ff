/*
 * Paints one text on an opaque white ground. Draw leaves its pen, font and background set on the
 * painter, so whoever draws lines next has to set a pen again.
 */
#include "forms/controls/CVStatic.h"

#include <QPainter>

#include "forms/controls/FormPalette.h"

CVStatic::CVStatic(const QRect& rect, const QString& text, const QFont* font)
    : m_rect(rect), m_strText(text), m_pFont(font) {}

CVStatic::~CVStatic() = default;

void CVStatic::Draw(QPainter* painter, int format) const {
  painter->setBackgroundMode(Qt::OpaqueMode);
  painter->setBackground(Qt::white);
  if (m_pFont) painter->setFont(*m_pFont);
  // A disabled control's text in the grey the screen gives it.
  painter->setPen(m_bGreyed ? FormPalette::kDisabledText : QColor(Qt::black));
  painter->drawText(m_rect, format, m_strText);
}
