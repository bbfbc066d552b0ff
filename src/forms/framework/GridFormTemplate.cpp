/*
 * Gives grid forms a common frame, one rule for where the grid goes, and printing at a scale that
 * fits the page. On screen, sizes run inwards: the view's visible size goes to the form's Resize,
 * and Layout derives form, frame and grid from a width and height. Printing reads the grid's
 * position back from its geometry, so the grid must be placed before it is printed. No state is
 * kept here between calls.
 */
#include "forms/framework/GridFormTemplate.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "forms/controls/TemplateControls.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/FormHost.h"

namespace {
// The template's own size; the form takes the view's size once it is laid out.
constexpr int kTemplateWidth = 640;
constexpr int kTemplateHeight = 480;
}  // namespace

void GridFormTemplate::Build(CVBaseFrm& form) {
  AddFrame(form, QStringLiteral("This is the base dialog for Grid Forms"));
  AddButton(form, kClearGridButtonId, QStringLiteral("Clear Grid Data"), QRect(30, 40, 120, 26))->hide();
  AddLabel(form, kStaticTextId, QStringLiteral("static"), QRect(160, 44, 440, 20))->hide();
}

// The group box lies at (5, 5) and measures 630 by 470: the template's 640 by 480 less the inset
// on both sides.
void GridFormTemplate::AddFrame(CVBaseFrm& form, const QString& title) {
  AddGroup(
      form, kFrameId, title,
      QRect(kFrameInset, kFrameInset, kTemplateWidth - 2 * kFrameInset, kTemplateHeight - 2 * kFrameInset));
}

QRect GridFormTemplate::GridArea(const QRect& outer, int topInset) {
  return outer.adjusted(kGridInsetLeft, topInset, -kGridInsetRight, -kGridInsetBottom);
}

GRID_INIT GridFormTemplate::MakeInit(CVBaseFrm& form, int columns, int rows, int defaultType,
                                     int colHeaderStyle, int rowHeaderStyle, int topInset) {
  GRID_INIT init;
  init.parent = &form;
  // This first area is inset from the form itself, so it starts at (25, 80); Layout insets from
  // the frame and moves it to (30, 85).
  init.SetArea(GridArea(form.rect(), topInset));
  init.columns = columns;
  init.rows = rows;
  init.defaultType = defaultType;
  init.colHeaderStyle = colHeaderStyle;
  init.rowHeaderStyle = rowHeaderStyle;
  return init;
}

QSize GridFormTemplate::ViewClientSize(const CVBaseFrm& form) {
  // The form sits on the view's canvas, inside the view's viewport.
  const QWidget* canvas = form.parentWidget();
  const QWidget* viewport = canvas ? canvas->parentWidget() : nullptr;
  if (!viewport || !qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget())) return {};
  return viewport->size();
}

void GridFormTemplate::FitToView(CVBaseFrm& form) {
  const QSize view = ViewClientSize(form);
  // Outside a view the form's present size is passed on, so Resize is called either way.
  const QSize size = view.isEmpty() ? form.size() : view;
  form.Resize(0, size.width(), size.height());
}

void GridFormTemplate::Layout(CVBaseFrm& form, CVGridContainer& grid, int width, int height, int topInset) {
  // The view passes its outer size; the form keeps to what the view shows, so nothing scrolls.
  const QSize view = ViewClientSize(form);
  if (!view.isEmpty()) {
    width = std::min(width, view.width());
    height = std::min(height, view.height());
  }
  form.setGeometry(0, 0, width, height);
  // A form outside the view must leave the host alone, or laying it out would change the scroll
  // extent of whatever the view is showing.
  if (FormHost* host = FormHost::Get(); host && !view.isEmpty()) host->SetScrollSizes(QSize(width, height));
  const QRect frame = form.rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset);
  if (QWidget* box = form.Control(kFrameId)) box->setGeometry(frame);
  const QRect area = GridArea(frame, topInset);
  // Resize takes left, top, right and bottom, not a width and height. At 800 by 600 with the
  // default inset, the frame is 790 by 590 at (5, 5) and the call is Resize(30, 85, 770, 570).
  grid.Resize(area.x(), area.y(), area.x() + area.width(), area.y() + area.height());
}

void GridFormTemplate::RegisterQuietInitControls(CVBaseFrm& form) {
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const int id = ControlId::Of(child);
    if (id != 0 && !qobject_cast<QLabel*>(child)) form.m_quietInitIds.append(id);
  }
  form.ApplyQuietInitialisation();
}

// Whole tenths, rounded down, and the tighter direction wins. With an area of 1000 by 700 at the
// origin, the grid at (30, 85) and content of 1200 by 400, across is 9700 / 1200 = 8 and down is
// 15 capped to 12, so the grid prints at 0.8.
int GridFormTemplate::PrintScale(const QRect& area, const QPoint& gridTopLeft, const QRect& content) {
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  const int across = std::min(kMaxPrintScale, 10 * (right - gridTopLeft.x()) / std::max(1, content.width()));
  const int down = std::min(kMaxPrintScale, 10 * (bottom - gridTopLeft.y()) / std::max(1, content.height()));
  // An area that leaves no room still prints the grid, at a tenth of its size, never mirrored.
  return std::max(1, std::min(across, down));
}

void GridFormTemplate::PrintGrid(QPainter* painter, CVGridContainer& grid, const QRect& area,
                                 bool withValues) {
  const QPoint topLeft = grid.geometry().topLeft();
  const double scale = PrintScale(area, topLeft, grid.m_rcContent) / 10.0;
  painter->save();
  // Moving before scaling keeps the grid's corner at its unscaled place on the form; the other
  // order would scale the offset too.
  painter->translate(topLeft);
  painter->scale(scale, scale);
  grid.DrawGrid(painter, withValues, true);
  painter->restore();
}

int GridFormTemplate::PrintGridForm(CVBaseFrm& form, CVGridContainer& grid, QPainter* painter,
                                    const QRect& area, bool withValues) {
  form.ShowItem(kFrameId, false);
  // The qualified name bypasses virtual dispatch, so a form whose own PrintForm calls this
  // function does not re-enter itself.
  form.CVBaseFrm::PrintForm(painter, form.rect(), withValues, false);
  PrintGrid(painter, grid, area, withValues);
  return 0;
}
