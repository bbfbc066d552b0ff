#include "forms/structure/RLF1PhaseDelays.h"

#include "datamodel/RLF1PhaseDelays.h"

namespace {

const CVRLFPhaseGrid::Description kDelays = {
    CVGridContainer::kNumeric,
    42229,  // "Phases Delayed"
    42230,  // "Phases with RLF1"
    true,
    7,  // red lamp monitoring
};

}  // namespace

CVRLF1PhaseDelays::CVRLF1PhaseDelays() : CVRLFPhaseGrid(kDelays) {}

CD32X32Array* CVRLF1PhaseDelays::Matrix() const { return CDRLF1PhaseDelays::GetInstance(); }
