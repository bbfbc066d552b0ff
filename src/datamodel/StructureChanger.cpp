#include "datamodel/StructureChanger.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/OppConPhases.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/Phases.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/RLF2PhaseInhibits.h"
#include "datamodel/Rlm.h"
#include "datamodel/ScreenNav.h"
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
// The screens (form types) that show an object's values; 0 for none.
using Screens = std::array<std::uint16_t, 2>;

struct Participant {
  const char* object;
  HookAccess hooks;
  bool calledByImporters;
  // Where a hook of this object cleared a value that named the deleted item
  // (or one pushed past the last item), these screens are to be visited again.
  Screens screens = {};
  // A deletion at a position runs this object after all others (DeletePhase).
  bool lastOnDeletion = false;
  // For such an object: the deletion of a dummy phase, which it follows
  // apart from its hooks; null when a dummy phase does not concern it.
  StructureChanger::DummyPhaseDeletion dummyPhaseDeletion = nullptr;
};

// A facility object: joins at start-up.
constexpr HookAccess kFacility = nullptr;

// The screens (form types) that show values naming a phase, stage or stream.
constexpr std::uint16_t kClfPlansScreen = 9;
constexpr std::uint16_t kLmuSensorsScreen = 11;
constexpr std::uint16_t kPhaseTypeScreen = 14;
constexpr std::uint16_t kStagesInStreamsScreen = 24;
constexpr std::uint16_t kRevertiveDemandsScreen = 26;
constexpr std::uint16_t kPhaseDelaysScreen = 28;
constexpr std::uint16_t kFixedTimeScreen = 31;
constexpr std::uint16_t kExtendAllRedScreen = 32;
constexpr std::uint16_t kPriorityUnitsScreen = 33;
constexpr std::uint16_t kMovesScreen = 34;
constexpr std::uint16_t kLinkedFixedTimeScreen = 36;
constexpr std::uint16_t kHurryCallScreen = 42;
constexpr std::uint16_t kManualStepOnScreen = 48;
constexpr std::uint16_t kManualPanelScreen = 52;
constexpr std::uint16_t kCallCancelScreen = 54;
constexpr std::uint16_t kLrtGeneralScreen = 76;
constexpr std::uint16_t kLrtPrepareScreen = 79;
constexpr std::uint16_t kLrtAdvanceScreen = 80;

// Asks for a visit of a screen that applies to the configuration, because
// a value on it was cleared.
void MarkScreenOfClearedValue(std::uint16_t screen) {
  CDScreenNav* nav = CDScreenNav::GetPointer();
  if (!nav || screen == 0) return;
  const std::uint16_t index = nav->GetScreenIndex(screen);
  if (index >= CDScreenNav::GetEntryCount() || nav->GetEntry(index).available == 0) return;
  nav->SetScreenNotVisited(screen, CDScreenNav::kReasonValueCleared);
}

// Asks for a visit of the participant's screens, when its hook just cleared
// a value.
void MarkScreensOfClearedValues(const Participant& participant) {
  if (structure_renumbering::TakeClearedValues() == 0) return;
  for (std::uint16_t screen : participant.screens) MarkScreenOfClearedValue(screen);
}

// What the phase list operation of a deletion clears, looked at before it
// runs: an associated phase or a revertive demand that names the phase.
struct PhaseReferences {
  bool associated = false;
  bool revertive = false;
};

PhaseReferences ReferencesTo(int position) {
  const auto names = [position](const ByteArray& entries) {
    return position >= 0 && position < int(entries.size()) && entries[std::size_t(position)] != 0;
  };
  PhaseReferences found;
  for (int p = 0; p < CDPhases::NumPhases(); ++p) {
    const CDPhase* phase = CDPhases::GetPhase(p);
    if (!phase) continue;
    found.associated = found.associated || names(phase->GetAssociatedPhases());
    found.revertive = found.revertive || names(phase->GetRevDems());
  }
  return found;
}

void MarkScreensOfClearedReferences(const PhaseReferences& cleared) {
  if (cleared.associated) MarkScreenOfClearedValue(kPhaseTypeScreen);
  if (cleared.revertive) MarkScreenOfClearedValue(kRevertiveDemandsScreen);
}

// The phase events, in call order.
std::vector<Participant>& PhaseParticipants() {
  static std::vector<Participant> participants = {
      {"CDStage", &CDStages::PhaseHooks, true},
      {"CDInterGreens", &CDInterGreens::StructureHooks, true},
      {"CDInterGreenRanges", &CDInterGreenRanges::StructureHooks, true},
      {"CDOppConPhases", &CDOppConPhases::StructureHooks, true},
      {"CDStream", &CDStreams::StructureHooks, true, {kStagesInStreamsScreen}},
      {"CDRLF1PhaseDelays", &CDRLF1PhaseDelays::StructureHooks, true},
      {"CDRLF2PhaseInhibits", &CDRLF2PhaseInhibits::StructureHooks, true},
      {"CDDemToCon", kFacility, true},
      {"CDSdeSa", &CDSdeSa::StructureHooks, true},
      {"CDSdeSaAffectedPhaseDelays", &CDSdeSaAffectedPhaseDelays::StructureHooks, true},
      {"CDIndependIntrgrns", kFacility, true},
      {"CDPriorityTimeSets", &CDPriorityTimeSets::StructureHooks, true},
      {"CDAllowedEnforcedDemands", kFacility, true},
      // A deletion at a position runs the input and output object after all others.
      {"CDInputsOutputs", kFacility, true, {}, true},
      // The LSLS allocator follows real phases only; extend-all-red and the
      // LRT data do not follow an appended dummy phase.
      {"CDLslsAllocator", kFacility, false, {}, true},
      {"CDExtendAllRed", kFacility, false, {kExtendAllRedScreen}},
      {"CDLRTData", kFacility, false, {kLrtGeneralScreen}},
      {"CDLRTTimeSet", kFacility, false},
      // The fixed-time entries follow their phases and stages too.
      {"CDFixedTime", kFacility, true},
  };
  return participants;
}

