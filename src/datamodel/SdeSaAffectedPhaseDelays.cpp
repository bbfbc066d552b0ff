/*
 * Supplies the constants that set this section apart, its names, header line and three settings;
 * the loading, saving and matrix handling are left to the base class given this description.
 */
#include "datamodel/SdeSaAffectedPhaseDelays.h"

const MatrixSectionDescription CDSdeSaAffectedPhaseDelays::kDescription = {"CDSdeSaAffectedPhaseDelays",
                                                                           "[SdeSaAffectedPhaseDelays]",
                                                                           "CDSdeSaAffectedPhaseDelays::",
                                                                           1,
                                                                           false,
                                                                           true};
