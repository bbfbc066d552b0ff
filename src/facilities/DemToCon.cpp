/*
 * Keeps a stage-by-phase matrix in step with the junction. It starts at the current stage and
 * phase counts, filled with 0, and the static stage hooks then add or remove rows through Run and
 * Result. StructureHooks offers them to the structure changer.
 */
#include "facilities/DemToCon.h"

#include "datamodel/Phases.h"
#include "datamodel/Stages.h"

namespace {

const PhaseColumnMatrixDescription kDescription = {
    "CDDemToCon", "[UTC/CLF DemandsToConsider]",
    "Position is not with the Group of current Real Phases CDDemToCon::AddRealPhase",
    "Position is not with the Group of current Dummy Phases CDDemToCon::AddDummyPhaseAt"};

}  // namespace

CDDemToCon::CDDemToCon() : CDPhaseColumnMatrix(kDescription) {
  SetSize(CDStages::NumStages(), CDPhases::NumPhases(), 0);
}

QString CDDemToCon::GetSectionHeader() { return QLatin1String(kDescription.header); }

void CDDemToCon::AppendStage() {
  Run([](CDDemToCon& m) { m.AddRow(0); });
}

int CDDemToCon::AddStageAt(std::uint8_t position) {
  return Result([position](CDDemToCon& m) { return m.InsertRowAt(position, 0); });
}

int CDDemToCon::DelStageAt(std::uint8_t position) {
  return Result([position](CDDemToCon& m) { return m.DeleteRow(position); });
}

void CDDemToCon::DelLastStage() {
  Run([](CDDemToCon& m) {
    // An empty matrix has no last row; without the test the index would be -1.
    if (m.GetRowCount() > 0) m.DeleteRow(m.GetRowCount() - 1);
  });
}

StructureChange& CDDemToCon::StructureHooks() {
  // Only the stage events are forwarded here; the phase events come from PhaseHooks.
  class Hooks final : public PhaseHooks {
   public:
    void AppendStage() override { CDDemToCon::AppendStage(); }
    void AddStageAt(std::uint8_t p) override { CDDemToCon::AddStageAt(p); }
    void DelStageAt(std::uint8_t p) override { CDDemToCon::DelStageAt(p); }
    void DelLastStage() override { CDDemToCon::DelLastStage(); }
  };
  static Hooks hooks;
  return hooks;
}
