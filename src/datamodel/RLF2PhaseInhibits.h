#pragma once

#include "datamodel/MatrixSection.h"

// Non-zero in (i, j): phase j is affected when the second red lamp failure is on phase i.
class CDRLF2PhaseInhibits : public CDMatrixSection, public MatrixSectionOf<CDRLF2PhaseInhibits> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDRLF2PhaseInhibits>::GetSectionHeader;
  CDRLF2PhaseInhibits() : CDMatrixSection(kDescription) {}
};
