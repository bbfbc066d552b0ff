// Rows of the table of combinations judged when a screen is left.
#include "JudgedCombinations.h"

std::vector<JudgedCombination> JudgedGeneralCombinations() { return {}; }

std::vector<RefusalNotGivenWhenLeft> GeneralRefusalsNotGivenWhenLeft() { return {}; }
