#pragma once

#include "datamodel/MatrixSection.h"

// The red lamp monitoring additional intergreen of each pair of phases.
class CDRLF1PhaseDelays : public CDMatrixSection, public MatrixSectionOf<CDRLF1PhaseDelays> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDRLF1PhaseDelays>::GetSectionHeader;
  CDRLF1PhaseDelays() : CDMatrixSection(kDescription) {}
};