// The stage events, in call order (the stage list operation first).
std::vector<Participant>& StageParticipants() {
  static std::vector<Participant> participants = {
      {"CDStream", &CDStreams::StructureHooks, true, {kStagesInStreamsScreen}},
      {"CDProAltIgnore", &CDProAltIgnore::StructureHooks, true},
      {"CDStgToStgMoves", &CDStgToStgMoves::StructureHooks, true},
      {"CDDemToCon", kFacility, true},
      {"CDFixedTime", kFacility, true, {kFixedTimeScreen}},
  };
  return participants;
}

// The per-stream objects of the stream events, in call order.
std::vector<Participant>& StreamParticipants() {
  static std::vector<Participant> participants = {
      {"CDFixedTimeSteps", kFacility, true},
      {"CDManStepOn", kFacility, true},
      {"CDRlm", &CDRlm::StructureHooks, true},
      // The all-red extension times are kept per stream.
      {"CDExtendAllRed", kFacility, false},
      // The crossing signals that hold a stream number.
      {"CDInputsOutputs", kFacility, true},
  };
  return participants;
}

void RunHooks(const std::vector<Participant>& participants, const Hook& hook, bool importing = false,
              bool skipLastOnDeletion = false) {
  for (const Participant& participant : participants) {
    if (!participant.hooks || (importing && !participant.calledByImporters) ||
        (skipLastOnDeletion && participant.lastOnDeletion))
      continue;
    structure_renumbering::TakeClearedValues();
    hook(participant.hooks());
    MarkScreensOfClearedValues(participant);
  }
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
      {"CDPhaseDelays", &CDPhaseDelays::StructureHooks, true, {kPhaseDelaysScreen}},
      {"CDPriorityEmergency", &CDPriorityEmergency::StructureHooks, true, {kPriorityUnitsScreen}},
      {"CDLRTStep", kFacility, true, {kLrtPrepareScreen, kLrtAdvanceScreen}},
      // A move restricted through the deleted stage has become a move with no restriction.
      {"CDProAltIgnore", &CDProAltIgnore::StageRenumbering, true, {kMovesScreen}},
      {"CDManStepOn", kFacility, true, {kManualStepOnScreen}},
      // The phase appearance is kept per phase, the button calls per stream.
      {"CDManualMode", kFacility, true, {kManualPanelScreen}},
      {"CDFixedTimeSteps", kFacility, true, {kLinkedFixedTimeScreen}},
      {"CDClfInfluenceSets", kFacility, true, {kClfPlansScreen}},
      {"CDHurryCall", kFacility, true, {kHurryCallScreen}},
      {"CDCallCancel", kFacility, true, {kCallCancelScreen}},
      // The drives of the external lamp monitoring sensors name phases; the
      // CLS flags are kept per phase.
      {"CDLmu", kFacility, true, {kLmuSensorsScreen}},
      // The force, green confirm and demand confirm bit names are kept per stage.
      {"CDMOVAData", kFacility, true},
      {"CDUTCSignals", kFacility, true},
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
  const PhaseReferences cleared = ReferencesTo(position);
  if (position >= CDPhases::NumPhases() || CDPhases::Del_Phases(position) != 0) return false;
  MarkScreensOfClearedReferences(cleared);
  const Hook hook = [position](StructureChange& h) { h.DelPhaseAt(position); };
  RunHooks(PhaseParticipants(), hook, false, true);
  // The inputs and outputs follow every other object; a dummy phase has no
  // aspect drives and no LSLS outputs.
  RunLastOnDeletion(position, dummy);
  RunHooks(Renumberings(), hook);
  return true;
}

bool StructureChanger::DeleteLastRealPhase() {
  const PhaseReferences cleared = ReferencesTo(RealPhases() - 1);
  if (RealPhases() == 0 || CDPhases::DelLastRealPhase() != 0) return false;
  MarkScreensOfClearedReferences(cleared);
  RunEvent(PhaseParticipants(), [](StructureChange& h) { h.DelLastRealPhase(); });
  return true;
}

bool StructureChanger::DeleteLastDummyPhase() {
  const PhaseReferences cleared = ReferencesTo(CDPhases::NumPhases() - 1);
  if (CDPhases::NumDummyPhases() == 0 || CDPhases::DelLastDummyPhase() != 0) return false;
  MarkScreensOfClearedReferences(cleared);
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
