/*
 * Shows which of 32 events are set in which of 32 parameters as a grid of cells, and stores the
 * result as one row of bytes for each event. The constructor builds the grid before LoadFrmData
 * can add cells to it; SaveFrmData later turns the cells back into rows. What counts when saving
 * and printing is whether a cell holds text, not what the text says. Grid rows and columns count
 * from 1, the stored rows and their bytes from 0, so both directions shift by one.
 */
#include "forms/timing/TimeSwitchParamArr.h"

#include "facilities/TimeSwitchParams.h"
#include "forms/framework/GridFormTemplate.h"

namespace {

constexpr int kParametersTitle = 42219;  // "Parameters", above the grid
constexpr int kEventsTitle = 42220;      // "Events", left of the grid
constexpr unsigned kMtcFacility = 6;

}  // namespace

CVTimeSwitchParamArr::CVTimeSwitchParamArr()
    : CVBaseFrm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build) {
  CreateGrid();
  setFocusProxy(m_pGrid);
  m_pGrid->setFocus();
  GridFormTemplate::FitToView(*this);
}

CVTimeSwitchParamArr::~CVTimeSwitchParamArr() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

void CVTimeSwitchParamArr::CreateGrid() {
  GRID_INIT init = GridFormTemplate::MakeInit(*this, kParameters, kEvents, CVGridContainer::kFilledSquare,
                                              CVGridContainer::kNumbersFromZero, CVGridContainer::kRowLabels);
  // The event names as they are when the screen is built; the grid draws an empty name as "Unused".
  if (const CDTimeSwitchParams* params = CDTimeSwitchParams::GetInstance())
    init.rowLabels = params->GetEvents();
  m_pGrid = new CVGridContainer(init);
  m_pGrid->SetAxisTitles(kParametersTitle, kEventsTitle);
}

bool CVTimeSwitchParamArr::AnyCellHasText() const {
  for (const auto& row : m_pGrid->m_pRowLists)
    for (const auto& cell : row)
      if (!cell->m_strText.isEmpty()) return true;
  return false;
}

// An empty grid with only required data asked for gives 1 for page 0 and 0 for later pages;
// otherwise the answer is 2 whatever the page.
int CVTimeSwitchParamArr::PreparePrintPage(int page, bool requiredDataOnly) {
  if (AnyCellHasText() || !requiredDataOnly) return 2;
  return page == 0 ? 1 : 0;
}

// The grid alone is printed, scaled to the area.
int CVTimeSwitchParamArr::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  GridFormTemplate::PrintGrid(painter, *m_pGrid, area, withValues);
  return 0;
}

void CVTimeSwitchParamArr::Resize(unsigned, int cx, int cy) {
  GridFormTemplate::Layout(*this, *m_pGrid, cx, cy);
}

// The clicks are kept until the screen is stored.
void CVTimeSwitchParamArr::Undo() {}

void CVTimeSwitchParamArr::LoadFrmData() {
  CDTimeSwitchParams* params = CDTimeSwitchParams::GetInstance();
  if (!params) return;
  for (int event = 0; event < kEvents; ++event) {
    const ByteArray row = params->GetRow(event);
    // Byte 4 of event 0 becomes the cell in column 5, row 1. A stored row shorter than 32 bytes
    // adds no cells for the parameters it lacks.
    for (int parameter = 0; parameter < kParameters && parameter < static_cast<int>(row.size()); ++parameter)
      if (row[static_cast<std::size_t>(parameter)] != 0)
        m_pGrid->FindOrAddCell(parameter + 1, event + 1, true, 0);
  }
}

bool CVTimeSwitchParamArr::SaveFrmData() {
  if (!CheckFacilityEnabled(kMtcFacility)) return true;
  CDTimeSwitchParams* params = CDTimeSwitchParams::GetInstance();
  if (!params) return true;
  for (int event = 0; event < kEvents && event < static_cast<int>(m_pGrid->m_pRowLists.size()); ++event) {
    // Starting from zeros clears each parameter whose cell is missing or has no text.
    ByteArray row(kParameters, 0);
    for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(event)])
      if (cell->m_nRow == event + 1 && !cell->m_strText.isEmpty() && cell->m_nCol >= 1 &&
          cell->m_nCol <= kParameters)
        row[static_cast<std::size_t>(cell->m_nCol - 1)] = 1;
    // Only a row that differs is stored and marks the data as changed.
    if (ByteArraysDiffer(row, params->GetRow(event))) {
      m_bDataChanged = true;
      params->SetRow(event, row);
    }
  }
  return true;
}
