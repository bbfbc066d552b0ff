/*
 * Shows a phase-by-phase grid and copies it to and from the matrix that the derived class returns
 * from Matrix(); the description picks numbers or marks. The constructor only builds the grid:
 * LoadFrmData has to fill it, and SaveFrmData checks the facility and the entries before it
 * stores.
 */
#include "forms/structure/RLFPhaseGrid.h"

#include "datamodel/Phases.h"
#include "forms/framework/GridFormTemplate.h"

// The description is held by reference, so it must outlive the form; the derived classes pass
// constants of namespace scope.
CVRLFPhaseGrid::CVRLFPhaseGrid(const Description& description) : m_description(description) {
  m_nPhases = CDPhases::NumPhases();
  m_pGrid = new CVGridContainer(
      GridFormTemplate::MakeInit(*this, m_nPhases, m_nPhases, description.defaultType,
                                 CVGridContainer::kPhaseLetters, CVGridContainer::kPhaseLetters));
  m_pGrid->SetDiagonalBlocked(description.diagonalBlocked);
  m_pGrid->SetAxisTitles(description.colTitleId, description.rowTitleId);
  setFocusProxy(m_pGrid);
  m_pGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

void CVRLFPhaseGrid::LoadFrmData() {
  const CD32X32Array* matrix = Matrix();
  if (!matrix) return;
  // 0 is a blank cell, as is a cell a damaged section lacks.
  if (IsNumeric())
    ShowNumbers(*matrix, m_nPhases, m_nPhases, 0);
  else
    ShowMarks(*matrix, m_nPhases, m_nPhases, [this](int) { return m_description.defaultType; });
}

bool CVRLFPhaseGrid::SaveFrmData() {
  UpdateData(true);
  // Without the facility the edits are not kept, but the screen may be left.
  if (!CheckFacilityEnabled(m_description.facility)) return true;
  if (!ValidateGrid()) return false;
  CD32X32Array* matrix = Matrix();
  if (!matrix) return true;
  // A mark carries no number, so a set cell is stored as 1.
  const ValueOfCell set = [](const CVCell&) { return 1; };
  StoreRows(*matrix, m_nPhases, m_nPhases, 0, IsNumeric() ? ValueOfCell(CellNumber) : set);
  return true;
}
