#pragma once

#include <QSize>
#include <initializer_list>

class CVBaseFrm;
class CVGridContainer;

// The layout of the stage forms that keep a table of controls above their
// grid (stages in streams, prohibited, alternative and ignored moves): the
// form fills the view, its frame is inset by 5 and each grid sits in the
// frame 25 in from the left, right and bottom and gridTop down from its top.
class StageGridLayout {
 public:
  static constexpr int kFrameInset = 5;
  static constexpr int kGridInset = 25;

  // The form never gets smaller than minimum, so that its table of controls
  // stays whole; the view scrolls when it shows less.
  static void Layout(CVBaseFrm& form, std::initializer_list<CVGridContainer*> grids, int width, int height,
                     int gridTop, const QSize& minimum);
};
