// Rows of the table of combinations judged when a screen is left.
#include "JudgedCombinations.h"

std::vector<JudgedCombination> JudgedStructureCombinations() { return {}; }

std::vector<RefusalNotGivenWhenLeft> StructureRefusalsNotGivenWhenLeft() { return {}; }
