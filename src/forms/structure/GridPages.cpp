/*
 * Builds, copies and reads back the numeric grids of forms that keep a grid for each of their
 * sets. Init gives the record Make builds a grid from, and Make leaves that grid hidden until Show
 * brings it up. LoadTimes and ReadTimes turn a stored byte row into cells and back, with 0 and a
 * blank cell standing for each other. Rows passed in count from 0, while the cells count rows and
 * columns from 1.
 */
#include "forms/structure/GridPages.h"

#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"
#include "forms/framework/ControlId.h"
#include "forms/structure/StageGridLayout.h"

namespace {

constexpr int kMaxByte = 255;

}  // namespace

GRID_INIT GridPages::Init(CVBaseFrm& form, int gridTop, int columns, int rows, int colHeaderStyle,
                          int rowHeaderStyle) {
  GRID_INIT init;
  init.parent = &form;
  init.SetArea(form.rect().adjusted(StageGridLayout::kGridInset, gridTop, -StageGridLayout::kGridInset,
                                    -StageGridLayout::kGridInset));
  init.columns = columns;
  init.rows = rows;
  init.defaultType = CVGridContainer::kNumeric;
  init.colHeaderStyle = colHeaderStyle;
  init.rowHeaderStyle = rowHeaderStyle;
  return init;
}

CVGridContainer* GridPages::Make(const GRID_INIT& init, int s, int firstExtraId, int topTitle,
                                 int leftTitle) {
  auto* grid = new CVGridContainer(init);
  if (s > 0) ControlId::Set(grid, firstExtraId + s - 1);
  grid->SetAxisTitles(topTitle, leftTitle);
  grid->hide();
  return grid;
}

void GridPages::Show(CVGridContainer* grid) {
  if (!grid) return;
  grid->show();
  grid->setFocus();
}

void GridPages::DeleteAll(std::span<CVGridContainer*> grids) {
  // Taken by reference, so the caller's own pointers become null and Show then does nothing for
  // them.
  for (CVGridContainer*& grid : grids) {
    delete grid;
    grid = nullptr;
  }
}

void GridPages::CopyCells(CVGridContainer& target, const CVGridContainer& source) {
  // Cells that only the target had would otherwise survive the copy.
  target.ClearCells();
  for (const auto& row : source.m_pRowLists)
    for (const auto& cell : row)
      if (CVCell* copy = target.FindOrAddCell(cell->m_nCol, cell->m_nRow, false, cell->m_nType))
        copy->m_strText = cell->m_strText;
}

void GridPages::LoadTimes(CVGridContainer& grid, int r, const ByteArray& times, int columns) {
  // A stored row shorter than the grid leaves the remaining columns untouched.
  for (int c = 0; c < columns && c < static_cast<int>(times.size()); ++c) {
    const std::uint8_t value = times[static_cast<std::size_t>(c)];
    if (value == 0) continue;
    if (CVCell* cell = grid.FindOrAddCell(c + 1, r + 1, false, CVGridContainer::kNumeric))
      cell->m_strText = QString::number(value);
  }
}

ByteArray GridPages::ReadTimes(const CVGridContainer& grid, int r, int columns) {
  ByteArray times(static_cast<std::size_t>(columns), 0);
  // r must be a row the grid has: r = 0 reads the row whose cells LoadTimes numbers 1.
  for (const auto& cell : grid.m_pRowLists[static_cast<std::size_t>(r)]) {
    if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > columns) continue;
    // The cell refuses entries outside 0 to 255 as they are made.
    const int value = cell->GetIntValue();
    if (value >= 0 && value <= kMaxByte)
      times[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
  }
  return times;
}
