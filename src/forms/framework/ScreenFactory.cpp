/*
 * Turns a form type number into a new form object. A constant table pairs each number with a class
 * name, a dialog template number and a small function that makes the form; a lookup by number
 * finds the row, and creation calls its function. Creation asks a replaceable test maker first and
 * ends with the plain base form, so a number the table lacks still yields a form. The test maker
 * is the one piece of state that changes, and it affects creation only: lookups and the table read
 * the same whether or not one is set.
 */
#include "forms/framework/ScreenFactory.h"

#include <algorithm>

#include "forms/dialogs/Xtra.h"
#include "forms/framework/BaseFrm.h"
#include "forms/general/GeneralJunctionData.h"
#include "forms/general/SpecialInstructions.h"
#include "forms/io/AspectDrive.h"
#include "forms/io/AspectDrivesVimboElv.h"
#include "forms/io/CallCancel.h"
#include "forms/io/Conditioning.h"
#include "forms/io/ConditioningTimers.h"
#include "forms/io/DFMGroup.h"
#include "forms/io/FaultFlags.h"
#include "forms/io/IOManualPanel.h"
#include "forms/io/InOut.h"
#include "forms/io/LLFTypes.h"
#include "forms/io/LMUSensorTypes.h"
#include "forms/io/LastRedMonitoring.h"
#include "forms/io/Lmu.h"
#include "forms/io/LmuExternSensors.h"
#include "forms/io/LmuOnBoardSensors.h"
#include "forms/io/LmuSensors.h"
#include "forms/priority/ExtendAllRed.h"
#include "forms/priority/HurryCall.h"
#include "forms/priority/LRTCompensationTimes.h"
#include "forms/priority/LRTDemandSequence.h"
#include "forms/priority/LRTDetectorStates.h"
#include "forms/priority/LRTGeneral.h"
#include "forms/priority/LRTTimingData.h"
#include "forms/priority/MatrixGridForms.h"
#include "forms/priority/OnCrossAndKerbData.h"
#include "forms/priority/PelPufToucIO.h"
#include "forms/priority/PelPufToucPhaseTimes.h"
#include "forms/priority/PelPufToucStreamTimes.h"
#include "forms/priority/PelPuffToucPbKbsPairs.h"
#include "forms/priority/PriorityEmergency.h"
#include "forms/priority/PriorityEmergencyDelays.h"
#include "forms/priority/PriorityTimeSets.h"
#include "forms/priority/SdeSa.h"
#include "forms/structure/HandsetRangeLimits.h"
#include "forms/structure/IntergreenDelays.h"
#include "forms/structure/InternalPhaseDemands.h"
#include "forms/structure/InternalStageDemands.h"
#include "forms/structure/LampSequence.h"
#include "forms/structure/ModesAndFacilities.h"
#include "forms/structure/OppConPhases.h"
#include "forms/structure/PhaseDelays.h"
#include "forms/structure/PhaseIntergreenTimes.h"
#include "forms/structure/PhaseTimesHandsetRanges.h"
#include "forms/structure/PhaseTimesLeaving.h"
#include "forms/structure/PhaseTimesMin.h"
#include "forms/structure/PhaseTypeandCondition.h"
#include "forms/structure/PhasesInStages.h"
#include "forms/structure/ProAltIgnore.h"
#include "forms/structure/RLF1PhaseDelays.h"
#include "forms/structure/RLF2PhaseInhibits.h"
#include "forms/structure/ReserveState.h"
#include "forms/structure/StagesInStreams.h"
#include "forms/structure/StgToStgMoves.h"
#include "forms/structure/StreamsStagesPhasesFrm.h"
#include "forms/timing/ClfBaseTime.h"
#include "forms/timing/ClfPlans.h"
#include "forms/timing/DemToCon.h"
#include "forms/timing/FixedTime.h"
#include "forms/timing/FixedTimeSteps.h"
#include "forms/timing/MOVAStageData.h"
#include "forms/timing/ManStepOn.h"
#include "forms/timing/ManualModePhaseAppearance.h"
#include "forms/timing/ManualPanel.h"
#include "forms/timing/MovaDetectors.h"
#include "forms/timing/MtcDayType.h"
#include "forms/timing/MtcTimeTable.h"
#include "forms/timing/SpecialDays.h"
#include "forms/timing/SpecialWeeks.h"
#include "forms/timing/TimeSwitchParam.h"
#include "forms/timing/TimeSwitchParamArr.h"
#include "forms/timing/UTCDataFormat.h"
#include "forms/timing/UTCDemandExtendData.h"
#include "forms/timing/UTCGeneral.h"
#include "forms/timing/UTCStageData.h"
#include "forms/timing/VADemandExtendData.h"

