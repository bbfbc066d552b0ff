/*
 * Holds the shared section description that the constructor passes to CDMatrixSection.
 */
#include "facilities/IndependIntrgrns.h"

const MatrixSectionDescription CDIndependIntrgrns::kDescription = {
    "CDIndependIntrgrns", "[ExtAllRedIndependIntrgrns]", "CDInterpendantIntergreens::", 0, false, false};
