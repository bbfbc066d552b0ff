// Rows of the table of combinations judged when a screen is left.
#include "JudgedCombinations.h"

std::vector<JudgedCombination> JudgedInputOutputAndCrossingCombinations() { return {}; }

std::vector<RefusalNotGivenWhenLeft> InputOutputAndCrossingRefusalsNotGivenWhenLeft() { return {}; }