namespace {

// Form type, form class, dialog template, maker. Form types 19 and 20 share
// one class, told by its maker which of the two screens it serves (printing
// sets no current screen); template 170 is the grid forms' template, 146 the
// paged text forms'.
// Form type 43 is the plain base form itself. A row without a maker shows the
// plain base form until its screen's form is added here.
const FormTypeRow kFormTypes[] = {
    {1, "CVGeneralJunctionData", 138, []() -> CVBaseFrm* { return new CVGeneralJunctionData; }},
    {2, "CVStreamsStagesPhasesFrm", 137, []() -> CVBaseFrm* { return new CVStreamsStagesPhasesFrm; }},
    {3, "CVModesAndFacilities", 140, []() -> CVBaseFrm* { return new CVModesAndFacilities; }},
    {4, "CVConditioning", 146, []() -> CVBaseFrm* { return new CVConditioning; }},
    {5, "CVSpecialInstructions", 146, []() -> CVBaseFrm* { return new CVSpecialInstructions; }},
    {6, "CVMtcTimeTable", 150, []() -> CVBaseFrm* { return new CVMtcTimeTable; }},
    {7, "CVMtcDayType", 151, []() -> CVBaseFrm* { return new CVMtcDayType; }},
    {8, "CVClfBaseTime", 153, []() -> CVBaseFrm* { return new CVClfBaseTime; }},
    {9, "CVClfPlans", 152, []() -> CVBaseFrm* { return new CVClfPlans; }},
    {10, "CVLmu", 154, []() -> CVBaseFrm* { return new CVLmu; }},
    {11, "CVLmuSensors", 155, []() -> CVBaseFrm* { return new CVLmuSensors; }},
    {12, "CVOppConPhases", 183, []() -> CVBaseFrm* { return new CVOppConPhases; }},
    {13, "CVLampSequence", 157, []() -> CVBaseFrm* { return new CVLampSequence; }},
    {14, "CVPhaseTypeandCondition", 158, []() -> CVBaseFrm* { return new CVPhaseTypeandCondition; }},
    {15, "CVPhaseTimesMin", 159, []() -> CVBaseFrm* { return new CVPhaseTimesMin; }},
    {16, "CVPhaseTimesLeaving", 160, []() -> CVBaseFrm* { return new CVPhaseTimesLeaving; }},
    {17, "CVPhaseTimesHandsetRanges", 161, []() -> CVBaseFrm* { return new CVPhaseTimesHandsetRanges; }},
    {18, "CVUTCDemandExtendData", 162, []() -> CVBaseFrm* { return new CVUTCDemandExtendData; }},
    {19, "CVDemToCon", 170, []() -> CVBaseFrm* { return new CVDemToCon(19); }},
    {20, "CVDemToCon", 170, []() -> CVBaseFrm* { return new CVDemToCon(20); }},
    {21, "CVUTCGeneral", 164, []() -> CVBaseFrm* { return new CVUTCGeneral; }},
    {22, "CVUTCDataFormat", 165, []() -> CVBaseFrm* { return new CVUTCDataFormat; }},
    {23, "CVUTCStageData", 166, []() -> CVBaseFrm* { return new CVUTCStageData; }},
    {24, "CVStagesInStreams", 176, []() -> CVBaseFrm* { return new CVStagesInStreams; }},
    {25, "CVPhasesInStages", 170, []() -> CVBaseFrm* { return new CVPhasesInStages; }},
    {26, "CVInternalPhaseDemands", 173, []() -> CVBaseFrm* { return new CVInternalPhaseDemands; }},
    {27, "CVInternalStageDemands", 174, []() -> CVBaseFrm* { return new CVInternalStageDemands; }},
    {28, "CVPhaseDelays", 175, []() -> CVBaseFrm* { return new CVPhaseDelays; }},
    {29, "CVPhaseIntergreenTimes", 169, []() -> CVBaseFrm* { return new CVPhaseIntergreenTimes; }},
    {30, "CVHandsetRangeLimits", 168, []() -> CVBaseFrm* { return new CVHandsetRangeLimits; }},
    {31, "CVFixedTime", 177, []() -> CVBaseFrm* { return new CVFixedTime; }},
    {32, "CVExtendAllRed", 178, []() -> CVBaseFrm* { return new CVExtendAllRed; }},
    {33, "CVPriorityEmergency", 179, []() -> CVBaseFrm* { return new CVPriorityEmergency; }},
    {34, "CVProAltIgnore", 184, []() -> CVBaseFrm* { return new CVProAltIgnore; }},
    {35, "CVRLF2PhaseInhibits", 170, []() -> CVBaseFrm* { return new CVRLF2PhaseInhibits; }},
    {36, "CVFixedTimeSteps", 170, []() -> CVBaseFrm* { return new CVFixedTimeSteps; }},
    {37, "CVRLF1PhaseDelays", 170, []() -> CVBaseFrm* { return new CVRLF1PhaseDelays; }},
    {38, "CVPriorityEmergencyDelays", 182, []() -> CVBaseFrm* { return new CVPriorityEmergencyDelays; }},
    {39, "CVTimeSwitchParamArr", 170, []() -> CVBaseFrm* { return new CVTimeSwitchParamArr; }},
    {40, "CVTimeSwitchParam", 186, []() -> CVBaseFrm* { return new CVTimeSwitchParam; }},
    {41, "CVSdeSa", 185, []() -> CVBaseFrm* { return new CVSdeSa; }},
    {42, "CVHurryCall", 189, []() -> CVBaseFrm* { return new CVHurryCall; }},
    {44, "CVPriorityTimeSets", 3, []() -> CVBaseFrm* { return new CVPriorityTimeSets; }},
    {45, "CVIndependIntrgrns", 170, []() -> CVBaseFrm* { return new CVIndependIntrgrns; }},
    {46, "CVStgToStgMoves", 170, []() -> CVBaseFrm* { return new CVStgToStgMoves; }},
    {47, "CVAllowedEnforcedDemands", 170, []() -> CVBaseFrm* { return new CVAllowedEnforcedDemands; }},
    {48, "CVManStepOn", 203, []() -> CVBaseFrm* { return new CVManStepOn; }},
    {49, "CVSdeSaAffectedPhaseDelays", 170, []() -> CVBaseFrm* { return new CVSdeSaAffectedPhaseDelays; }},
    {50, "CVAspectDrive", 193, []() -> CVBaseFrm* { return new CVAspectDrive; }},
    {51, "CVInOut", 192, []() -> CVBaseFrm* { return new CVInOut; }},
    {52, "CVManualPanel", 194, []() -> CVBaseFrm* { return new CVManualPanel; }},
    {53, "CVManualModePhaseAppearance", 195, []() -> CVBaseFrm* { return new CVManualModePhaseAppearance; }},
    {54, "CVCallCancel", 196, []() -> CVBaseFrm* { return new CVCallCancel; }},
    {55, "CVConditioningTimers", 198, []() -> CVBaseFrm* { return new CVConditioningTimers; }},
    {56, "CVFaultFlags", 199, []() -> CVBaseFrm* { return new CVFaultFlags; }},
    {57, "CVDFMGroup", 200, []() -> CVBaseFrm* { return new CVDFMGroup; }},
    {58, "CVVADemandExtendData", 201, []() -> CVBaseFrm* { return new CVVADemandExtendData; }},
    {59, "CVXtra", 202, []() -> CVBaseFrm* { return new CVXtra; }},
    {60, "CVOnCrossAndKerbData", 222, []() -> CVBaseFrm* { return new CVOnCrossAndKerbData; }},
    {61, "CVPelPufToucStreamTimes", 223, []() -> CVBaseFrm* { return new CVPelPufToucStreamTimes; }},
    {62, "CVPelPufToucPhaseTimes", 226, []() -> CVBaseFrm* { return new CVPelPufToucPhaseTimes; }},
    {63, "CVPelPufToucIO", 227, []() -> CVBaseFrm* { return new CVPelPufToucIO; }},
    {64, "CVSpecialDays", 229, []() -> CVBaseFrm* { return new CVSpecialDays; }},
    {65, "CVSpecialWeeks", 230, []() -> CVBaseFrm* { return new CVSpecialWeeks; }},
    {66, "CVIOManualPanel", 232, []() -> CVBaseFrm* { return new CVIOManualPanel; }},
    {67, "CVMovaDetectors", 234, []() -> CVBaseFrm* { return new CVMovaDetectors(nullptr); }},
    {68, "CVAspectDrivesVimboElv", 251, []() -> CVBaseFrm* { return new CVAspectDrivesVimboElv; }},
    {69, "CVPelPuffToucPbKbsPairs", 248, []() -> CVBaseFrm* { return new CVPelPuffToucPbKbsPairs; }},
    {70, "CVLmuOnBoardSensors", 250, []() -> CVBaseFrm* { return new CVLmuOnBoardSensors; }},
    {71, "CVLmuExternSensors", 249, []() -> CVBaseFrm* { return new CVLmuExternSensors; }},
    {72, "CVLastRedMonitoring", 259, []() -> CVBaseFrm* { return new CVLastRedMonitoring; }},
    {73, "CVIntergreenDelays", 263, []() -> CVBaseFrm* { return new CVIntergreenDelays; }},
    {74, "CVMOVAStageData", 264, []() -> CVBaseFrm* { return new CVMOVAStageData; }},
    {75, "CVReserveState", 266, []() -> CVBaseFrm* { return new CVReserveState; }},
    {76, "CVLRTGeneral", 267, []() -> CVBaseFrm* { return new CVLRTGeneral; }},
    {77, "CVLRTTimingData", 268, []() -> CVBaseFrm* { return new CVLRTTimingData; }},
    {78, "CVLRTDetectorStates", 270, []() -> CVBaseFrm* { return new CVLRTDetectorStates; }},
    {79, "CVLRTDemandSequencePrepare", 271, []() -> CVBaseFrm* { return new CVLRTDemandSequencePrepare; }},
    {80, "CVLRTDemandSequenceAdvance", 271, []() -> CVBaseFrm* { return new CVLRTDemandSequenceAdvance; }},
    {81, "CVLRTCompensationTimes", 273, []() -> CVBaseFrm* { return new CVLRTCompensationTimes; }},
    {82, "CVLRTPhaseGroups", 170, []() -> CVBaseFrm* { return new CVLRTPhaseGroups; }},
    {83, "CVLLFTypes", 274, []() -> CVBaseFrm* { return new CVLLFTypes; }},
    {84, "CVLMUSensorTypes", 275, []() -> CVBaseFrm* { return new CVLMUSensorTypes; }},
};

// Shared by the whole program and read on each Create call without a lock, so setting it while
// another thread creates forms would be a data race. While it tests false, Create goes straight to
// the table.
ScreenFactory::TestMaker g_testMaker;

}  // namespace

