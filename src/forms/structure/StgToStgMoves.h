#pragma once

#include "datamodel/StgToStgMoves.h"
#include "forms/structure/GridForm.h"

// The screen "Extend All Red - Stage To Stage Moves" (form type 46): one row
// per stage moved from, one column per stage moved to, each cell blank or a
// number from 1 to 7. The moves are stored only while the site enables
// Extend All Red; the form validates either way.
class CVStgToStgMoves : public CVGridForm {
 public:
  static constexpr int kFormType = 46;
  // The entries a cell takes: 1 to 7 (the grid's upper limit is exclusive).
  static constexpr int kMinMove = static_cast<int>(CDStgToStgMoves::kMoveRange.low);
  static constexpr int kMaxMove = static_cast<int>(CDStgToStgMoves::kMoveRange.high);

  CVStgToStgMoves();

  bool SaveFrmData() override;
  void LoadFrmData() override;

  CVGridContainer* Grid() const { return m_pGrid; }

  int m_nStages = 0;  // stages when the form was built; the grid is this square
};
