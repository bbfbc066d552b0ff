#include "forms/structure/StgToStgMoves.h"

#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "forms/framework/GridFormTemplate.h"

namespace {

constexpr int kToStageTitle = 42221;    // "To Stage", above the grid
constexpr int kFromStageTitle = 42222;  // "From Stage", left of the grid
// CheckFacilityEnabled's kind for Extend All Red (warning 41805).
constexpr unsigned kExtendAllRedFacility = 12;

}  // namespace

CVStgToStgMoves::CVStgToStgMoves() : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build) {
  m_nStages = CDStages::NumStages();
  m_pGrid = new CVGridContainer(GridFormTemplate::MakeInit(*this, m_nStages, m_nStages, CVGridContainer::kNumeric,
                                                           CVGridContainer::kNumbersFromZero,
                                                           CVGridContainer::kNumbersFromZero));
  // A stage has no move to itself.
  m_pGrid->SetDiagonalBlocked(true);
  m_pGrid->SetValueLimits(kMinMove, kMaxMove + 1, QString());
  m_pGrid->SetAxisTitles(kToStageTitle, kFromStageTitle);
  GridFormTemplate::FitToView(*this);
}

CVStgToStgMoves::~CVStgToStgMoves() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

int CVStgToStgMoves::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  return GridFormTemplate::PrintGridForm(*this, *m_pGrid, painter, area, withValues);
}

void CVStgToStgMoves::Resize(unsigned, int cx, int cy) { GridFormTemplate::Layout(*this, *m_pGrid, cx, cy); }

void CVStgToStgMoves::Undo() {
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVStgToStgMoves::LoadFrmData() {
  if (CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance()) {
    for (int r = 0; r < m_nStages; ++r)
      for (int c = 0; c < m_nStages; ++c) {
        const int value = moves->GetAt(r, c);
        if (value <= 0) continue;  // 0 is a blank cell, -1 a cell the matrix lacks
        if (CVCell* cell = m_pGrid->FindOrAddCell(c + 1, r + 1, false, CVGridContainer::kNumeric))
          cell->m_strText = QString::number(value);
      }
  }
  GridFormTemplate::RegisterQuietInitControls(*this);
}

bool CVStgToStgMoves::SaveFrmData() {
  bool ended = true;
  if (CVCell* current = m_pGrid->m_pCurrentCell) ended = current->CommitEdit();
  // The warning comes on every validation while the facility is off; the edits are not stored.
  if (!CheckFacilityEnabled(kExtendAllRedFacility) || !ended) return ended;
  CDStgToStgMoves* moves = CDStgToStgMoves::GetInstance();
  if (!moves) return ended;
  for (int r = 1; r <= m_nStages; ++r) {
    ByteArray row(static_cast<std::size_t>(m_nStages), 0);
    for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(r - 1)]) {
      const int value = cell->GetIntValue();
      if (cell->m_nCol < 1 || cell->m_nCol > m_nStages || value < 0 || value > 255) continue;
      row[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
    }
    if (ByteArraysDiffer(row, moves->GetRow(r - 1))) {
      m_bDataChanged = true;
      moves->SetRow(r - 1, row);
    }
  }
  return ended;
}
