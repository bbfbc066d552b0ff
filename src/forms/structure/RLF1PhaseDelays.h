#pragma once

#include "forms/structure/RLFPhaseGrid.h"

// The screen "RLM Additional Intergreens" (form type 37): after a first red
// lamp fault on the row's phase, the delay for each other phase (blank = 0).
class CVRLF1PhaseDelays : public CVRLFPhaseGrid {
 public:
  static constexpr int kFormType = 37;

  CVRLF1PhaseDelays();

 protected:
  CD32X32Array* Matrix() const override;
};
