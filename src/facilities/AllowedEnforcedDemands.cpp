/*
 * Sets up the demand matrix of the priority units, eight rows by the current number of phases and
 * filled with 0, and gives the shared matrix base its section header and its texts for a bad
 * insert position.
 */
#include "facilities/AllowedEnforcedDemands.h"

#include "datamodel/Phases.h"

namespace {

const PhaseColumnMatrixDescription kDescription = {
    "CDAllowedEnforcedDemands", "[PriorityAllowedEnforcedDems]",
    "Position is not within the Group of current Real Phases CDAllowedEnforcedDemands::AddRealPhase",
    "Position is not within the Group of current Dummy Phases CDAllowedEnforcedDemands::AddDummyPhaseAt"};

}  // namespace

CDAllowedEnforcedDemands::CDAllowedEnforcedDemands() : CDPhaseColumnMatrix(kDescription) {
  SetSize(kUnits, CDPhases::NumPhases(), 0);
}

QString CDAllowedEnforcedDemands::GetSectionHeader() { return QLatin1String(kDescription.header); }

StructureChange& CDAllowedEnforcedDemands::StructureHooks() {
  static PhaseHooks hooks;
  return hooks;
}
