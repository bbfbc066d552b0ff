#pragma once

// The table of combinations a screen judges when it is left: each row is a
// configuration holding the combination, saved by the program, loaded from
// that file, the screen opened and left. Rows are kept in one file per group
// of screens.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct JudgedCombination {
  const char* what;
  std::uint16_t screen;
  // Changes the sample through the data objects.
  std::function<void()> configure;
  int message;                       // the refusal's string-table number; 0: the screen takes the combination
  std::function<QString()> refusal;  // the refusal's words
  // The sample the row starts from (examples/).
  const char* sample = "FourArmJunction.QSD";
};

// A refusal a form's source gives that no file can make its screen give when
// it is left (given by a button or a dialog of the screen, say), with why.
struct RefusalNotGivenWhenLeft {
  const char* file;  // under src/forms
  int message;
  const char* why;
};

// The configuration moved to a Pelko on its newest firmware, its I/O laid out
// on the Pelko's boards as the Administration screen's choice of model does:
// the controller intergreen delays are offered on.
void OnAPelko();

std::vector<JudgedCombination> JudgedGeneralCombinations();
std::vector<JudgedCombination> JudgedStructureCombinations();
std::vector<JudgedCombination> JudgedInputOutputAndCrossingCombinations();
std::vector<JudgedCombination> JudgedPriorityAndTimingCombinations();
// Values at the ends of what the screens allow, which each screen takes.
std::vector<JudgedCombination> JudgedTakenCombinations();

std::vector<RefusalNotGivenWhenLeft> GeneralRefusalsNotGivenWhenLeft();
std::vector<RefusalNotGivenWhenLeft> StructureRefusalsNotGivenWhenLeft();
std::vector<RefusalNotGivenWhenLeft> InputOutputAndCrossingRefusalsNotGivenWhenLeft();
std::vector<RefusalNotGivenWhenLeft> PriorityAndTimingRefusalsNotGivenWhenLeft();
