/*
 * Connects the facility classes to the core, which knows them only by text names. Three tables
 * list the section bindings, the release functions and the participants in structure changes;
 * Register walks them in that order and hands each row to SectionRegistry or StructureChanger.
 * Each row must find a place the core already has under the same name, otherwise Require throws.
 * RegisterFacilities is the only entry point and does the work once, however often it is called.
 */
#include "facilities/FacilityRegistration.h"

#include <stdexcept>
#include <string>

#include "datamodel/SectionRegistry.h"
#include "datamodel/StructureChanger.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/Conditioning.h"
#include "facilities/ConditioningErrors.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/DemToCon.h"
#include "facilities/ELVLoadTypes.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FaultFlags.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/GroupDFM.h"
#include "facilities/HurryCall.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/InputsOutputs.h"
#include "facilities/LRTData.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/LVLoadTypes.h"
#include "facilities/Lmu.h"
#include "facilities/LslsConfig.h"
#include "facilities/MOVAData.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "facilities/TimeSwitchParams.h"
#include "facilities/UTCGeneral.h"
#include "facilities/UTCSignals.h"
#include "facilities/UtcMovaDetectors.h"

// To add a facility object: give its section a row with Facility() in the
// registry's table, in its save position, and bind the row here; give it a
// place among the structure changer's participants, if it follows the
// structure, and join that place here.

