#include "datamodel/StructureChange.h"

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"

namespace structure_renumbering {

int RealPhaseCount() { return CDPhases::NumRealPhases(); }

int PhaseCount() { return CDPhases::NumPhases(); }

int StageCount() { return CDStages::NumStages(); }

void Run(RenumberFunction renumber, int position, bool inserted) {
  if (renumber != nullptr && position >= 0) renumber(static_cast<std::uint8_t>(position), inserted);
}

}  // namespace structure_renumbering
