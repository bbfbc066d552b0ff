/*
 * Supplies live counts from which the hooks derive end positions, and one shared tally of cleared
 * values.
 */
#include "datamodel/StructureChange.h"

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"
#include "datamodel/Streams.h"

namespace structure_renumbering {

int RealPhaseCount() { return CDPhases::NumRealPhases(); }

int PhaseCount() { return CDPhases::NumPhases(); }

int StageCount() { return CDStages::NumStages(); }

int StreamCount() { return CDStreams::NumStreams(); }

void Run(RenumberFunction renumber, int position, bool inserted) {
  // Test before narrowing: a count of 0 gives position -1, which would become 255.
  if (renumber != nullptr && position >= 0) renumber(static_cast<std::uint8_t>(position), inserted);
}

namespace {
int s_clearedValues = 0;
}

void NoteClearedValue() { ++s_clearedValues; }

int TakeClearedValues() {
  const int cleared = s_clearedValues;
  // Resetting on read lets RunHooks discard leftovers before a hook, then count only that hook's
  // clears.
  s_clearedValues = 0;
  return cleared;
}

}  // namespace structure_renumbering