// Replaces the previous maker rather than adding to it, so one at most is in force. It stays until
// the next call: a test that sets one has to set an empty one afterwards, or forms created later
// in the same process still go through it. Forms already made are not affected.
void ScreenFactory::SetTestMaker(TestMaker maker) { g_testMaker = std::move(maker); }

// A view of the table itself, not a copy; the array has static storage, so the span may be kept.
// The rows run in ascending order from 1 to 84 without 43, which makes 83 of them, so code that
// walks the span to visit the form types does not meet the plain base form. A position is not a
// form type: type 44 stands at index 42.
std::span<const FormTypeRow> ScreenFactory::Table() { return kFormTypes; }

// Looks up by form type alone, since the other columns do not identify a row: template 170 serves
// many types, and the class name CVDemToCon stands for both 19 and 20. Returns null for a number
// without a row, such as 0, 43 or 85, so callers have to test the result before using it.
const FormTypeRow* ScreenFactory::Find(std::uint16_t formType) {
  // A linear search rather than an index, so the gap at 43 does no harm and a new row may go
  // anywhere in the table. The first match wins: a second row with the same number would never be
  // reached.
  const auto* row = std::find_if(std::begin(kFormTypes), std::end(kFormTypes),
                                 [formType](const FormTypeRow& r) { return r.formType == formType; });
  // The end position is one past the last row and must not be read, so it becomes null here. A
  // match is a pointer into the static table and stays valid for as long as the program runs.
  return row == std::end(kFormTypes) ? nullptr : row;
}

