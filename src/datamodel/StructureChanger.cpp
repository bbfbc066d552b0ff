#include "datamodel/StructureChanger.h"

#include <functional>
#include <vector>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SdeSaAffectedPhaseDelays.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stages.h"
#include "datamodel/StgToStgMoves.h"
#include "datamodel/Streams.h"
#include "datamodel/StructureChange.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/DemToCon.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"

namespace {

using HookAccess = StructureChange& (*)();
using Hook = std::function<void(StructureChange&)>;

// One object that follows the structure events. hooks is null while its
// class is not part of the program yet; it joins here, in its place, when it is.
struct Participant {
  const char* object;
  HookAccess hooks;
  bool calledByImporters;
  // A deletion at a position runs this object after all others (DeletePhase).
  bool lastOnDeletion = false;
};

// The phase events, in call order.
const std::vector<Participant>& PhaseParticipants() {
  static const std::vector<Participant> participants = {
      {"CDStage", &CDStages::PhaseHooks, true},
      {"CDInterGreens", &CDInterGreens::StructureHooks, true},
      {"CDInterGreenRanges", &CDInterGreenRanges::StructureHooks, true},
      {"CDOppConPhases", &CDOppConPhases::StructureHooks, true},
      {"CDStream", &CDStreams::StructureHooks, true},
      {"CDRLF1PhaseDelays", &CDRLF1PhaseDelays::StructureHooks, true},
      {"CDRLF2PhaseInhibits", &CDRLF2PhaseInhibits::StructureHooks, true},
      {"CDDemToCon", &CDDemToCon::StructureHooks, true},
      {"CDSdeSa", &CDSdeSa::StructureHooks, true},
      {"CDSdeSaAffectedPhaseDelays", &CDSdeSaAffectedPhaseDelays::StructureHooks, true},
      {"CDIndependIntrgrns", &CDIndependIntrgrns::StructureHooks, true},
      {"CDPriorityTimeSets", &CDPriorityTimeSets::StructureHooks, true},
      {"CDAllowedEnforcedDemands", &CDAllowedEnforcedDemands::StructureHooks, true},
      // A deletion at a position runs the input and output object after all others.
      {"CDInputsOutputs", &CDInputsOutputs::StructureHooks, true, true},
      // The LSLS allocator follows real phases only; extend-all-red and the
      // LRT data do not follow an appended dummy phase.
      {"CDLslsAllocator", &CDLslsConfig::StructureHooks, false, true},
      {"CDExtendAllRed", &CDExtendAllRed::StructureHooks, false},
      {"CDLRTData", &CDLRTData::StructureHooks, false},
      {"CDLRTTimeSet", &CDLRTTimeSet::StructureHooks, false},
      // The fixed-time entries follow their phases and stages too.
      {"CDFixedTime", &CDFixedTime::StructureHooks, true},
  };
  return participants;
}

// The stage events, in call order (the stage list operation first).
const std::vector<Participant>& StageParticipants() {
  static const std::vector<Participant> participants = {
      {"CDStream", &CDStreams::StructureHooks, true},
      {"CDProAltIgnore", &CDProAltIgnore::StructureHooks, true},
      {"CDStgToStgMoves", &CDStgToStgMoves::StructureHooks, true},
      {"CDDemToCon", &CDDemToCon::StructureHooks, true},
      {"CDFixedTime", &CDFixedTime::StructureHooks, true},
  };
  return participants;
}

// The per-stream objects of the stream events, in call order.
const std::vector<Participant>& StreamParticipants() {
  static const std::vector<Participant> participants = {
      {"CDFixedTimeSteps", &CDFixedTimeSteps::StructureHooks, true},
      {"CDManStepOn", &CDManStepOn::StructureHooks, true},
      {"CDRlm", &CDRlm::StructureHooks, true},
  };
  return participants;
}

void RunHooks(const std::vector<Participant>& participants, const Hook& hook, bool importing = false,
              bool skipLastOnDeletion = false) {
  for (const Participant& participant : participants)
    if (participant.hooks && (!importing || participant.calledByImporters) &&
        !(skipLastOnDeletion && participant.lastOnDeletion))
      hook(participant.hooks());
}

// The LSLS allocator's hooks, once it is part of the program.
StructureChange* LslsAllocatorHooks() {
  for (const Participant& participant : PhaseParticipants())
    if (participant.lastOnDeletion && participant.hooks && participant.hooks != &CDInputsOutputs::StructureHooks)
      return &participant.hooks();
  return nullptr;
}

const std::vector<Participant>& Renumberings() {
  static const std::vector<Participant> renumberings = {
      {"CDPhaseDelays", &CDPhaseDelays::StructureHooks, true},
      {"CDPriorityEmergency", &CDPriorityEmergency::StructureHooks, true},
      {"CDLRTStep", &CDLRTStep::PhaseRenumbering, true},
      {"CDProAltIgnore", &CDProAltIgnore::StageRenumbering, true},
      {"CDManStepOn", &CDManStepOn::StageRenumbering, true},
      {"CDManualMode", &CDManualMode::StageRenumbering, true},
      {"CDFixedTimeSteps", &CDFixedTimeSteps::StageRenumbering, true},
      {"CDClfInfluenceSets", &CDClfInfluenceSets::StageRenumbering, true},
      {"CDHurryCall", &CDHurryCall::StageRenumbering, true},
      {"CDCallCancel", &CDCallCancel::PhaseRenumbering, true},
      // The drives of the external lamp monitoring sensors name phases.
      {"CDLmu", &CDLmu::PhaseRenumbering, true},
  };
  return renumberings;
}

// The participants in their order, then the renumbering: every event, the
// appends too, since an appended real phase moves the dummy phases up.
void RunEvent(const std::vector<Participant>& participants, const Hook& hook, bool importing = false) {
  RunHooks(participants, hook, importing);
  RunHooks(Renumberings(), hook);
}

void UpdateParallelStages() {
  if (CDSiteData* site = CDSiteData::GetInstance())
    site->SetParallelStagesReqd(CDStreams::NumStreams() > 1 ? 1 : 0);
}

int RealPhases() { return CDPhases::NumRealPhases(); }

}  // namespace

