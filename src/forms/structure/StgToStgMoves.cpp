#include "forms/structure/StgToStgMoves.h"

#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"

namespace {

constexpr int kToStageTitle = 42221;    // "To Stage", above the grid
constexpr int kFromStageTitle = 42222;  // "From Stage", left of the grid
// CheckFacilityEnabled's kind for Extend All Red (warning 41805).
constexpr unsigned kExtendAllRedFacility = 12;

}  // namespace

CVStgToStgMoves::CVStgToStgMoves() {
  m_nStages = CDStages::NumStages();
  m_pGrid = new CVGridContainer(
      GridFormTemplate::MakeInit(*this, m_nStages, m_nStages, CVGridContainer::kNumeric,
                                 CVGridContainer::kNumbersFromZero, CVGridContainer::kNumbersFromZero));
  // A stage has no move to itself.
  m_pGrid->SetDiagonalBlocked(true);
  m_pGrid->SetValueLimits(kMinMove, kMaxMove + 1, QString());
  m_pGrid->SetAxisTitles(kToStageTitle, kFromStageTitle);
  GridFormTemplate::FitToView(*this);
}

void CVStgToStgMoves::LoadFrmData() {
  // 0 is a blank cell, as is a cell the matrix lacks.
  if (CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance()) ShowNumbers(*moves, m_nStages, m_nStages, 0);
  GridFormTemplate::RegisterQuietInitControls(*this);
}

bool CVStgToStgMoves::SaveFrmData() {
  const bool ended = PhaseMatrixForms::EndEdit(*m_pGrid);
  // The warning comes on every validation while the facility is off; the edits are not stored.
  if (!CheckFacilityEnabled(kExtendAllRedFacility) || !ended) return ended;
  CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance();
  if (!moves) return ended;
  for (int r = 1; r <= m_nStages; ++r) {
    const ByteArray row = GridRow(r - 1, m_nStages, 0, CellNumber);
    if (ByteArraysDiffer(row, moves->GetRow(r - 1))) {
      m_bDataChanged = true;
      moves->SetRow(r - 1, row);
    }
  }
  return ended;
}