namespace {

using Events = StructureChanger::Events;

// The header is the lookup key for the section's place, so it has to match the registry's table
// character for character.
struct FacilitySection {
  const char* header;
  SectionBinding binding;
};

// Collection is for classes with a list of objects, Singleton for those with one object. The row
// order here only sets the order of binding; the save position comes from the registry's own
// table. CDLslsConfig alone uses the always-saved form.
const FacilitySection kSections[] = {
    {"[DFMGroup]", Collection<CDDFMGroup>()},
    {"[SerialMova]", Collection<CDUtcMovaDetectors>()},
    {"[LRTTimeSet]", Collection<CDLRTTimeSet>()},
    {"[LRTStepData]", Collection<CDLRTStep>()},
    {"[DMtc]", Singleton<CDMtc>()},
    {"[DConditioning]", Singleton<CDConditioning>()},
    {"[ClfPlans]", Singleton<CDClfPlans>()},
    {"[ClfInfluenceSets]", Singleton<CDClfInfluenceSets>()},
    {"[Lmu]", Singleton<CDLmu>()},
    {"[DConditioningErrors]", Singleton<CDConditioningErrors>()},
    {"[LinkedFixedTime]", Singleton<CDFixedTimeSteps>()},
    {"[TimeSwitchParams]", Singleton<CDTimeSwitchParams>()},
    {"[UTC/CLF DemandsToConsider]", Singleton<CDDemToCon>()},
    {"[ManualStepOn]", Singleton<CDManStepOn>()},
    {"[ExtAllRedIndependIntrgrns]", Singleton<CDIndependIntrgrns>()},
    {"[PriorityAllowedEnforcedDems]", Singleton<CDAllowedEnforcedDemands>()},
    {"[UTCSignals]", Singleton<CDUTCSignals>()},
    {"[UTCGeneral]", Singleton<CDUTCGeneral>()},
    {"[FixedTime]", Singleton<CDFixedTime>()},
    {"[ExtendAllRed]", Singleton<CDExtendAllRed>()},
    {"[I/O]", Singleton<CDInputsOutputs>()},
    {"[ManualMode]", Singleton<CDManualMode>()},
    {"[HurryCall]", Singleton<CDHurryCall>()},
    {"[ConditioningTimers]", Singleton<CDConditioningTimers>()},
    {"[FaultFlagCombinations]", Singleton<CDFaultFlags>()},
    {"[GroupDFM]", Singleton<CDGroupDFM>()},
    {"[CallCancel]", Singleton<CDCallCancel>()},
    {"[SpecialDays]", Singleton<CDSpecialDays>()},
    {"[SpecialWeeks]", Singleton<CDSpecialWeeks>()},
    {"[LslsConfig]", SingletonAlwaysSaved<CDLslsConfig>()},
    {"[MOVAData]", Singleton<CDMOVAData>()},
    {"[LRTData]", Singleton<CDLRTData>()},
};

// For objects that have no section of their own but still have to be released with the
// configuration.
struct FacilityRelease {
  const char* className;
  ReleaseFunction release;
};

// Both lists hold texts in the current language. Without a row here a list would outlive the
// configuration and keep the old language.
const FacilityRelease kReleases[] = {
    {"CLVLoadTypes", &CLVLoadTypes::DeleteInstance},
    {"CELVLoadTypes", &CELVLoadTypes::DeleteInstance},
};

// The object text names the place to join and need not be the name of the class behind the hooks:
// "CDLslsAllocator" is served by CDLslsConfig. The last member stays null unless a row gives it,
// as only the CDInputsOutputs row for phases does.
struct FacilityParticipant {
  Events events;
  const char* object;
  StructureChanger::HookAccess hooks;
  StructureChanger::DummyPhaseDeletion dummyPhaseDeletion = nullptr;
};

// A class needs one row for each kind of event it follows: CDDemToCon joins for phases and again
// for stages with the same hooks, while CDExtendAllRed uses its own hooks for phases and wraps
// FollowStreams for streams. RenumberingOf takes its functions in the order phases, stages,
// streams, as the CDManualMode row shows, with nullptr for a kind that is not followed.
const FacilityParticipant kParticipants[] = {
    {Events::Phases, "CDDemToCon", &CDDemToCon::StructureHooks},
    {Events::Phases, "CDIndependIntrgrns", &CDIndependIntrgrns::StructureHooks},
    {Events::Phases, "CDAllowedEnforcedDemands", &CDAllowedEnforcedDemands::StructureHooks},
    {Events::Phases, "CDInputsOutputs", &CDInputsOutputs::StructureHooks,
     &CDInputsOutputs::DeleteDummyPhaseAt},
    {Events::Phases, "CDLslsAllocator", &CDLslsConfig::StructureHooks},
    {Events::Phases, "CDExtendAllRed", &CDExtendAllRed::StructureHooks},
    {Events::Phases, "CDLRTData", &CDLRTData::StructureHooks},
    {Events::Phases, "CDLRTTimeSet", &CDLRTTimeSet::StructureHooks},
    {Events::Phases, "CDFixedTime", &CDFixedTime::StructureHooks},
    {Events::Stages, "CDDemToCon", &CDDemToCon::StructureHooks},
    {Events::Stages, "CDFixedTime", &CDFixedTime::StructureHooks},
    {Events::Streams, "CDFixedTimeSteps", &CDFixedTimeSteps::StructureHooks},
    {Events::Streams, "CDManStepOn", &CDManStepOn::StructureHooks},
    {Events::Streams, "CDExtendAllRed", &RenumberingOf<nullptr, nullptr, &CDExtendAllRed::FollowStreams>},
    {Events::Streams, "CDInputsOutputs", &CDInputsOutputs::StructureHooks},
    {Events::Renumbering, "CDLRTStep", &PhaseRenumberingOf<&CDLRTStep::RenumberPhases>},
    {Events::Renumbering, "CDManStepOn", &StageRenumberingOf<&CDManStepOn::RenumberStages>},
    {Events::Renumbering, "CDManualMode",
     &RenumberingOf<&CDManualMode::FollowPhases, &CDManualMode::RenumberStages,
                    &CDManualMode::FollowStreams>},
    {Events::Renumbering, "CDFixedTimeSteps", &CDFixedTimeSteps::StageRenumbering},
    {Events::Renumbering, "CDClfInfluenceSets", &CDClfInfluenceSets::StageRenumbering},
    {Events::Renumbering, "CDHurryCall", &StageRenumberingOf<&CDHurryCall::RenumberStages>},
    {Events::Renumbering, "CDCallCancel", &PhaseRenumberingOf<&CDCallCancel::RenumberPhases>},
    {Events::Renumbering, "CDLmu", &PhaseRenumberingOf<&CDLmu::RenumberPhases>},
    {Events::Renumbering, "CDMOVAData", &StageRenumberingOf<&CDMOVAData::FollowStages>},
    {Events::Renumbering, "CDUTCSignals", &StageRenumberingOf<&CDUTCSignals::FollowStages>},
};

// A facility the core tables have no place for is a fault of the program
// itself, found by the first run of any test.
void Require(bool placed, const char* what) {
  // The text names the row that was refused, a section header, a class name or an object name,
  // which points straight to the table entry to correct.
  if (!placed) throw std::logic_error(std::string("No place for the facility ") + what);
}

// The first refused row ends the run by exception; rows bound before it stay bound. The result is
// always true and only serves to initialize the static in RegisterFacilities.
bool Register() {
  for (const FacilitySection& section : kSections)
    Require(SectionRegistry::BindFacility(section.header, section.binding), section.header);
  for (const FacilityRelease& release : kReleases)
    Require(SectionRegistry::BindFacilityRelease(release.className, release.release), release.className);
  // The deletion function is passed on even when it is null, which it is for all rows but one.
  for (const FacilityParticipant& participant : kParticipants)
    Require(StructureChanger::Join(participant.events, participant.object, participant.hooks,
                                   participant.dummyPhaseDeletion),
            participant.object);
  return true;
}

}  // namespace

void RegisterFacilities() {
  // A function-local static is initialized on the first call only, and concurrent callers wait for
  // it. If Register throws, the static stays uninitialized and the next call starts again from the
  // first row.
  static const bool registered = Register();
  (void)registered;
}
