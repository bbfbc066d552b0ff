/*
 * Fits a form to the visible part of its view, then moves the frame and gives the grids passed in
 * one common rectangle, so that switching between them does not shift the picture.
 */
#include "forms/structure/StageGridLayout.h"

#include <algorithm>

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/FormHost.h"
#include "forms/framework/GridFormTemplate.h"

void StageGridLayout::Layout(CVBaseFrm& form, std::initializer_list<CVGridContainer*> grids, int width,
                             int height, int gridTop, const QSize& minimum) {
  // The view passes its outer size; the form keeps to what the view shows, so that the grid scrolls, not the
  // view.
  const QSize view = GridFormTemplate::ViewClientSize(form);
  if (!view.isEmpty()) {
    width = std::min(width, view.width());
    height = std::min(height, view.height());
  }
  // The minimum is applied after the cut to the view and so wins: a view 300 wide with a minimum
  // of 400 gives a form of 400, which the host then scrolls.
  width = std::max(width, minimum.width());
  height = std::max(height, minimum.height());
  form.setGeometry(0, 0, width, height);
  if (FormHost* host = FormHost::Get(); host && !view.isEmpty()) host->SetScrollSizes(QSize(width, height));
  const QRect frame = form.rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
  if (QWidget* box = form.Control(CVBaseFrm::kFrameGroupBoxId)) box->setGeometry(frame);
  // For a form 500 wide the frame runs from 5 to 495 and the grids from 30 to 470.
  const QRect area = frame.adjusted(kGridInset, gridTop, -kGridInset, -kGridInset);
  for (CVGridContainer* grid : grids)
    if (grid) grid->Resize(area.x(), area.y(), area.x() + area.width(), area.y() + area.height());
}