// ---- phases

bool StructureChanger::AppendRealPhase(bool importing) {
  if (!CDPhases::AppendRealPhase()) return false;
  // The new real phase moves the dummy phases up: the renumbering runs too.
  RunEvent(
      PhaseParticipants(), [](StructureChange& h) { h.AppendRealPhase(); }, importing);
  return true;
}

bool StructureChanger::InsertRealPhase(std::uint8_t position) {
  if (position >= RealPhases() || !CDPhases::NewRealPhase(position)) return false;
  RunEvent(PhaseParticipants(), [position](StructureChange& h) { h.AddRealPhase(position); });
  return true;
}

bool StructureChanger::AppendDummyPhase(bool importing) {
  if (!CDPhases::AppendDummyPhase()) return false;
  RunEvent(
      PhaseParticipants(), [](StructureChange& h) { h.AppendDummyPhase(); }, importing);
  return true;
}

bool StructureChanger::InsertDummyPhase(std::uint8_t position) {
  if (position < RealPhases() || position >= CDPhases::NumPhases() || !CDPhases::NewDummyPhase(position))
    return false;
  RunEvent(PhaseParticipants(), [position](StructureChange& h) { h.AddDummyPhaseAt(position); });
  return true;
}

bool StructureChanger::DeletePhase(std::uint8_t position) {
  const bool dummy = position >= RealPhases();
  if (position >= CDPhases::NumPhases() || CDPhases::Del_Phases(position) != 0) return false;
  const Hook hook = [position](StructureChange& h) { h.DelPhaseAt(position); };
  RunHooks(PhaseParticipants(), hook, false, true);
  // The inputs and outputs follow every other object; a dummy phase has no
  // aspect drives and no LSLS outputs.
  if (dummy) {
    CDInputsOutputs::DeleteDummyPhaseAt(position);
  } else {
    CDInputsOutputs::DelPhaseAt(position);
    if (StructureChange* lsls = LslsAllocatorHooks()) lsls->DelPhaseAt(position);
  }
  RunHooks(Renumberings(), hook);
  return true;
}

bool StructureChanger::DeleteLastRealPhase() {
  if (RealPhases() == 0 || CDPhases::DelLastRealPhase() != 0) return false;
  RunEvent(PhaseParticipants(), [](StructureChange& h) { h.DelLastRealPhase(); });
  return true;
}

bool StructureChanger::DeleteLastDummyPhase() {
  if (CDPhases::NumDummyPhases() == 0 || CDPhases::DelLastDummyPhase() != 0) return false;
  RunEvent(PhaseParticipants(), [](StructureChange& h) { h.DelLastDummyPhase(); });
  return true;
}

// ---- stages

bool StructureChanger::AppendStage(bool importing) {
  if (!CDStages::New()) return false;
  RunEvent(
      StageParticipants(), [](StructureChange& h) { h.AppendStage(); }, importing);
  return true;
}

bool StructureChanger::InsertStage(std::uint8_t position) {
  if (position >= CDStages::NumStages() || !CDStages::NewAt(position)) return false;
  RunEvent(StageParticipants(), [position](StructureChange& h) { h.AddStageAt(position); });
  return true;
}

bool StructureChanger::DeleteStage(std::uint8_t position) {
  if (position >= CDStages::NumStages() || CDStages::Del_Stages(position) != 0) return false;
  RunEvent(StageParticipants(), [position](StructureChange& h) { h.DelStageAt(position); });
  return true;
}

bool StructureChanger::DeleteLastStage() {
  if (CDStages::NumStages() == 0 || CDStages::DelLastStage() != 0) return false;
  RunEvent(StageParticipants(), [](StructureChange& h) { h.DelLastStage(); });
  return true;
}

// ---- streams

bool StructureChanger::AppendStream(bool importing) {
  if (!CDStreams::New()) return false;
  if (!importing) UpdateParallelStages();
  RunEvent(
      StreamParticipants(), [](StructureChange& h) { h.AddStream(); }, importing);
  return true;
}

bool StructureChanger::InsertStream(std::uint8_t position) {
  if (position >= CDStreams::NumStreams() || !CDStreams::NewAt(position)) return false;
  UpdateParallelStages();
  RunEvent(StreamParticipants(), [position](StructureChange& h) { h.AddStreamAt(position); });
  return true;
}

bool StructureChanger::DeleteStream(std::uint8_t position) {
  if (position >= CDStreams::NumStreams() || CDStreams::Del_Stream(position) != 0) return false;
  // Here the per-stream objects run before the flag is set.
  RunEvent(StreamParticipants(), [position](StructureChange& h) { h.DelStreamAt(position); });
  UpdateParallelStages();
  return true;
}

bool StructureChanger::DeleteLastStream() {
  if (CDStreams::NumStreams() == 0 || CDStreams::DelLastStream() != 0) return false;
  UpdateParallelStages();
  RunEvent(StreamParticipants(), [](StructureChange& h) { h.DelLastStream(); });
  return true;
}
