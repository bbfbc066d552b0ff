#pragma once

#include <span>

#include "datamodel/ConfigItem.h"

class CVBaseFrm;
class CVGridContainer;
struct GRID_INIT;

// The grids of the forms that show one of several sets at a time (the
// prohibited, alternative and ignored moves, the priority and LRT time
// sets): a grid a set, in the place StageGridLayout gives it, only the grid
// of the set shown visible.
class GridPages {
 public:
  // The record of a set's grid: numeric cells on the form, gridTop down.
  static GRID_INIT Init(CVBaseFrm& form, int gridTop, int columns, int rows, int colHeaderStyle,
                        int rowHeaderStyle);
  // The hidden grid of set s with its axis titles; the first set's grid
  // keeps the form's grid id, the others take ids from firstExtraId on.
  static CVGridContainer* Make(const GRID_INIT& init, int s, int firstExtraId, int topTitle, int leftTitle);
  // Shows the grid and gives it the focus; nothing without a grid.
  static void Show(CVGridContainer* grid);
  static void DeleteAll(std::span<CVGridContainer*> grids);
  // The cells of target become copies of those of source.
  static void CopyCells(CVGridContainer& target, const CVGridContainer& source);
  // Fills row r of the grid from a stored row of times; a time of 0 is no
  // time, a blank cell.
  static void LoadTimes(CVGridContainer& grid, int r, const ByteArray& times, int columns);
  // Row r of the grid as times: 0 where a cell is blank or holds no byte.
  static ByteArray ReadTimes(const CVGridContainer& grid, int r, int columns);
};
