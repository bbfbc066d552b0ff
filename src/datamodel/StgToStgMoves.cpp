/*
 * Supplies the fixed description that each CDStgToStgMoves matrix is constructed with.
 */
#include "datamodel/StgToStgMoves.h"

const MatrixSectionDescription CDStgToStgMoves::kDescription = {
    "CDStgToStgMoves", "[ExtAllRedStgToStgMoves]", "CDStageToStageMoves::", 0, true, false};
