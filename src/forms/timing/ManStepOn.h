#pragma once

#include <array>

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

// The screen "Manual Step On" (form type 48): the all-red stage of every
// stream, and the manual step-on sequence on two grids, the 32 step times
// above the stage each stream steps to at each step. A blank step cell is no
// stage (255); a blank step time is 0.
class CVManStepOn : public CVBaseFrm {
 public:
  static constexpr int kFormType = 48;
  static constexpr int kTemplateId = 203;
  static constexpr int kSteps = 32;
  static constexpr int kStreams = 8;
  static int AllRedId(int stream) { return 2415 + stream; }
  // The step times grid's own control id (our own number), apart from the steps grid's.
  static constexpr int kStepTimesGridId = 2451;

  CVManStepOn();
  ~CVManStepOn() override;

  // Prints the all-red boxes without the frame, then both grids at the scale
  // that fits the step times grid.
  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;
  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* StepTimesGrid() const { return m_pStepTimesGrid; }
  CVGridContainer* StepsGrid() const { return m_pStepsGrid; }

  // The all-red stage of each stream; a blank box is INT_MAX.
  std::array<int, kStreams> m_allRed{};
  std::array<int, kStreams> m_allRedIds{};
  std::array<int*, kStreams> m_allRedPtrs{};
  int m_nStreams = 0;  // streams when the form was built
  int m_nStages = 0;   // stages when the form was built
  CVGridContainer* m_pStepTimesGrid = nullptr;
  CVGridContainer* m_pStepsGrid = nullptr;
};
