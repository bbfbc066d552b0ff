#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

#include "datamodel/ConfigItem.h"
#include "forms/controls/GridContainer.h"
#include "forms/framework/BaseFrm.h"

class CD32X32Array;

// A screen whose values sit in one grid below its own controls
// (GridFormTemplate): it owns the grid, prints it, lays it out and, on Undo,
// empties it and loads it again from the data. The grid shows a byte matrix
// and gives it back row by row through the helpers below.
class CVGridForm : public CVBaseFrm {
 public:
  ~CVGridForm() override;

  int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState) override;
  void Resize(unsigned type, int cx, int cy) override;
  void Undo() override;

  CVGridContainer* m_pGrid = nullptr;

 protected:
  // What a cell stores: its type's value, or its number.
  using ValueOfCell = std::function<int(const CVCell&)>;

  // A form on the grid forms' own template (GridFormTemplate::Build).
  CVGridForm();
  // The grid keeps `gridTopInset` below the top of the frame when the form is laid out.
  CVGridForm(int templateId, const TemplateBuilder& buildTemplate, int gridTopInset);

  // The number a numeric cell holds; CVCell::kNotANumber when it holds none.
  static int CellNumber(const CVCell& cell) { return cell.GetIntValue(); }

  // The matrix's rows by columns as numeric cells; a value below 0 (a cell a
  // damaged section lacks) or equal to `blank` leaves the cell empty.
  void ShowNumbers(const CD32X32Array& matrix, int rows, int columns, int blank);
  // A set cell where the matrix holds a value above 0, of the type typeOf
  // gives for it; type 0 leaves the cell empty.
  void ShowMarks(const CD32X32Array& matrix, int rows, int columns, const std::function<int(int)>& typeOf);
  // Grid row `row` (from 0) as `columns` bytes: what valueOf gives for a cell
  // holding text, when that is 0 to 255; `blank` everywhere else.
  ByteArray GridRow(int row, int columns, std::uint8_t blank, const ValueOfCell& valueOf) const;
  // Each grid row stored into the matrix row of its number where the two
  // differ (PhaseMatrixForms::StoreRow); the form is marked changed when one was.
  void StoreRows(CD32X32Array& matrix, int rows, int columns, std::uint8_t blank, const ValueOfCell& valueOf);
  // The validation of a grid: an edit in progress is ended (a refused entry
  // ends the validation there), then the lines errorLines gives are added.
  // False when the grid cannot be stored.
  bool ValidateGrid(const std::function<QStringList()>& errorLines = {});

 private:
  int m_nGridTopInset;
};
