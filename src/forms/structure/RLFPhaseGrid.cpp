#include "forms/structure/RLFPhaseGrid.h"

#include "datamodel/Phases.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"

CVRLFPhaseGrid::CVRLFPhaseGrid(const Description& description)
    : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build), m_description(description) {
  m_nPhases = CDPhases::NumPhases();
  m_pGrid = new CVGridContainer(GridFormTemplate::MakeInit(*this, m_nPhases, m_nPhases, description.defaultType,
                                                           CVGridContainer::kPhaseLetters,
                                                           CVGridContainer::kPhaseLetters));
  m_pGrid->SetDiagonalBlocked(description.diagonalBlocked);
  m_pGrid->SetAxisTitles(description.colTitleId, description.rowTitleId);
  setFocusProxy(m_pGrid);
  m_pGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

CVRLFPhaseGrid::~CVRLFPhaseGrid() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

int CVRLFPhaseGrid::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  return GridFormTemplate::PrintGridForm(*this, *m_pGrid, painter, area, withValues);
}

void CVRLFPhaseGrid::Resize(unsigned, int cx, int cy) { GridFormTemplate::Layout(*this, *m_pGrid, cx, cy); }

void CVRLFPhaseGrid::Undo() {
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVRLFPhaseGrid::LoadFrmData() {
  const CD32X32Array* matrix = Matrix();
  if (!matrix) return;
  const bool numeric = m_description.defaultType == CVGridContainer::kNumeric;
  for (int r = 0; r < m_nPhases; ++r)
    for (int c = 0; c < m_nPhases; ++c) {
      const int value = matrix->GetAt(r, c);
      if (value <= 0) continue;  // blank, or a cell a damaged section lacks
      CVCell* cell = m_pGrid->FindOrAddCell(c + 1, r + 1, !numeric, 0);
      if (cell && numeric) cell->m_strText = QString::number(value);
    }
}

bool CVRLFPhaseGrid::SaveFrmData() {
  UpdateData(true);
  // Without the facility the edits are not kept, but the screen may be left.
  if (!CheckFacilityEnabled(m_description.facility)) return true;
  StartValidation();
  if (!PhaseMatrixForms::EndEdit(*m_pGrid)) {
    m_bValid = false;
    return FinishValidation();
  }
  FinishValidation();
  CD32X32Array* matrix = Matrix();
  if (!matrix) return true;
  const bool numeric = m_description.defaultType == CVGridContainer::kNumeric;
  for (int r = 1; r <= m_nPhases; ++r) {
    ByteArray row(static_cast<std::size_t>(m_nPhases), 0);
    for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(r - 1)]) {
      if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > m_nPhases) continue;
      const int value = numeric ? cell->GetIntValue() : 1;
      if (value >= 0 && value <= 255) row[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
    }
    if (PhaseMatrixForms::StoreRow(*matrix, r - 1, row)) m_bDataChanged = true;
  }
  return true;
}
