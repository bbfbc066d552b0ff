#include "forms/framework/FormHost.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {
FormHost* g_formHost = nullptr;
}

FormHost* FormHost::Get() { return g_formHost; }

void FormHost::Install(FormHost* host) { g_formHost = host; }

ScrollAreaFormHost::ScrollAreaFormHost(QScrollArea* area) : area_(area) {
  auto* canvas = new QWidget;
  canvas->resize(1, 1);
  area->setWidgetResizable(false);
  area->setWidget(canvas);  // the area owns the canvas
  canvas_ = canvas;
}

void ScrollAreaFormHost::SetScrollSizes(const QSize& size) {
  if (!canvas_ || !area_) return;
  if (size.isEmpty()) {
    // No scrolling: the canvas fills the view, so a form that asks for none
    // shows whole; only a view smaller than what the canvas holds scrolls.
    QRect held(0, 0, 1, 1);
    for (const QWidget* child : canvas_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      held = held.united(child->geometry());
    canvas_->setMinimumSize(held.right() + 1, held.bottom() + 1);
    area_->setWidgetResizable(true);
    return;
  }
  area_->setWidgetResizable(false);
  canvas_->setMinimumSize(1, 1);
  canvas_->resize(size.expandedTo(QSize(1, 1)));
}

void ScrollAreaFormHost::ScrollToOrigin() {
  if (!area_) return;
  area_->horizontalScrollBar()->setValue(0);
  area_->verticalScrollBar()->setValue(0);
}

void ScrollAreaFormHost::SetScaleToFitSize(const QSize& size) { SetScrollSizes(size); }
