/*
 * Describes the intergreen matrix section and works out which stages two phases share.
 */
#include "datamodel/InterGreens.h"

#include <algorithm>

#include "datamodel/Stage.h"
#include "datamodel/Stages.h"

namespace {

constexpr int kMaskBits = 32;

// A phase number outside the stage's array counts as not running.
bool RunsIn(const CDStage& stage, int phase) {
  const ByteArray& phases = stage.GetPhases();
  return phase >= 0 && static_cast<std::size_t>(phase) < phases.size() &&
         phases[static_cast<std::size_t>(phase)] != 0;
}

}  // namespace

const MatrixSectionDescription CDInterGreens::kDescription = {
    "CDInterGreens", "[InterGreens]", "CDIntergreens::", 255, false, false};

std::uint32_t CDInterGreens::SharedStages(int from, int to, int stages) {
  std::uint32_t shared = 0;
  // Stages past the 32 bits of the mask are ignored. Sharing stages 0 and 2 gives 1 + 4 = 5.
  for (int s = 0; s < std::min(stages, kMaskBits); ++s)
    if (const CDStage* stage = CDStages::GetStage(s); stage && RunsIn(*stage, from) && RunsIn(*stage, to))
      shared |= std::uint32_t{1} << s;
  return shared;
}
