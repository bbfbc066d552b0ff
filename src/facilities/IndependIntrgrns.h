#pragma once

#include "datamodel/MatrixSection.h"
#include "datamodel/ValueRange.h"

// The independent intergreens of the extended all-red facility, section
// "[ExtAllRedIndependIntrgrns]": row i is the terminating phase i, column j
// the phase j; 1 = phase j's intergreen is not affected by the all-red hold
// when phase i terminates. A new phase's row and column are 0.
class CDIndependIntrgrns : public CDMatrixSection, public MatrixSectionOf<CDIndependIntrgrns> {
 public:
  // A cell is a flag.
  static constexpr ValueRange kCellRange{0, 1};
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDIndependIntrgrns>::GetSectionHeader;
  CDIndependIntrgrns() : CDMatrixSection(kDescription) {}
};
