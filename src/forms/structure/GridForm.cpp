/*
 * Gives forms built around one grid their shared steps: filling it from a matrix, reading it back
 * row by row, and checking it. Blank matrix values get no cell, and cells without text read back
 * as the blank value, so the two directions match. ValidateGrid ends a running cell edit first, so
 * it belongs before StoreRows.
 */
#include "forms/structure/GridForm.h"

#include <algorithm>

#include "datamodel/32X32Array.h"
#include "forms/framework/GridFormTemplate.h"
#include "forms/structure/PhaseMatrixForms.h"

CVGridForm::CVGridForm()
    : CVGridForm(GridFormTemplate::kTemplateId, &GridFormTemplate::Build, GridFormTemplate::kGridInsetTop) {}

CVGridForm::CVGridForm(int templateId, const TemplateBuilder& buildTemplate, int gridTopInset)
    : CVBaseFrm(templateId, buildTemplate), m_nGridTopInset(gridTopInset) {}

CVGridForm::~CVGridForm() {
  delete m_pGrid;
  m_pGrid = nullptr;
}

int CVGridForm::PrintForm(QPainter* painter, const QRect& area, bool withValues, bool) {
  return GridFormTemplate::PrintGridForm(*this, *m_pGrid, painter, area, withValues);
}

void CVGridForm::Resize(unsigned, int cx, int cy) {
  GridFormTemplate::Layout(*this, *m_pGrid, cx, cy, m_nGridTopInset);
}

void CVGridForm::Undo() {
  // ShowNumbers and ShowMarks skip blank values, so old cells would stay on show if they were not
  // cleared first.
  m_pGrid->ClearCells();
  LoadFrmData();
  show();
  setFocus();
  repaint();
}

void CVGridForm::ShowNumbers(const CD32X32Array& matrix, int rows, int columns, int blank) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int value = matrix.GetAt(r, c);
      if (value < 0 || value == blank) continue;
      // The matrix counts from 0 and the grid's cells from 1: matrix row 0, column 2 is the cell
      // in column 3, row 1.
      if (CVCell* cell = m_pGrid->FindOrAddCell(c + 1, r + 1, false, CVGridContainer::kNumeric))
        cell->m_strText = QString::number(value);
    }
}

void CVGridForm::ShowMarks(const CD32X32Array& matrix, int rows, int columns,
                           const std::function<int(int)>& typeOf) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int value = matrix.GetAt(r, c);
      if (value <= 0) continue;  // nothing, or a cell a damaged section lacks
      if (const int type = typeOf(value)) m_pGrid->FindOrAddCell(c + 1, r + 1, true, type);
    }
}

ByteArray CVGridForm::GridRow(int row, int columns, std::uint8_t blank, const ValueOfCell& valueOf) const {
  ByteArray bytes(static_cast<std::size_t>(std::max(columns, 0)), blank);
  // The row lists count from 0, unlike a cell's column, so column 3 fills byte 2.
  for (const auto& cell : m_pGrid->m_pRowLists[static_cast<std::size_t>(row)]) {
    if (cell->m_strText.isEmpty() || cell->m_nCol < 1 || cell->m_nCol > columns) continue;
    const int value = valueOf(*cell);
    // A value that does not fit a byte leaves the blank in place instead of wrapping.
    if (value >= 0 && value <= 255)
      bytes[static_cast<std::size_t>(cell->m_nCol - 1)] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

void CVGridForm::StoreRows(CD32X32Array& matrix, int rows, int columns, std::uint8_t blank,
                           const ValueOfCell& valueOf) {
  for (int r = 0; r < rows; ++r)
    if (PhaseMatrixForms::StoreRow(matrix, r, GridRow(r, columns, blank, valueOf))) m_bDataChanged = true;
}

bool CVGridForm::ValidateGrid(const std::function<QStringList()>& errorLines) {
  StartValidation();
  // An edit that cannot be ended fails the validation at once, and errorLines is not called.
  if (!PhaseMatrixForms::EndEdit(*m_pGrid)) {
    m_bValid = false;
    return FinishValidation();
  }
  if (errorLines)
    for (const QString& line : errorLines()) AddErrorLine(line);
  return FinishValidation();
}
