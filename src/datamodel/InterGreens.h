#pragma once

#include "datamodel/MatrixSection.h"
#include "datamodel/ValueRange.h"

// Intergreen times from phase i (row) to phase j (column); 255 means no intergreen.
class CDInterGreens : public CDMatrixSection, public MatrixSectionOf<CDInterGreens> {
 public:
  // An intergreen in seconds; 255 (a blank cell) means no intergreen.
  static constexpr ValueRange kIntergreenRange{0, 199, 255};
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDInterGreens>::GetSectionHeader;
  CDInterGreens() : CDMatrixSection(kDescription) {}
};
