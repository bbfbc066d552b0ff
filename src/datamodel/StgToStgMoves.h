#pragma once

#include "datamodel/MatrixSection.h"
#include "datamodel/ValueRange.h"

// Extend-all-red stage-to-stage moves from stage i (row) to stage j (column).
class CDStgToStgMoves : public CDMatrixSection, public MatrixSectionOf<CDStgToStgMoves> {
 public:
  // A move's cell: 1 to 7; 0 (a blank cell) is no move.
  static constexpr ValueRange kMoveRange{1, 7, 0};
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDStgToStgMoves>::GetSectionHeader;
  CDStgToStgMoves() : CDMatrixSection(kDescription) {}
};
