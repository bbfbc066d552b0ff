/*
 * Builds, prints, fills and reads back the pair of grids that the step screens share. It keeps no
 * state: the caller passes in the grids and the data. Grid cells count columns and rows from 1,
 * while the stored arrays and the row lists count from 0, so the load and store functions shift
 * between the two. Blank cells stand for the no-stage value or a zero time, and both directions
 * must agree on that for an untouched grid to store as unchanged.
 */
#include "forms/timing/StepGrids.h"

#include <QPainter>

#include "datamodel/32X32Array.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/ControlId.h"
#include "forms/framework/GridFormTemplate.h"
#include "foundation/StringTable.h"

namespace {

constexpr int kStepTimeTitle = 42056;  // "Step Time", above the step times
constexpr int kStepsTitle = 42250;     // "Steps", above the steps grid
constexpr int kStreamsTitle = 42251;   // "Streams", left of the steps grid

// Translating before scaling keeps the grid's corner where it is on the form and shrinks only its
// contents. The save and restore let the next grid start from the caller's transform.
void DrawGridAt(QPainter* painter, CVGridContainer& grid, double scale, bool withValues) {
  painter->save();
  painter->translate(grid.geometry().topLeft());
  painter->scale(scale, scale);
  grid.DrawGrid(painter, withValues, true);
  painter->restore();
}

}  // namespace

CVGridContainer* StepGrids::MakeTimesGrid(CVBaseFrm& form, int controlId, int topInset) {
  auto* grid = new CVGridContainer(GridFormTemplate::MakeInit(form, kSteps, 1, CVGridContainer::kNumeric,
                                                              CVGridContainer::kNumbersFromZero,
                                                              CVGridContainer::kBlankHeaders, topInset));
  ControlId::Set(grid, controlId);
  grid->SetAxisTitles(LoadText(kStepTimeTitle), QString());
  return grid;
}

CVGridContainer* StepGrids::MakeStepsGrid(CVBaseFrm& form, int streams, int stages, int topInset) {
  auto* grid = new CVGridContainer(GridFormTemplate::MakeInit(
      form, kSteps, streams, CVGridContainer::kNumeric, CVGridContainer::kNumbersFromZero,
      CVGridContainer::kNumbersFromZero, topInset));
  grid->SetAxisTitles(kStepsTitle, kStreamsTitle);
  grid->SetValueLimits(0, stages, QString());
  return grid;
}

CVGridContainer* StepGrids::MakeStepsGrid(CVBaseFrm& form, int streams, const ValueRange& stages,
                                          int topInset) {
  // The limit of 0 given here is only a placeholder, replaced below: a range of 1 to 7 sets the
  // limits 1 and 8.
  CVGridContainer* grid = MakeStepsGrid(form, streams, 0, topInset);
  // The grid's upper limit is the first value it refuses.
  grid->SetValueLimits(static_cast<int>(stages.low), static_cast<int>(stages.high + 1), QString());
  return grid;
}

void StepGrids::Print(QPainter* painter, const QRect& area, CVGridContainer& stepTimes,
                      CVGridContainer& steps, bool withValues) {
  // The scale is in tenths, so 8 means 0.8; dividing by 10.0 rather than 10 keeps the fraction. It
  // is worked out from the step times grid alone and used for both, so that their columns stay in
  // line.
  const int tenths =
      GridFormTemplate::PrintScale(area, stepTimes.geometry().topLeft(), stepTimes.m_rcContent);
  DrawGridAt(painter, stepTimes, tenths / 10.0, withValues);
  DrawGridAt(painter, steps, tenths / 10.0, withValues);
}

// Skipped steps leave their cells alone rather than clearing them, so the grid should hold no
// earlier entries. Stage 3 of stream 0 at step 4 goes to column 5, row 1.
void StepGrids::LoadSteps(const CD32X32Array& matrix, int streams, std::uint8_t noStage,
                          CVGridContainer& steps) {
  for (int r = 0; r < streams; ++r)
    for (int c = 0; c < kSteps; ++c) {
      const int stage = matrix.GetAt(r, c);
      if (stage < 0 || stage == noStage) continue;
      if (CVCell* cell = steps.FindOrAddCell(c + 1, r + 1, false, 0))
        cell->m_strText = QString::number(stage);
    }
}

// An array shorter than 32 leaves the remaining steps blank, and a longer one is read only up to
// step 31.
void StepGrids::LoadTimes(const ByteArray& times, CVGridContainer& stepTimes) {
  for (int c = 0; c < kSteps && c < static_cast<int>(times.size()); ++c) {
    if (times[static_cast<std::size_t>(c)] == kNoTime) continue;
    if (CVCell* cell = stepTimes.FindOrAddCell(c + 1, 1, false, 0))
      cell->m_strText = QString::number(times[static_cast<std::size_t>(c)]);
  }
}

// The result has 32 values whatever the grid holds, and a row outside the grid gives blanks
// throughout. Text in column 3 sets index 2.
ByteArray StepGrids::RowValues(const CVGridContainer& grid, int row, std::uint8_t blank) {
  ByteArray values(kSteps, blank);
  if (row < 0 || row >= static_cast<int>(grid.m_pRowLists.size())) return values;
  for (const auto& cell : grid.m_pRowLists[static_cast<std::size_t>(row)]) {
    if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > kSteps) continue;
    // The grid's limits kept every entry to a byte; anything else is not stored.
    const int value = cell->GetIntValue();
    if (value >= 0 && value <= 255)
      values[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
  }
  return values;
}

// Compares whole rows and sets only those that differ, so the result tells the caller whether
// anything was stored. Matrix rows from `streams` on are left as they were.
bool StepGrids::StoreSteps(CD32X32Array& matrix, int streams, std::uint8_t noStage,
                           const CVGridContainer& steps) {
  bool changed = false;
  for (int r = 0; r < streams; ++r) {
    const ByteArray row = RowValues(steps, r, noStage);
    if (CVBaseFrm::ByteArraysDiffer(row, matrix.GetRow(r))) {
      changed = true;
      matrix.SetRow(r, row);
    }
  }
  return changed;
}
