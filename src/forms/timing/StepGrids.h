#pragma once

#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "datamodel/ValueRange.h"
#include "forms/framework/BaseFrm.h"

class CD32X32Array;
class CVGridContainer;
class QPainter;
class QRect;

// The two grids of the step screens (linked fixed time, manual step-on): a
// grid of the 32 step times above a grid of the stage each stream runs at
// each step, a row per stream. A blank steps cell is no stage; a blank step
// time is 0.
class StepGrids {
 public:
  static constexpr int kSteps = 32;
  static constexpr std::uint8_t kNoTime = 0;

  // The step times grid, with its own control id, and the steps grid, which
  // takes stages 0 to stages; both topInset down the form.
  static CVGridContainer* MakeTimesGrid(CVBaseFrm& form, int controlId, int topInset);
  static CVGridContainer* MakeStepsGrid(CVBaseFrm& form, int streams, int stages, int topInset);
  // The same, whose cells take the stages of the range (a blank cell is its none).
  static CVGridContainer* MakeStepsGrid(CVBaseFrm& form, int streams, const ValueRange& stages, int topInset);
  // Both grids at their places, at the scale that fits the step times grid in the area.
  static void Print(QPainter* painter, const QRect& area, CVGridContainer& stepTimes, CVGridContainer& steps,
                    bool withValues);

  // The grids from the stored steps (StepData::kNoStage blank) and step times (0 blank).
  template <class StepData>
  static void Load(StepData& data, int streams, CVGridContainer& steps, CVGridContainer& stepTimes) {
    LoadSteps(data, streams, StepData::kNoStage, steps);
    LoadTimes(data.GetStepTimes(), stepTimes);
  }
  // The grids into the stored steps and step times; true when anything changed.
  template <class StepData>
  static bool Store(StepData& data, int streams, const CVGridContainer& steps,
                    const CVGridContainer& stepTimes) {
    bool changed = StoreSteps(data, streams, StepData::kNoStage, steps);
    const ByteArray times = RowValues(stepTimes, 0, kNoTime);
    if (CVBaseFrm::ByteArraysDiffer(times, data.GetStepTimes())) {
      changed = true;
      data.SetStepTimes(times);
    }
    return changed;
  }

  // The numbers of a grid row's cells with text, by step; the other steps keep `blank`.
  static ByteArray RowValues(const CVGridContainer& grid, int row, std::uint8_t blank);

 private:
  static void LoadSteps(const CD32X32Array& matrix, int streams, std::uint8_t noStage,
                        CVGridContainer& steps);
  static void LoadTimes(const ByteArray& times, CVGridContainer& stepTimes);
  static bool StoreSteps(CD32X32Array& matrix, int streams, std::uint8_t noStage,
                         const CVGridContainer& steps);
};