// Each call asks for a form afresh; nothing is cached, and the factory keeps no pointer to what it
// returns and never deletes it. With no test maker set, Create(20) finds its row and returns a new
// CVDemToCon told that it serves screen 20, while Create(43) finds no row and returns the base
// form. The result is not null on any path, because a null from the test maker only passes the
// request on.
CVBaseFrm* ScreenFactory::Create(std::uint16_t formType) {
  // Asked before the table, so a test can replace a listed form or supply one for a number the
  // table lacks. By returning null it declines that number, which lets a test replace a single
  // screen and leave the others as they are.
  if (g_testMaker)
    if (CVBaseFrm* form = g_testMaker(formType)) return form;
  const FormTypeRow* row = Find(formType);
  // The row has to be tested before its maker, because Find may return null. The maker receives no
  // arguments, so the template number in the row does not reach the form: changing that column
  // alone alters what readers of the table see, not what is built here. A form that needs a value
  // gets it inside its own maker, as types 19, 20 and 67 do.
  if (row && row->create) return row->create();
  // An unknown number is not reported as an error; it gives the same plain form as 43. Find cannot
  // tell the two apart either, as it returns null for both, so a caller that must reject bad
  // numbers has to treat 43 as a case of its own.
  return new CVBaseFrm(CVBaseFrm::kBaseTemplateId);
}
