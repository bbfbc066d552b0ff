/*
 * Draws the frame line first and the caption second: the caption's opaque white background has to
 * cover the top line behind the text.
 */
#include "forms/controls/CVGroupBox.h"

#include <QPainter>

CVGroupBox::CVGroupBox(const QRect& rect, const QString& text, const QFont* font)
    : CVStatic(rect, text, font),
      m_rcFrame(rect.adjusted(1, 1, -1, -1)),
      m_pCaption(std::make_unique<CVStatic>(rect.adjusted(11, -4, -11, -11), text, font)) {}

CVGroupBox::~CVGroupBox() = default;

void CVGroupBox::Draw(QPainter* painter) const {
  painter->setPen(QPen(Qt::black, 1));
  painter->setBrush(Qt::NoBrush);
  // Four lines rather than a rectangle, so that the caption drawn over the top one interrupts it.
  const QPoint topLeft = m_rcFrame.topLeft();
  // The width is added rather than taken from QRect::right(), which is one less: a frame at x 1,
  // 98 wide, gets its right line at 99.
  const QPoint topRight(m_rcFrame.x() + m_rcFrame.width(), m_rcFrame.y());
  const QPoint bottomRight(m_rcFrame.x() + m_rcFrame.width(), m_rcFrame.y() + m_rcFrame.height());
  const QPoint bottomLeft(m_rcFrame.x(), m_rcFrame.y() + m_rcFrame.height());
  const QPoint corners[] = {topLeft, topRight, bottomRight, bottomLeft, topLeft};
  painter->drawPolyline(corners, 5);
  m_pCaption->Draw(painter, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic);
}
