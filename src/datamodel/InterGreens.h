#pragma once

#include "datamodel/MatrixSection.h"

// Intergreen times from phase i (row) to phase j (column); 255 means no intergreen.
class CDInterGreens : public CDMatrixSection, public MatrixSectionOf<CDInterGreens> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDInterGreens>::GetSectionHeader;
  CDInterGreens() : CDMatrixSection(kDescription) {}
};
