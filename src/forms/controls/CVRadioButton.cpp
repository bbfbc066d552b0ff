/*
 * Splits the control's rectangle into a 12 by 12 indicator and a caption, on the sides the style
 * asks for, and draws both. The constructor fixes the geometry and the shape; Draw reads them and
 * adds a tick or dot for kChecked alone.
 */
#include "forms/controls/CVRadioButton.h"

#include <QPainter>

namespace {
constexpr int kBoxSize = 12;
constexpr int kCaptionGap = 17;  // from the box's near edge to the caption
constexpr int kDotInset = 4;
}  // namespace

CVRadioButton::CVRadioButton(const QRect& rect, const QString& text, const QFont* font, int style, int check)
    : CVStatic(rect, text, font), m_bSquare((style & kSquareBit) != 0), m_nCheck(check) {
  const int l = rect.x(), t = rect.y(), r = rect.x() + rect.width(), b = rect.y() + rect.height();
  // In a control from 0 to 100 the box takes 88 to 100 and the caption ends at 83, which leaves 5
  // pixels between them.
  if (style & kLeftText) {
    m_rcBox = Edges(r - kBoxSize, t, r, t + kBoxSize);
    m_pCaption = std::make_unique<CVStatic>(Edges(l, t, r - kCaptionGap, b), text, font);
  } else {
    m_rcBox = Edges(l, t, l + kBoxSize, t + kBoxSize);
    m_pCaption = std::make_unique<CVStatic>(Edges(l + kCaptionGap, t, r, b), text, font);
  }
}

CVRadioButton::~CVRadioButton() = default;

void CVRadioButton::Draw(QPainter* painter) const {
  painter->setPen(QPen(Qt::black, 1));
  painter->setBrush(Qt::NoBrush);
  const int l = m_rcBox.x(), t = m_rcBox.y();
  const int r = l + m_rcBox.width(), b = t + m_rcBox.height();
  const bool checked = m_nCheck == kChecked;
  if (m_bSquare) {
    painter->drawRect(m_rcBox);
    if (checked) {
      // For a box from 0 to 12 the tick runs from (2, 6) down to (4, 10) and up to (10, 2).
      const QPoint start(l + 2, b - (b - t - 4) / 2 - 2);
      const QPoint bottom((r - 2 - (l + 2)) / 3 + l + 2, b - 2);
      const QPoint end(r - 2, t + 2);
      painter->drawLine(start, bottom);
      painter->drawLine(bottom, end);
    }
  } else {
    painter->drawEllipse(m_rcBox);
    if (checked) {
      painter->setBrush(Qt::black);
      painter->drawEllipse(m_rcBox.adjusted(kDotInset, kDotInset, -kDotInset, -kDotInset));
      painter->setBrush(Qt::NoBrush);
    }
  }
  m_pCaption->Draw(painter, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic);
}
