// Rows of the table of combinations judged when a screen is left.
#include "JudgedCombinations.h"

std::vector<JudgedCombination> JudgedPriorityAndTimingCombinations() { return {}; }

std::vector<RefusalNotGivenWhenLeft> PriorityAndTimingRefusalsNotGivenWhenLeft() { return {}; }
