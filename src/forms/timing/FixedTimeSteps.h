#pragma once

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// The screen "Linked Fixed Time" (form type 36): the 32 steps of the linked
// fixed-time plan, a grid of step times above a grid of the stage each
// stream runs at each step. A blank steps cell means no stage (255); a blank
// step time is 0.
class CVFixedTimeSteps : public CVBaseFrm {
 public:
  static constexpr int kFormType = 36;
  static constexpr int kSteps = 32;
  // The step times grid's own control id (our own number), so that quiet
  // initialisation, which disables the steps grid (CVGridContainer::kControlId),
  // leaves the step times alone.
  static constexpr int kStepTimesGridId = 2451;

  CVFixedTimeSteps();
  ~CVFixedTimeSteps() override;

  // Prints the two grids only, both at the scale that fits the step times grid.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* StepTimesGrid() const { return m_pStepTimesGrid; }
  CVGridContainer* StepsGrid() const { return m_pStepsGrid; }

  int m_nStreams = 0;  // streams when the form was built
  int m_nStages = 0;   // stages when the form was built
  CVGridContainer* m_pStepTimesGrid = nullptr;
  CVGridContainer* m_pStepsGrid = nullptr;
};
