/*
 * Describes the red lamp intergreen section for the shared matrix code.
 */
#include "datamodel/RLF1PhaseDelays.h"

const MatrixSectionDescription CDRLF1PhaseDelays::kDescription = {
    "CDRLF1PhaseDelays", "[RLF1PhaseDelays]", "CDRLF1PhaseDelays::", 0, false, false};
