#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "forms/controls/GridContainer.h"

class CVBaseFrm;
class QPainter;

// What the grid forms share: dialog template 170 with its frame, the grid's
// place on the form, the quiet-initialisation registration and the printing
// of the grid scaled to the page.
class GridFormTemplate {
 public:
  static constexpr int kTemplateId = 170;
  static constexpr int kFrameId = 1862;            // "This is the base dialog for Grid Forms"
  static constexpr int kClearGridButtonId = 2396;  // "Clear Grid Data", hidden
  static constexpr int kStaticTextId = 2411;       // "static", hidden
  // The grid keeps this far inside the form's frame.
  static constexpr int kGridInsetLeft = 25;
  static constexpr int kGridInsetTop = 80;
  static constexpr int kGridInsetRight = 25;
  static constexpr int kGridInsetBottom = 25;
  static constexpr int kFrameInset = 5;
  // The printout is at most this many tenths of the grid's screen size.
  static constexpr int kMaxPrintScale = 12;

  // Builds the controls of template 170 on a form.
  static void Build(CVBaseFrm& form);
  // The frame of a grid form's own template, 640 by 480, with its title.
  static void AddFrame(CVBaseFrm& form, const QString& title);
  // The grid's record: the form as parent, the form's client rectangle inset for the grid.
  static GRID_INIT MakeInit(CVBaseFrm& form, int columns, int rows, int defaultType, int colHeaderStyle,
                            int rowHeaderStyle, int topInset = kGridInsetTop);
  // A rectangle inset by the grid's margins; a form on its own template may keep the grid lower.
  static QRect GridArea(const QRect& outer, int topInset = kGridInsetTop);
  // The main view's client size, when the form sits in the view; empty otherwise.
  static QSize ViewClientSize(const CVBaseFrm& form);
  // The view does not scroll a grid form (the grid scrolls itself): the form
  // takes the view's client size and lays itself out for it.
  static void FitToView(CVBaseFrm& form);
  // The form at (0, 0, width, height), its frame inset by 5, the grid inside the frame.
  static void Layout(CVBaseFrm& form, CVGridContainer& grid, int width, int height,
                     int topInset = kGridInsetTop);
  // Every control of the form but static texts joins the quiet-initialisation
  // list (which grows with every load), then the site's flag is applied.
  static void RegisterQuietInitControls(CVBaseFrm& form);
  // Tenths of the screen size at which the grid, placed at its place on the
  // form, fits the printing area: from 1 to 12.
  static int PrintScale(const QRect& area, const QPoint& gridTopLeft, const QRect& content);
  // Draws the grid at its place on the form, scaled to fit the area, on the
  // painter's current mapping; withValues draws the cells.
  static void PrintGrid(QPainter* painter, CVGridContainer& grid, const QRect& area, bool withValues);
  // The grid forms' printing of a page: the frame hidden, the form's own
  // controls through the base printing (form's client rectangle as the area,
  // the painter's state not saved), then the grid as PrintGrid does. Returns 0:
  // a grid form has one page.
  static int PrintGridForm(CVBaseFrm& form, CVGridContainer& grid, QPainter* painter, const QRect& area,
                           bool withValues);
};
