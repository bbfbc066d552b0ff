/*
 * Draws a one-pixel black frame inset by 1, then the text inset by 3 through a CVStatic caption,
 * which sets its own font, pen and background.
 */
#include "forms/controls/CVEdit.h"

#include <QPainter>

CVEdit::CVEdit(const QRect& rect, const QString& text, const QFont* font)
    : CVStatic(rect, text, font),
      m_rcFrame(rect.adjusted(1, 1, -1, -1)),
      m_pCaption(std::make_unique<CVStatic>(rect.adjusted(3, 3, -3, -3), text, font)) {}

CVEdit::~CVEdit() = default;

void CVEdit::Draw(QPainter* painter) const {
  painter->setPen(QPen(Qt::black, 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(m_rcFrame);
  m_pCaption->Draw(painter, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}
