/*
 * Describes the second-failure inhibit section for the shared matrix code.
 */
#include "datamodel/RLF2PhaseInhibits.h"

const MatrixSectionDescription CDRLF2PhaseInhibits::kDescription = {
    "CDRLF2PhaseInhibits", "[RLF2PhaseInhibits]", "CDRLF2PhaseInhibits::", 0, false, false};
