#pragma once

#include "datamodel/MatrixSection.h"

// Non-zero in (i, j): the speed-discrimination gaining phase delay of the pair is affected.
class CDSdeSaAffectedPhaseDelays : public CDMatrixSection,
                                   public MatrixSectionOf<CDSdeSaAffectedPhaseDelays> {
 public:
  static const MatrixSectionDescription kDescription;
  using MatrixSectionOf<CDSdeSaAffectedPhaseDelays>::GetSectionHeader;
  CDSdeSaAffectedPhaseDelays() : CDMatrixSection(kDescription) {}
};
