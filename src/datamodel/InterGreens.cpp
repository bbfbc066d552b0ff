#include "datamodel/InterGreens.h"

const MatrixSectionDescription CDInterGreens::kDescription = {
    "CDInterGreens", "[InterGreens]", "CDIntergreens::", 255, false, false};
