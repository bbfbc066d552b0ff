#include "datamodel/StructureChanger.h"

#include <cstring>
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

namespace {

using HookAccess = StructureChanger::HookAccess;
using Hook = std::function<void(StructureChange&)>;

// One object that follows the structure events. hooks is null while its
// class is not part of the program yet, and for a facility object until the
// facility objects join at start-up (StructureChanger::Join): each joins
// here, in its place.
struct Participant {
  const char* object;
  HookAccess hooks;
  bool calledByImporters;
  // A deletion at a position runs this object after all others (DeletePhase).
  bool lastOnDeletion = false;
  // For such an object: the deletion of a dummy phase, which it follows
  // apart from its hooks; null when a dummy phase does not concern it.
  StructureChanger::DummyPhaseDeletion dummyPhaseDeletion = nullptr;
};

// A facility object: joins at start-up.
constexpr HookAccess kFacility = nullptr;

// The phase events, in call order.
std::vector<Participant>& PhaseParticipants() {
  static std::vector<Participant> participants = {
      {"CDStage", &CDStages::PhaseHooks, true},
      {"CDInterGreens", &CDInterGreens::StructureHooks, true},
      {"CDInterGreenRanges", &CDInterGreenRanges::StructureHooks, true},
      {"CDOppConPhases", &CDOppConPhases::StructureHooks, true},
      {"CDStream", &CDStreams::StructureHooks, true},
      {"CDRLF1PhaseDelays", &CDRLF1PhaseDelays::StructureHooks, true},
      {"CDRLF2PhaseInhibits", &CDRLF2PhaseInhibits::StructureHooks, true},
      {"CDDemToCon", kFacility, true},
      {"CDSdeSa", &CDSdeSa::StructureHooks, true},
      {"CDSdeSaAffectedPhaseDelays", &CDSdeSaAffectedPhaseDelays::StructureHooks, true},
      {"CDIndependIntrgrns", kFacility, true},
      {"CDPriorityTimeSets", &CDPriorityTimeSets::StructureHooks, true},
      {"CDAllowedEnforcedDemands", kFacility, true},
      // A deletion at a position runs the input and output object after all others.
      {"CDInputsOutputs", kFacility, true, true},
      // The LSLS allocator follows real phases only; extend-all-red and the
      // LRT data do not follow an appended dummy phase.
      {"CDLslsAllocator", kFacility, false, true},
      {"CDExtendAllRed", kFacility, false},
      {"CDLRTData", kFacility, false},
      {"CDLRTTimeSet", kFacility, false},
      // The fixed-time entries follow their phases and stages too.
      {"CDFixedTime", kFacility, true},
  };
  return participants;
}

// The stage events, in call order (the stage list operation first).
std::vector<Participant>& StageParticipants() {
  static std::vector<Participant> participants = {
      {"CDStream", &CDStreams::StructureHooks, true},
      {"CDProAltIgnore", &CDProAltIgnore::StructureHooks, true},
      {"CDStgToStgMoves", &CDStgToStgMoves::StructureHooks, true},
      {"CDDemToCon", kFacility, true},
      {"CDFixedTime", kFacility, true},
  };
  return participants;
}

// The per-stream objects of the stream events, in call order.
std::vector<Participant>& StreamParticipants() {
  static std::vector<Participant> participants = {
      {"CDFixedTimeSteps", kFacility, true},
      {"CDManStepOn", kFacility, true},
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

// The objects that follow a deletion at a position after all others, in
// their order: every one follows a real phase through its hooks; a dummy
// phase only concerns those that name a deletion of their own for it.
void RunLastOnDeletion(std::uint8_t position, bool dummy) {
  for (const Participant& participant : PhaseParticipants()) {
    if (!participant.lastOnDeletion || !participant.hooks) continue;
    if (!dummy)
      participant.hooks().DelPhaseAt(position);
    else if (participant.dummyPhaseDeletion)
      participant.dummyPhaseDeletion(position);
  }
}

std::vector<Participant>& Renumberings() {
  static std::vector<Participant> renumberings = {
      {"CDPhaseDelays", &CDPhaseDelays::StructureHooks, true},
      {"CDPriorityEmergency", &CDPriorityEmergency::StructureHooks, true},
      {"CDLRTStep", kFacility, true},
      {"CDProAltIgnore", &CDProAltIgnore::StageRenumbering, true},
      {"CDManStepOn", kFacility, true},
      {"CDManualMode", kFacility, true},
      {"CDFixedTimeSteps", kFacility, true},
      {"CDClfInfluenceSets", kFacility, true},
      {"CDHurryCall", kFacility, true},
      {"CDCallCancel", kFacility, true},
      // The drives of the external lamp monitoring sensors name phases.
      {"CDLmu", kFacility, true},
  };
  return renumberings;
}

std::vector<Participant>* ParticipantsOf(StructureChanger::Events events) {
  switch (events) {
    case StructureChanger::Events::Phases: return &PhaseParticipants();
    case StructureChanger::Events::Stages: return &StageParticipants();
    case StructureChanger::Events::Streams: return &StreamParticipants();
    case StructureChanger::Events::Renumbering: return &Renumberings();
  }
  return nullptr;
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

bool StructureChanger::Join(Events events, const char* object, HookAccess hooks,
                            DummyPhaseDeletion dummyPhaseDeletion) {
  std::vector<Participant>* participants = ParticipantsOf(events);
  if (!participants) return false;
  bool joined = false;
  for (Participant& participant : *participants) {
    if (std::strcmp(participant.object, object) != 0) continue;
    participant.hooks = hooks;
    participant.dummyPhaseDeletion = dummyPhaseDeletion;
    joined = true;
  }
  return joined;
}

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
  RunLastOnDeletion(position, dummy);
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
