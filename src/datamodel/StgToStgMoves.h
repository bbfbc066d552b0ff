#pragma once

#include "datamodel/MatrixSection.h"

// Extend-all-red stage-to-stage moves from stage i (row) to stage j (column).
class CDStgToStgMoves : public CDMatrixSection, public MatrixSectionOf<CDStgToStgMoves> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDStgToStgMoves>::GetSectionHeader;
  CDStgToStgMoves() : CDMatrixSection(kDescription) {}
};
