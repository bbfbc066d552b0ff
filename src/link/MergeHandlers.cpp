// The handlers of the merge of controller changes: for each PROM item served,
// the data that the item is translated from. Every handler reads the row's
// numbers first and finds its element, then changes data, so that a value or
// an index it cannot take leaves the configuration as it was.

#include <QStringList>
#include <stdexcept>

#include "datamodel/ConfigDocText.h"
#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/RLF1PhaseDelays.h"
#include "datamodel/Rlm.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/Stage.h"
#include "datamodel/StorableText.h"
#include "datamodel/Stream.h"
#include "facilities/AllowedEnforcedDemands.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfInfluenceSets.h"
#include "facilities/ClfPlans.h"
#include "facilities/ConditioningTimers.h"
#include "facilities/DFMGroup.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/LRTStep.h"
#include "facilities/LRTTimeSet.h"
#include "facilities/Lmu.h"
#include "facilities/MOVAData.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/SpecialDays.h"
#include "facilities/SpecialWeeks.h"
#include "link/MergeDecoders.h"
#include "link/MergeHandlerSupport.h"

namespace {

using R = CRMergeChanges;

// ---- selectors: which field of its family an item sets
enum CallCancelField { kCallDelay, kCancelDelay };
// Items 321 and 322 count on from kAllRedExtension, so the handler table fixes the order of the
// last two.
enum ExtendAllRedField { kIgMaxTime, kAllRedExtension, kAllRedMaxTime };
// Also the index into the list of arrays in MergeHurryCall, so both must keep the same order.
enum HurryCallField { kHurryDelay, kHurryHold, kHurryPrevent };
// Items 336 and 337 reach the two stage fields by counting up from kDelayFromStage.
enum PhaseDelayField { kDelaySeconds, kDelayFromStage, kDelayToStage };
enum PhaseExtensionField { kVaExtension, kPedestrianExtension };
// Items 332 to 335 run through these in order; only kUnitsInhibited, item 334, has its value read
// as hexadecimal.
enum PriorityUnitField { kUnitDfmTime, kUnitDfmSelfReset, kUnitsInhibited, kUnitGapTime };
enum DfmStateField { kDfmEnable, kDfmFailState };
enum LampMonitorField { kClsWaits, kLastRedWatts, kLampLoad, kLlfType };
// Items 240 to 243 in order. The number also indexes the field list in MergeMova, so a new entry
// needs a place there too.
enum MovaField { kMovaCompatMode, kMovaCtrlTimer, kMovaDeactTimer, kMovaRelTimer };
// kMaxGreenSet0 has to stay last: the selectors from it upwards stand for the maximum green sets,
// so an entry behind it would be taken for set 1.
enum PhaseTimeField { kMinGreen, kBlackout, kRedAmber, kCmx, kCdy, kCrd, kMaxGreenSet0 };
// Items 91 to 93 in order; only the first of them carries tenths.
enum PriorityTimeSetField { kPriorityExtension, kPriorityMaximum, kPriorityInhibit };
// Items 94 to 96 in order, and the index into the list of first properties in
// MergePriorityDemands.
enum PriorityDemandField { kUnitDemands, kUnitRevertiveDemands, kUnitInhibitTimers };
enum DfmTimeField { kPresenceFault, kAbsenceFault };
// The order follows the stepped rows of the handler table: 247 and 248 for the smoothing fields,
// 325 to 328 from kGroupOffset to kExitPoint, 379 and 380 for the influence fields. An entry put
// inside one of these runs would shift the items behind it to the wrong field.
enum ClfField {
  kPlanOffset,
  kSmoothSlow,
  kSmoothFast,
  kInfluenceSet,
  kGroupOffset,
  kCycleTime,
  kEntryPoint,
  kExitPoint,
  kInfluenceType,
  kInfluenceStage
};
enum StreamTimeField { kPedestrianAllRed, kPvWindow, kPedestrianIntergreen, kPelicanMode };
// Items 942 and 943 take the first two, items 945 and 946 the last two.
enum LrtStepField { kPreparePeriods, kAdvancePeriods, kPrepareInfluences, kAdvanceInfluences };

// The item of a mnemonic with the 88 of a blank entry.
constexpr int kBlankEntry = 88;
// The row length of the flattened arrays that GroupEntry indexes.
constexpr int kGroupsPerPlan = 32;
// Firmware from which the ELV lamp monitoring has 96 sensors.
constexpr unsigned kLaterLampMonitoringIssue = 1;
constexpr int kSensors = 48;
constexpr int kElvSensors = 96;

// Gives the single object of a data class, or stops the merge with kObjectOrIndex when there is
// none, so that the handlers can use the reference without a null test.
template <typename T>
T& Instance() {
  return RequireObject(T::GetInstance());
}

// Turns a setter's refusal into kFailed, so that a row whose value was not stored is not reported
// as merged.
void RequireStored(bool stored) {
  if (!stored) StopMerge(R::kFailed);
}

// A unit of the priority and emergency units' arrays.
void CheckPriorityUnit(int unit) {
  if (unit < 0 || unit >= static_cast<int>(CDPriorityEmergency::kUnits))
    ThrowIndexOutsideArray(unit, CDPriorityEmergency::kUnits);
}

// A cell of a matrix that exists; SetAt would pass over any other silently.
void SetCell(CD32X32Array& matrix, int row, int column, std::uint8_t value) {
  if (matrix.GetAt(row, column) < 0)
    throw std::invalid_argument("cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside the matrix");
  matrix.SetAt(row, column, value);
}

// Entry n of a byte array that holds 32 entries per plan or set, group g.
std::uint8_t& GroupEntry(ByteArray& array, int n, int group) {
  // Group 32 of plan 0 would otherwise reach group 0 of plan 1, which the array check below cannot
  // notice.
  if (group < 0 || group >= kGroupsPerPlan) ThrowIndexOutsideArray(group, kGroupsPerPlan);
  // Group 5 of plan 2 is entry 2 x 32 + 5 = 69. The product is formed in long long, so a huge n
  // ends in the array check and not in a wrapped index.
  return array[ArrayIndex(array, static_cast<long long>(n) * kGroupsPerPlan + group)];
}

// A date of the holiday clock: the controller shows a date not set as "00...".
QString HolidayDate(const QString& value) {
  // Only the first word is the date; for a special day the day type follows it and is read
  // separately.
  const QString date = MergeDecoders::ValueFirstWord(value);
  return date.startsWith(QLatin1String("00")) ? QString() : date;
}

// Ties an item to its three arrays in CDLmu. The row's colour number picks the array, so the order
// within `colours` matters. Pointers to members let one piece of code serve all items of a table.
struct LlfTextField {
  int item;
  QStringList CDLmu::*colours[3];
};
// The same for items whose arrays hold numbers wider than a byte.
struct LlfValueField {
  int item;
  UIntArray CDLmu::*colours[3];
};
// The same for byte arrays. MergeLampLoadFault tries this table last.
struct LlfFlagField {
  int item;
  ByteArray CDLmu::*colours[3];
};
// Item 964 stands here and not among the numbers below, because its value is stored as the text
// the controller gives.
const LlfTextField kLlfTexts[] = {
    {958, {&CDLmu::m_pBrightWRs, &CDLmu::m_pBrightWAs, &CDLmu::m_pBrightWGs}},
    {959, {&CDLmu::m_pDimWRs, &CDLmu::m_pDimWAs, &CDLmu::m_pDimWGs}},
    {964, {&CDLmu::m_pBDVoltRs, &CDLmu::m_pBDVoltAs, &CDLmu::m_pBDVoltGs}},
};
// Values for these items are tested only for being negative, not against the byte range.
const LlfValueField kLlfValues[] = {
    {960, {&CDLmu::m_pBrightOhmRs, &CDLmu::m_pBrightOhmAs, &CDLmu::m_pBrightOhmGs}},
    {961, {&CDLmu::m_pDimOhmRs, &CDLmu::m_pDimOhmAs, &CDLmu::m_pDimOhmGs}},
    {962, {&CDLmu::m_pBrightmARs, &CDLmu::m_pBrightmAAs, &CDLmu::m_pBrightmAGs}},
    {963, {&CDLmu::m_pDimmARs, &CDLmu::m_pDimmAAs, &CDLmu::m_pDimmAGs}},
    {965, {&CDLmu::m_pDelayRs, &CDLmu::m_pDelayAs, &CDLmu::m_pDelayGs}},
    {966, {&CDLmu::m_pConfirmRs, &CDLmu::m_pConfirmAs, &CDLmu::m_pConfirmGs}},
};
// Item 968 is left out, because the handler table sends it to MergeLampMonitor.
const LlfFlagField kLlfFlags[] = {
    {967, {&CDLmu::m_pLLFOnlyRs, &CDLmu::m_pLLFOnlyAs, &CDLmu::m_pLLFOnlyGs}},
    {969, {&CDLmu::m_pFaultActionRs, &CDLmu::m_pFaultActionAs, &CDLmu::m_pFaultActionGs}},
};

// Searches one table from the front, its length taken from the array type. Null lets the caller go
// on to the next table.
template <typename Field, size_t Count>
const Field* FindField(const Field (&fields)[Count], int item) {
  for (const Field& field : fields)
    if (field.item == item) return &field;
  return nullptr;
}

// The LRT time set arrays of items 931 to 940, in item order.
ByteArray CDLRTTimeSet::*const kLrtTimeSetArrays[] = {
    &CDLRTTimeSet::m_prepareDelays,          &CDLRTTimeSet::m_advanceDelays,
    &CDLRTTimeSet::m_stoplinePresenceDelays, &CDLRTTimeSet::m_stoplineInfluencePeriods,
    &CDLRTTimeSet::m_stoplineClearedDelays,  &CDLRTTimeSet::m_cancelDelays,
    &CDLRTTimeSet::m_cancelTimeouts,         &CDLRTTimeSet::m_followInhibits,
    &CDLRTTimeSet::m_overlapWindows,         &CDLRTTimeSet::m_overlapInhibits,
};

}  // namespace

// ---------------------------------------------------------------- the table

void CRMergeChanges::BuildHandlerTable() {
  // Items first to last take the handler; the selector of item i is
  // selector + (i - first) x step.
  struct Row {
    // Both ends belong to the range; a row for one item repeats its number.
    int first;
    int last;
    Handler handler;
    // The selector of the first item. In the DefaultHandler rows it carries the result code
    // instead of a field.
    int selector;
    // With 0 the whole range shares one selector; with 1 each item gets its own. Item 262 in the
    // row from 260 to 263 gets kMaxGreenSet0 + 2.
    int step;
  };
  // The rows need no particular order, but if two of them held the same item the later one would
  // win, because the loop below overwrites the slot.
  static const Row kRows[] = {
      // Items with a fixed result: the default handler (not recognised) and
      // its two variants, and the read-only items merged only when equal.
      {38, 39, &R::DefaultHandler, kNotRecognised, 0},
      {166, 166, &R::DefaultHandler, kNotRecognised, 0},
      {175, 176, &R::DefaultHandler, kNotRecognised, 0},
      {238, 239, &R::DefaultHandler, kNotRecognised, 0},
      {246, 246, &R::DefaultHandler, kNotRecognised, 0},
      {258, 259, &R::DefaultHandler, kNotRecognised, 0},
      {323, 324, &R::DefaultHandler, kNotRecognised, 0},
      {343, 344, &R::DefaultHandler, kNotRecognised, 0},
      {354, 356, &R::DefaultHandler, kNotRecognised, 0},
      {361, 361, &R::DefaultHandler, kNotRecognised, 0},
      {364, 365, &R::DefaultHandler, kNotRecognised, 0},
      {371, 372, &R::DefaultHandler, kNotRecognised, 0},
      {376, 376, &R::DefaultHandler, kNotRecognised, 0},
      {381, 382, &R::DefaultHandler, kNotRecognised, 0},
      {384, 385, &R::DefaultHandler, kNotRecognised, 0},
      {417, 417, &R::DefaultHandler, kNotRecognised, 0},
      {423, 423, &R::DefaultHandler, kNotRecognised, 0},
      {425, 432, &R::DefaultHandler, kNotRecognised, 0},
      {444, 444, &R::DefaultHandler, kNotRecognised, 0},
      {449, 449, &R::DefaultHandler, kNotRecognised, 0},
      {452, 453, &R::DefaultHandler, kNotRecognised, 0},
      {463, 475, &R::DefaultHandler, kNotRecognised, 0},
      {774, 774, &R::DefaultHandler, kNotRecognised, 0},
      {778, 778, &R::DefaultHandler, kNotRecognised, 0},
      {872, 872, &R::DefaultHandler, kNotRecognised, 0},
      {51, 51, &R::DefaultHandler, kNotInController, 0},
      {101, 101, &R::DefaultHandler, kNotInController, 0},
      {177, 178, &R::DefaultHandler, kNotInController, 0},
      {314, 316, &R::DefaultHandler, kNotInController, 0},
      {348, 351, &R::DefaultHandler, kNotInController, 0},
      {368, 368, &R::DefaultHandler, kNotInController, 0},
      {377, 378, &R::DefaultHandler, kNotInController, 0},
      {388, 389, &R::DefaultHandler, kNotInController, 0},
      {401, 401, &R::DefaultHandler, kNotInController, 0},
      {411, 412, &R::DefaultHandler, kNotInController, 0},
      {419, 419, &R::DefaultHandler, kNotInController, 0},
      {422, 422, &R::DefaultHandler, kNotInController, 0},
      {342, 342, &R::DefaultHandler, kUseEditor, 0},
      {352, 352, &R::MergeReadOnlyCompare, 0, 0},
      {383, 383, &R::MergeReadOnlyCompare, 0, 0},
      {454, 454, &R::MergeReadOnlyCompare, 0, 0},
      // Items that change data.
      {87, 88, &R::MergeCallCancel, kCallDelay, 1},
      {433, 433, &R::MergeInputExtension, 0, 0},
      {424, 424, &R::MergeDimming, 0, 0},
      {56, 56, &R::MergeFixedTime, 0, 0},
      {340, 340, &R::MergeFixedTime, 0, 0},
      {244, 244, &R::MergeExtendAllRed, kIgMaxTime, 0},
      {321, 322, &R::MergeExtendAllRed, kAllRedExtension, 1},
      {81, 83, &R::MergeHurryCall, kHurryDelay, 1},
      {35, 37, &R::MergeStandAloneLink, 0, 1},
      {341, 341, &R::MergeManualStepOn, 0, 0},
      {174, 174, &R::MergeManualSelect, 0, 0},
      {55, 55, &R::MergeStageWindow, 0, 0},
      {330, 330, &R::MergeDelayPhase, 0, 0},
      {331, 331, &R::MergePhaseDelayTimes, kDelaySeconds, 0},
      {336, 337, &R::MergePhaseDelayTimes, kDelayFromStage, 1},
      {43, 43, &R::MergePhaseExtension, kVaExtension, 0},
      {442, 442, &R::MergePhaseExtension, kPedestrianExtension, 0},
      {317, 318, &R::MergePriorityDelays, 0, 1},
      {47, 47, &R::MergeConditioningTimer, 0, 0},
      {54, 54, &R::MergeStartingIntergreen, 0, 0},
      {50, 50, &R::MergeSdeExtraClearance, 0, 0},
      {332, 335, &R::MergePriorityUnit, kUnitDfmTime, 1},
      {353, 353, &R::MergeInputSense, 0, 0},
      {373, 373, &R::MergeDfmState, kDfmEnable, 0},
      {374, 375, &R::MergeDfmState, kDfmFailState, 0},
      {402, 402, &R::MergeDayTypeDays, 0, 0},
      {413, 415, &R::MergeBaseTime, 0, 1},
      {435, 435, &R::MergePedDemandDelay, 0, 0},
      {447, 447, &R::MergePreTimedMax, 0, 0},
      {345, 345, &R::MergeDfmGroupInput, 0, 0},
      {460, 460, &R::MergeDfmGroupInput, 0, 0},
      {346, 346, &R::MergeManualPanel, 0, 0},
      {434, 434, &R::MergeIoRequired, 0, 0},
      {455, 455, &R::MergeRedLampFaultSpeed, 0, 0},
      {237, 237, &R::MergeLampMonitor, kClsWaits, 0},
      {249, 249, &R::MergeLampMonitor, kLastRedWatts, 0},
      {461, 461, &R::MergeLampMonitor, kLampLoad, 0},
      {968, 968, &R::MergeLampMonitor, kLlfType, 0},
      {445, 445, &R::MergeSdeSaStreamType, 0, 0},
      {240, 243, &R::MergeMova, kMovaCompatMode, 1},
      {41, 41, &R::MergePhaseTimes, kMinGreen, 0},
      {46, 46, &R::MergePhaseTimes, kBlackout, 0},
      {260, 263, &R::MergePhaseTimes, kMaxGreenSet0, 1},
      {390, 393, &R::MergePhaseTimes, kMaxGreenSet0 + 4, 1},
      {313, 313, &R::MergePhaseTimes, kRedAmber, 0},
      {437, 437, &R::MergePhaseTimes, kCmx, 0},
      {438, 438, &R::MergePhaseTimes, kCdy, 0},
      {446, 446, &R::MergePhaseTimes, kCrd, 0},
      {338, 338, &R::MergeLeavingAmber, 0, 0},
      {394, 400, &R::MergeLeavingAmber, 1, 1},
      {387, 387, &R::MergeRedLampFailDelay, 0, 0},
      {418, 418, &R::MergeIntergreen, 0, 0},
      {91, 93, &R::MergePriorityTimeSet, kPriorityExtension, 1},
      {94, 96, &R::MergePriorityDemands, kUnitDemands, 1},
      {420, 420, &R::MergeAllowedEnforced, CDAllowedEnforcedDemands::kAllowed, 0},
      {421, 421, &R::MergeAllowedEnforced, CDAllowedEnforcedDemands::kEnforced, 0},
      {208, 209, &R::MergeDfmTimes, kPresenceFault, 1},
      {127, 127, &R::MergeClfPlans, kPlanOffset, 0},
      {247, 248, &R::MergeClfPlans, kSmoothSlow, 1},
      {312, 312, &R::MergeClfPlans, kInfluenceSet, 0},
      {325, 328, &R::MergeClfPlans, kGroupOffset, 1},
      {379, 380, &R::MergeClfPlans, kInfluenceType, 1},
      {111, 111, &R::MergeTimeswitch, 0, 0},
      {450, 450, &R::MergeSpecialDay, 0, 0},
      {451, 451, &R::MergeSpecialWeek, 0, 0},
      {74, 74, &R::MergeStreamTimes, kPedestrianAllRed, 0},
      {362, 362, &R::MergeStreamTimes, kPvWindow, 0},
      {436, 436, &R::MergeStreamTimes, kPedestrianIntergreen, 0},
      {448, 448, &R::MergeStreamTimes, kPelicanMode, 0},
      {99, 99, &R::MergeCompensation, 0, 0},
      {931, 940, &R::MergeLrtTimeSet, 0, 1},
      {947, 954, &R::MergeLrtCompensation, 0, 0},
      {942, 943, &R::MergeLrtStep, kPreparePeriods, 1},
      {945, 946, &R::MergeLrtStep, kPrepareInfluences, 1},
      {958, 967, &R::MergeLampLoadFault, 0, 0},
      {969, 969, &R::MergeLampLoadFault, 0, 0},
  };
  // Clears the table first, so that an item named by no row has an empty slot, also when the table
  // is built again.
  m_handlers.fill(HandlerSlot{});
  for (const Row& row : kRows)
    for (int item = row.first; item <= row.last; ++item)
      m_handlers[item] = {row.handler, row.selector + (item - row.first) * row.step};
}

// ---------------------------------------------------------------- fixed results

// Read only in the controller: merged only when there is nothing to change.
int CRMergeChanges::MergeReadOnlyCompare(const Request& request) {
  // The texts are compared, not the numbers in them, so "5" and "05" count as different.
  return request.c() == request.row.m_localValue ? kMerged : kReadOnly;
}

// ---------------------------------------------------------------- unit and line items

int CRMergeChanges::MergeCallCancel(const Request& request) {
  // Item 87 sets the call delay and item 88 the cancel delay.
  const int unit = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDCallCancel& callCancel = Instance<CDCallCancel>();
  ByteArray& delays = request.selector == kCallDelay ? callCancel.m_callDelay : callCancel.m_cancelDelay;
  // The length of the chosen array decides which units exist; a unit beyond it raises an error
  // instead of making the array longer.
  delays[ArrayIndex(delays, unit)] = value;
  return kMerged;
}

// Items 81, 82 and 83 set the delay, hold and prevent time of a unit. Their selectors 0 to 2 are
// the positions in the list of arrays.
int CRMergeChanges::MergeHurryCall(const Request& request) {
  const int unit = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDHurryCall& hurryCall = Instance<CDHurryCall>();
  ByteArray* const times[] = {&hurryCall.m_delay, &hurryCall.m_hold, &hurryCall.m_prevent};
  ByteArray& array = *times[request.selector];
  array[ArrayIndex(array, unit)] = value;
  return kMerged;
}

// Splits a value such as "2.4" into 2 and 4, which the line keeps in two byte fields. Both halves
// are tested before the line is fetched, so a bad fraction cannot leave a new whole part beside
// the old tenths.
int CRMergeChanges::MergeInputExtension(const Request& request) {
  const int line = request.N();
  const std::uint8_t seconds = ByteValue(request.v());
  const std::uint8_t tenths = ByteValue(request.tenths());
  CDInOut& input = IOLineAt(line);
  input.SetExtTimeInc(seconds);
  input.SetExtTimeDec(tenths);
  return kMerged;
}

// The number goes to the line as it stands, within the byte range, and is not reduced to 0 or 1.
int CRMergeChanges::MergeInputSense(const Request& request) {
  const int line = request.N();
  const std::uint8_t value = ByteValue(request.v());
  IOLineAt(line).SetInv(value);
  return kMerged;
}

int CRMergeChanges::MergeDfmState(const Request& request) {
  const int line = request.N();
  const int value = request.v();
  // Stands unless a case below replaces it, so a fail state outside 0 to 2 is stored as N and
  // raises no error.
  char letter = 'N';
  if (request.selector == kDfmEnable) {
    letter = value != 0 ? 'N' : 'Y';
  } else if (value == 0) {
    letter = 'I';
  } else if (value == 1) {
    letter = 'A';
  } else if (value == 2) {
    letter = 'Y';
  }
  IOLineAt(line).SetDFM(letter);
  return kMerged;
}

// Items 345 and 460 both come here and set the same field of the line.
int CRMergeChanges::MergeDfmGroupInput(const Request& request) {
  const int line = request.N();
  const std::uint8_t group = ByteValue(request.v());
  IOLineAt(line).SetDFMGroup(group);
  return kMerged;
}

int CRMergeChanges::MergeIoRequired(const Request& request) {
  const int line = request.N();
  const int value = request.v();
  // 255 marks a line as not required; any other number, 0 included, counts as required.
  IOLineAt(line).SetRequired(value != 255 ? 1 : 0);
  return kMerged;
}

// ---------------------------------------------------------------- general items

int CRMergeChanges::MergeDimming(const Request& request) {
  const int value = request.v();
  // Any number but 0 stores the text "160", and 0 stores an empty text; the controller's number
  // itself is not kept.
  RequireStored(Instance<CDConfigGeneral>().SetDimming(value != 0 ? QStringLiteral("160") : QString()));
  return kMerged;
}

int CRMergeChanges::MergeManualSelect(const Request& request) {
  const int value = request.v();
  // The field gets 2, not 1, for any number but 0.
  Instance<CDManualMode>().m_enable = value != 0 ? 2 : 0;
  return kMerged;
}

int CRMergeChanges::MergeManualPanel(const Request& request) {
  const int set = request.N();
  const int value = request.v();
  CDManualMode& manual = Instance<CDManualMode>();
  // Only the dim override (0) and remote reconnect (3) switches are kept.
  ByteArray* switches = set == 0   ? &manual.m_dimOverrideSws
                        : set == 3 ? &manual.m_remoteReconnectSws
                                   : nullptr;
  // A set without an array here has to be reported as not updated, not passed over as merged.
  if (!switches) StopMerge(kObjectOrIndex);
  // Called for its test alone: once index 2 is known to exist, the three writes below are in
  // range, and a shorter array is left untouched. As 18, 19 and 5 exclude each other, at most one
  // entry becomes 1; any other number clears all three.
  ArrayIndex(*switches, 2);
  (*switches)[0] = value == 18 ? 1 : 0;
  (*switches)[1] = value == 19 ? 1 : 0;
  (*switches)[2] = value == 5 ? 1 : 0;
  return kMerged;
}

// There is one value for the whole configuration, so nothing is read from the mnemonic.
int CRMergeChanges::MergeStartingIntergreen(const Request& request) {
  const std::uint8_t value = ByteValue(request.v());
  RequireObject(CDPhaseCom::GetPointer()).SetStartingIG(value);
  return kMerged;
}

int CRMergeChanges::MergeRedLampFaultSpeed(const Request& request) {
  const std::uint8_t value = ByteValue(request.v());
  Instance<CDRlm>().SetRedLampFaultSpeed(value);
  return kMerged;
}

// Keeps the value as text and notes in a second array whether it was written with a decimal point:
// "1.4" gives 1 there and "7" gives 0.
int CRMergeChanges::MergeConditioningTimer(const Request& request) {
  const int timer = request.N();
  CDConditioningTimers& timers = Instance<CDConditioningTimers>();
  ByteArray& steps = timers.GetCndtimers200msSteps();
  const std::size_t step = ArrayIndex(steps, timer);
  // The second array is tested before the setter runs, so a timer present in only one of the two
  // changes neither.
  ArrayIndex(timers.GetCndtimersValues(), timer);
  RequireStored(timers.SetCndtimersValue(timer, request.c()));
  // Written after the setter has accepted the text, so that a refused value keeps its old flag.
  steps[step] = request.c().contains(u'.') ? 1 : 0;
  return kMerged;
}

// Three of the four fields are bytes and share the range check at the end; the deactivation timer
// is text and returns early after checks of its own.
int CRMergeChanges::MergeMova(const Request& request) {
  CDMOVAData& mova = Instance<CDMOVAData>();
  if (request.selector == kMovaDeactTimer) {
    // The controller's value is taken as the MOVA Stages screen takes a typed one.
    QString text = request.c();
    // Both checks come before the assignment, because the member is written directly and no setter
    // stands between to refuse the text.
    if (!CDMOVAData::CheckDeactTimer(text) || !IsStorableLineText(text)) StopMerge(kFailed);
    mova.m_movaDeactTimer = text;
    return kMerged;
  }
  const std::uint8_t value = ByteValue(request.v());
  // The null holds the place of kMovaDeactTimer, which has returned above, so that kMovaRelTimer
  // still finds its field at index 3.
  std::uint8_t* const fields[] = {&mova.m_movaCompatMode, &mova.m_movaCtrlTimer, nullptr,
                                  &mova.m_movaRelTimer};
  *fields[request.selector] = value;
  return kMerged;
}

int CRMergeChanges::MergeSdeExtraClearance(const Request& request) {
  const int phase = request.P();
  const std::uint8_t value = ByteValue(request.v());
  // Without speed discrimination the item is not translated: nothing to take.
  if (!Instance<CDSiteData>().IsSdeSaReqd(0)) StopMerge(kFailed);
  // The phase must exist in the configuration, and 32 stays the upper limit however many phases
  // there are.
  RequireIndex(phase, std::min(m_phaseCount, 32));
  ByteArray& times = Instance<CDSdeSa>().m_extraIntergreenTimes;
  // The array may be shorter than the number of phases. It grows just far enough, with 0 for the
  // entries in between: phase index 6 makes an array of 4 entries 7 long.
  if (times.size() <= static_cast<std::size_t>(phase)) times.resize(phase + 1, 0);
  times[phase] = value;
  return kMerged;
}

int CRMergeChanges::MergeSdeSaStreamType(const Request& request) {
  const int n = request.N();
  const std::uint8_t value = ByteValue(request.v());
  ByteArray& types = Instance<CDSdeSa>().m_assessorTypes;
  // Unlike the extra times above, this array is not lengthened; an entry it does not have gives
  // kObjectOrIndex.
  RequireIndex(n, static_cast<long long>(types.size()));
  types[n] = value;
  return kMerged;
}

// ---------------------------------------------------------------- phase items

int CRMergeChanges::MergePhaseExtension(const Request& request) {
  // Items 43 and 442 differ only in the pair of setters they use; both keep whole seconds and
  // tenths apart.
  const int index = request.P();
  const std::uint8_t seconds = ByteValue(request.v());
  const std::uint8_t tenths = ByteValue(request.tenths());
  CDPhase& phase = PhaseAt(index);
  if (request.selector == kVaExtension) {
    phase.SetExtTimeInt(seconds);
    phase.SetExtTimeDec(tenths);
  } else {
    phase.SetPDXTimeInt(seconds);
    phase.SetPDXTimeDec(tenths);
  }
  return kMerged;
}

// Sets one byte time of a phase. The named selectors have a field each; those from kMaxGreenSet0
// upwards fall to the default branch, where the distance from it is the set. Item 391 arrives as
// kMaxGreenSet0 + 5 and so sets entry 5.
int CRMergeChanges::MergePhaseTimes(const Request& request) {
  const int index = request.P();
  const std::uint8_t value = ByteValue(request.v());
  // The second number is asked for with this item only, because the mnemonics of the others need
  // not hold one. Any number but 0 selects the CDY1 time.
  const bool cdy1 = request.selector == kCdy && request.W() != 0;
  CDPhase& phase = PhaseAt(index);
  switch (request.selector) {
    case kMinGreen: phase.SetMinGreen(value); break;
    case kBlackout: phase.SetBlackoutTime(value); break;
    case kRedAmber: phase.SetRATime(value); break;
    case kCmx: phase.SetCMXTime(value); break;
    case kCdy: cdy1 ? phase.SetCDY1Time(value) : phase.SetCDY0Time(value); break;
    case kCrd: phase.SetCRDTime(value); break;
    default: {
      const int set = request.selector - kMaxGreenSet0;
      // The set is tested at full width before it is cut to the 8 bits the setter takes.
      phase.SetMaxGrn(static_cast<std::uint8_t>(ArrayIndex(phase.GetMaxGreens(), set)), value);
    }
  }
  return kMerged;
}

// Item 338 sets entry 0 and items 394 to 400 set entries 1 to 7, each in two arrays of the phase,
// one for seconds and one for tenths.
int CRMergeChanges::MergeLeavingAmber(const Request& request) {
  const int index = request.Q();
  const std::uint8_t seconds = ByteValue(request.v());
  const std::uint8_t tenths = ByteValue(request.tenths());
  CDPhase& phase = PhaseAt(index);
  const auto set = static_cast<std::uint8_t>(ArrayIndex(phase.GetLatTims(), request.selector));
  // Without this test a tenths array shorter than the seconds array would be found out only after
  // the seconds had changed.
  ArrayIndex(phase.GetLatDecTims(), set);
  phase.SetLatTim(set, seconds);
  phase.SetLatTimDec(set, tenths);
  return kMerged;
}

int CRMergeChanges::MergePedDemandDelay(const Request& request) {
  const int index = request.P();
  const std::uint8_t value = ByteValue(request.v());
  PhaseAt(index).SetPDDTime(value);
  return kMerged;
}

int CRMergeChanges::MergePreTimedMax(const Request& request) {
  const int index = request.P();
  const std::uint8_t value = ByteValue(request.v());
  PhaseAt(index).SetPreTimedMax(value);
  return kMerged;
}

// The value of this item is a phase name and not a number: "C" is stored as 2 and "A2" as 26.
int CRMergeChanges::MergeDelayPhase(const Request& request) {
  const int row = request.N();
  const int phase = MergeDecoders::ValuePhase(request.c());
  // Also turns away the -1 that ValuePhase gives for a name of more than two characters.
  RequireIndex(phase, m_phaseCount);
  CDPhaseDelays& delays = Instance<CDPhaseDelays>();
  delays.SetDelayPhase(static_cast<std::uint8_t>(ArrayIndex(delays.GetDelayPhases(), row)),
                       static_cast<std::uint8_t>(phase));
  return kMerged;
}

// Items 331, 336 and 337 set the delay, the from stage and the to stage of one row. Each field has
// an array of its own, so the row is tested against the one about to change.
int CRMergeChanges::MergePhaseDelayTimes(const Request& request) {
  const int row = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDPhaseDelays& delays = Instance<CDPhaseDelays>();
  switch (request.selector) {
    case kDelaySeconds:
      delays.SetDelay(static_cast<std::uint8_t>(ArrayIndex(delays.GetDelays(), row)), value);
      break;
    case kDelayFromStage:
      delays.SetFromStage(static_cast<std::uint8_t>(ArrayIndex(delays.GetFromStages(), row)), value);
      break;
    default: delays.SetToStage(static_cast<std::uint8_t>(ArrayIndex(delays.GetToStages(), row)), value);
  }
  return kMerged;
}

int CRMergeChanges::MergeRedLampFailDelay(const Request& request) {
  const int from = request.P();
  const int to = request.Q();
  const std::uint8_t value = ByteValue(request.v());
  // The matrix can have cells beyond the phases in use, so the phase count is tested here and the
  // cell itself in SetCell.
  RequireIndex(from, m_phaseCount);
  RequireIndex(to, m_phaseCount);
  // Without red lamp monitoring the item is not translated: nothing to take.
  if (!Instance<CDSiteData>().GetRLMReqd()) StopMerge(kFailed);
  SetCell(Instance<CDRLF1PhaseDelays>(), from, to, value);
  return kMerged;
}

// Only the cell from the first phase to the second is set; the opposite direction needs a row of
// its own.
int CRMergeChanges::MergeIntergreen(const Request& request) {
  const int from = request.P();
  const int to = request.Q();
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(from, m_phaseCount);
  RequireIndex(to, m_phaseCount);
  SetCell(RequireObject(CDInterGreens::GetPointer()), from, to, value);
  return kMerged;
}

// ---------------------------------------------------------------- stage and stream items

int CRMergeChanges::MergeStageWindow(const Request& request) {
  const int index = request.N();
  const std::uint8_t value = ByteValue(request.v());
  StageAt(index).SetWindowTime(value);
  return kMerged;
}

// The site data decide what the row's number counts: steps of CDFixedTimeSteps when linked fixed
// time is required, otherwise stages of CDFixedTime. Items 56 and 340 both follow this switch and
// are not told apart.
int CRMergeChanges::MergeFixedTime(const Request& request) {
  const int n = request.N();
  const std::uint8_t value = ByteValue(request.v());
  if (Instance<CDSiteData>().GetLinkedFTReqd()) {
    CDFixedTimeSteps& steps = Instance<CDFixedTimeSteps>();
    steps.SetStepTime(static_cast<std::uint8_t>(ArrayIndex(steps.GetStepTimes(), n)), value);
  } else {
    // The stage count and the length of the array are separate limits: failing the first gives
    // kObjectOrIndex, failing the second raises the invalid-argument error.
    RequireIndex(n, m_stageCount);
    CDFixedTime& fixedTime = Instance<CDFixedTime>();
    fixedTime.m_time[ArrayIndex(fixedTime.m_time, n)] = value;
  }
  return kMerged;
}

int CRMergeChanges::MergeManualStepOn(const Request& request) {
  const int step = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDManStepOn& stepOn = Instance<CDManStepOn>();
  stepOn.SetStepTime(static_cast<std::uint8_t>(ArrayIndex(stepOn.GetStepTimes(), step)), value);
  return kMerged;
}

// Items 35 to 37 are entries 0 to 2 of one array in the stream, so the selector serves directly as
// the index.
int CRMergeChanges::MergeStandAloneLink(const Request& request) {
  const int index = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDStream& stream = StreamAt(index);
  // This setter takes the value first and the index second, the reverse of SetStepTime. Both are
  // bytes, so a swap would compile unnoticed.
  stream.SetPV1Time(value, static_cast<std::uint8_t>(ArrayIndex(stream.GetPV1Times(), request.selector)));
  return kMerged;
}

int CRMergeChanges::MergeStreamTimes(const Request& request) {
  const int index = request.N();
  const std::uint8_t value = ByteValue(request.v());
  // Only these two fields are arrays with an entry named in the mnemonic. For the other two the
  // number is not asked for, as they would have no use for it.
  const int entry =
      request.selector == kPedestrianAllRed || request.selector == kPedestrianIntergreen ? request.W() : 0;
  CDStream& stream = StreamAt(index);
  switch (request.selector) {
    case kPedestrianAllRed:
      stream.SetPedARTime(value, static_cast<std::uint8_t>(ArrayIndex(stream.GetPedARTimes(), entry)));
      break;
    case kPedestrianIntergreen:
      stream.SetPedITTime(value, static_cast<std::uint8_t>(ArrayIndex(stream.GetPedITTimes(), entry)));
      break;
    case kPvWindow: stream.SetPVIOWindowTime(value); break;
    // kPelicanMode is the only selector of the table left for this branch.
    default: stream.SetPelicanMode(value);
  }
  return kMerged;
}

// Item 244 writes an entry of m_igMaxTimes, item 321 sets an extension in whole seconds and
// tenths, and item 322 sets a maximum time.
int CRMergeChanges::MergeExtendAllRed(const Request& request) {
  const int n = request.N();
  const std::uint8_t value = ByteValue(request.v());
  CDExtendAllRed& allRed = Instance<CDExtendAllRed>();
  if (request.selector == kIgMaxTime) {
    allRed.m_igMaxTimes[ArrayIndex(allRed.m_igMaxTimes, n)] = value;
  } else if (request.selector == kAllRedExtension) {
    // Read inside this branch because only this item stores a fraction, yet still ahead of the
    // first write.
    const std::uint8_t tenths = ByteValue(request.tenths());
    const auto stream = static_cast<std::uint8_t>(ArrayIndex(allRed.m_extInts, n));
    // Seconds and tenths lie in two arrays with lengths of their own, so both must hold the stream
    // before either is changed.
    ArrayIndex(allRed.m_extDecs, n);
    allRed.SetExtInt(stream, value);
    allRed.SetExtDec(stream, tenths);
  } else {
    allRed.SetARMaxTime(static_cast<std::uint8_t>(ArrayIndex(allRed.m_arMaxTime, n)), value);
  }
  return kMerged;
}

// ---------------------------------------------------------------- priority items

int CRMergeChanges::MergePriorityDelays(const Request& request) {
  const int unit = request.N();
  const std::uint8_t value = ByteValue(request.v());
  // The setters take an 8-bit unit; without this test 256 would turn into unit 0.
  CheckPriorityUnit(unit);
  CDPriorityEmergency& units = Instance<CDPriorityEmergency>();
  // Selector 0 comes from item 317 and selector 1 from item 318.
  if (request.selector == 0)
    units.Set1stPriDelay(static_cast<std::uint8_t>(unit), value);
  else
    units.Set2ndPriDelay(static_cast<std::uint8_t>(unit), value);
  return kMerged;
}

// Three of the items set one value of the unit. Item 334 instead carries a bit mask that is spread
// over the inhibit flags of all units.
int CRMergeChanges::MergePriorityUnit(const Request& request) {
  const int unit = request.N();
  CheckPriorityUnit(unit);
  // The mask is written in hexadecimal: "1A" has to be read as 26, where a decimal reading would
  // stop after the 1.
  const std::uint8_t value =
      ByteValue(request.selector == kUnitsInhibited ? request.hexadecimal() : request.v());
  CDPriorityEmergency& units = Instance<CDPriorityEmergency>();
  switch (request.selector) {
    case kUnitDfmTime: units.SetUnitDFMTime(unit, value); break;
    case kUnitDfmSelfReset: units.SetUnitDFMSelfReset(unit, value); break;
    case kUnitGapTime: units.SetUnitGapTime(unit, value); break;
    // A mask of 5 for unit 2 sets the flag of unit 2 in arrays 0 and 2 and clears it in the
    // others. The whole mask is written each time, so inhibits that are no longer in it go away.
    default:
      // Bit i of the value: whether unit `unit` is inhibited in array i.
      for (std::uint8_t array = 0; array < CDPriorityEmergency::kUnits; ++array)
        units.SetUnitInhibited(array, static_cast<std::uint8_t>(unit), (value >> array) & 1);
  }
  return kMerged;
}

// Finds the property by adding the set number to the first property of its kind: set 2 of item 95
// is kRevDemandSet0 + 2. This relies on the four sets of a kind having consecutive numbers in
// CDPriorityEmergency::Property.
int CRMergeChanges::MergePriorityDemands(const Request& request) {
  const int unit = request.N();
  const int set = request.W();
  // Any number but 0 counts as a set flag, so the byte range does not matter here.
  const std::uint8_t flag = request.v() != 0 ? 1 : 0;
  CheckPriorityUnit(unit);
  // A larger set number would step out of its kind and name some other property.
  RequireIndex(set, 4);
  const CDPriorityEmergency::Property first[] = {CDPriorityEmergency::kDemandSet0,
                                                 CDPriorityEmergency::kRevDemandSet0,
                                                 CDPriorityEmergency::kInhibitTimerSet0};
  const auto property = static_cast<CDPriorityEmergency::Property>(first[request.selector] + set);
  Instance<CDPriorityEmergency>().SetUnitProperty(property, unit, flag);
  return kMerged;
}

// The first number of the mnemonic is the unit, the second the time set. Each set is an object of
// its own, and the unit is the index into its arrays.
int CRMergeChanges::MergePriorityTimeSet(const Request& request) {
  const int unit = request.N();
  const int set = request.W();
  const std::uint8_t value = ByteValue(request.v());
  // Only the extension has tenths. For the other two a fraction is neither stored nor allowed to
  // make the row fail.
  const std::uint8_t tenths = request.selector == kPriorityExtension ? ByteValue(request.tenths()) : 0;
  RequireIndex(unit, CDPriorityTimeSets::kUnits);
  RequireIndex(set, CDPriorityTimeSets::kSetCount);
  CDPriorityTimeSets& times = RequireObject(CDPriorityTimeSets::GetSet(set));
  const auto u = static_cast<std::uint8_t>(unit);
  switch (request.selector) {
    case kPriorityExtension:
      // Both arrays are tested before the two writes, so that the whole part and the tenths change
      // together or not at all.
      ArrayIndex(times.GetExtInts(), unit);
      ArrayIndex(times.GetExtDecs(), unit);
      times.SetExtInt(u, value);
      times.SetExtDec(u, tenths);
      break;
    case kPriorityMaximum:
      ArrayIndex(times.GetMaxGreens(), unit);
      times.SetMaxGrn(u, value);
      break;
    default: ArrayIndex(times.GetInhibits(), unit); times.SetInhibit(u, value);
  }
  return kMerged;
}

// The time set object is itself the matrix that SetCell writes to, with units as rows and phases
// as columns.
int CRMergeChanges::MergeCompensation(const Request& request) {
  const int unit = request.N();
  const int set = request.W();
  const int phase = request.T();
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(set, CDPriorityTimeSets::kSetCount);
  RequireIndex(phase, m_phaseCount);
  // The unit is tested by SetCell alone, so a bad one raises the invalid-argument error, where a
  // bad set or phase gives kObjectOrIndex.
  SetCell(RequireObject(CDPriorityTimeSets::GetSet(set)), unit, phase, value);
  return kMerged;
}

// The selector is itself the state to store: kAllowed for item 420 and kEnforced for item 421. A
// value of 0 puts kNoDemand into the cell, whichever of the two items it comes from.
int CRMergeChanges::MergeAllowedEnforced(const Request& request) {
  const int unit = request.N();
  const int phase = request.Q();
  const int value = request.v();
  RequireIndex(phase, m_phaseCount);
  SetCell(Instance<CDAllowedEnforcedDemands>(), unit, phase,
          value == 0 ? CDAllowedEnforcedDemands::kNoDemand : static_cast<std::uint8_t>(request.selector));
  return kMerged;
}

// ---------------------------------------------------------------- detector fault monitoring

int CRMergeChanges::MergeDfmTimes(const Request& request) {
  // The first number names the group and the second the entry within that group's times.
  const int group = request.N();
  const int entry = request.W();
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(group, CDDFMGroup::kGroups);
  CDDFMGroup& times = RequireObject(CDDFMGroup::GetAt(group));
  if (entry < 0 || entry >= CDDFMGroup::kMaxTimes) ThrowIndexOutsideArray(entry, CDDFMGroup::kMaxTimes);
  // Item 208 sets the active time of the entry, item 209 the inactive time.
  if (request.selector == kPresenceFault)
    times.SetActiveTime(entry, value);
  else
    times.SetInactiveTime(entry, value);
  return kMerged;
}

// ---------------------------------------------------------------- clocks and linking

int CRMergeChanges::MergeBaseTime(const Request& request) {
  const std::uint8_t value = ByteValue(request.v());
  CDClfPlans& plans = Instance<CDClfPlans>();
  // Each of the items 413 to 415 holds one part of the time, so the stored text is split, one part
  // is replaced and the whole is written back. With "02:00:00" stored, a value of 30 from item 414
  // gives "02:30:00".
  std::optional<std::array<int, 3>> time = MergeDecoders::ReadClockTime(plans.GetBaseTime());
  // Without a readable stored time the other two parts are unknown, and writing them as 0 would
  // invent a base time.
  if (!time) StopMerge(kFailed);
  (*time)[request.selector] = value;
  RequireStored(plans.SetBaseTime(MergeDecoders::ClockTimeText(*time)));
  return kMerged;
}

// Serves two layouts. The influence fields and the group offsets hold 32 entries for each row
// number and go through GroupEntry; the remaining fields have one entry per plan and share the
// write at the end.
int CRMergeChanges::MergeClfPlans(const Request& request) {
  const int n = request.N();
  const int w = request.W();
  const std::uint8_t value = ByteValue(request.v());
  // These two fields belong to the influence sets, a different object, and return before the plans
  // are asked for.
  if (request.selector == kInfluenceType || request.selector == kInfluenceStage) {
    CDClfInfluenceSets& sets = Instance<CDClfInfluenceSets>();
    GroupEntry(request.selector == kInfluenceType ? sets.m_influence : sets.m_stages, n, w) = value;
    return kMerged;
  }
  CDClfPlans& plans = Instance<CDClfPlans>();
  if (request.selector == kGroupOffset) {
    GroupEntry(plans.m_groupOffsets, n, w) = value;
    return kMerged;
  }
  ByteArray* array = nullptr;
  switch (request.selector) {
    // The second number splits the offset: 0 means the seconds, anything else the minutes.
    case kPlanOffset: array = w != 0 ? &plans.m_offsetMins : &plans.m_offsetSecs; break;
    case kSmoothSlow: array = &plans.m_smoothSlow; break;
    case kSmoothFast: array = &plans.m_smoothFast; break;
    case kInfluenceSet: array = &plans.m_set; break;
    case kCycleTime: array = &plans.m_cycleTime; break;
    case kEntryPoint: array = &plans.m_entryPoint; break;
    // kExitPoint is the only selector left here; the others are named above or have returned.
    default: array = &plans.m_exitPoint;
  }
  (*array)[ArrayIndex(*array, n)] = value;
  return kMerged;
}

int CRMergeChanges::MergeDayTypeDays(const Request& request) {
  const int dayType = request.N();
  // Tested at full width, because the call below cuts the day type to 8 bits.
  if (dayType < 0 || dayType >= CDMtc::kDayTypes) ThrowIndexOutsideArray(dayType, CDMtc::kDayTypes);
  // The controller shows the days Saturday first: "SSMTWTF".
  const QString& days = request.c();
  // Positions count from 1, and a text that is too short gives 0 for the days it lacks. "1100000"
  // sets Saturday and Sunday only.
  const auto flag = [&days](int position) { return position <= days.size() && days[position - 1] == u'1'; };
  // The setter wants Monday first and takes each day by address, so the order is changed here and
  // the flags are kept in variables.
  const int mon = flag(3), tue = flag(4), wed = flag(5), thu = flag(6), fri = flag(7), sat = flag(1),
            sun = flag(2);
  Instance<CDMtc>().SetDayTypeDays(static_cast<std::uint8_t>(dayType), &mon, &tue, &wed, &thu, &fri, &sat,
                                   &sun);
  return kMerged;
}

// A row carries one part of an entry: 0 the day type, 1 to 3 the hours, minutes and seconds, 4 the
// function, 5 the plan or parameter. The entry is therefore read whole, changed in one part and
// stored whole, and its description goes back as it was read.
int CRMergeChanges::MergeTimeswitch(const Request& request) {
  const int entry = request.N();
  const int part = request.W();
  const int value = request.v();
  CDMtc& clock = Instance<CDMtc>();
  if (entry < 0 || entry >= CDMtc::kEntries) ThrowIndexOutsideArray(entry, CDMtc::kEntries);
  std::uint8_t dayType = 0, function = 0, planOrParameter = 0;
  QString time, description;
  clock.GetTimeTableEntry(static_cast<std::uint8_t>(entry), &dayType, time, description, &function,
                          &planOrParameter);
  // An entry without a time starts from zeros, so that a row with only the hour 7 gives "07:00:00"
  // and later rows fill in the rest.
  std::array<int, 3> hms{0, 0, 0};
  if (!time.isEmpty()) {
    const std::optional<std::array<int, 3>> read = MergeDecoders::ReadClockTime(time);
    if (!read) StopMerge(kFailed);
    hms = *read;
  }
  // 88 is the controller's blank entry.
  const std::uint8_t x = value == kBlankEntry ? 0 : ByteValue(value);
  switch (part) {
    case 0: dayType = x; break;
    case 1:
    case 2:
    case 3:
      hms[part - 1] = value;
      // A blank in any one of the three parts clears the whole time text, not just that part.
      time = value == kBlankEntry ? QString() : MergeDecoders::ClockTimeText(hms);
      break;
    case 4: function = x; break;
    case 5: planOrParameter = x; break;
    // A part outside 0 to 5 stops before the entry is stored.
    default: StopMerge(kObjectOrIndex);
  }
  RequireStored(clock.SetTimeTableEntry(static_cast<std::uint8_t>(entry), &dayType, time, description,
                                        &function, &planOrParameter));
  return kMerged;
}

int CRMergeChanges::MergeSpecialDay(const Request& request) {
  const int entry = request.N();
  const QString date = HolidayDate(request.c());
  // A date that is not set has no day type, so the text after it is not read. Otherwise the number
  // behind the date must fit a byte.
  const std::uint8_t dayType =
      date.isEmpty() ? CDSpecialDays::kNotUsed
                     : ByteValue(RequireDecoded(MergeDecoders::ValueIntegerAfterFirstWord(request.c())));
  if (!IsStorableListItem(date)) StopMerge(kFailed);
  if (entry < 0 || entry >= CDSpecialDays::kDays) ThrowIndexOutsideArray(entry, CDSpecialDays::kDays);
  CDSpecialDays& days = Instance<CDSpecialDays>();
  // This setter reports success as 0, hence the comparison. The day type follows only once the
  // date is accepted, so a refused date keeps its old type.
  RequireStored(days.SetDate(entry, date) == 0);
  days.SetDayType(entry, dayType);
  return kMerged;
}

int CRMergeChanges::MergeSpecialWeek(const Request& request) {
  const int entry = request.N();
  // The second number tells the two dates of a period apart: 0 is the first, anything else the
  // second.
  const bool endDate = request.W() != 0;
  const QString date = HolidayDate(request.c());
  CDSpecialWeeks& weeks = Instance<CDSpecialWeeks>();
  if (entry < 0 || entry >= CDSpecialWeeks::kPeriods) ThrowIndexOutsideArray(entry, CDSpecialWeeks::kPeriods);
  // A date not set arrives here as an empty text. Both setters return 0 for success.
  RequireStored((endDate ? weeks.SetDate2(entry, date) : weeks.SetDate(entry, date)) == 0);
  return kMerged;
}

// ---------------------------------------------------------------- lamp monitoring

int CRMergeChanges::MergeLampMonitor(const Request& request) {
  const int sensor = request.N();
  const int value = request.v();
  // A missing object is no error here: it counts as neither ELV nor later firmware, which leaves
  // the limit of 48 sensors.
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  const bool elv = general && general->IsAnyElv();
  const bool laterFirmware =
      general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kLaterLampMonitoringIssue);
  // Sensors count from 1 in the row, so 1 to 48 are valid, or 1 to 96 on ELV with later firmware.
  // The subtraction is done in long long so that the smallest int cannot overflow.
  RequireIndex(sensor - 1LL, elv && laterFirmware ? kElvSensors : kSensors);
  // Tested ahead of ByteValue, so that a negative number gives kObjectOrIndex and not kFailed.
  if (value < 0) StopMerge(kObjectOrIndex);
  // A lamp load of 0 is accepted only with the later firmware; the other three fields may be 0 on
  // either.
  if (request.selector == kLampLoad && !laterFirmware && value == 0) StopMerge(kObjectOrIndex);
  const std::uint8_t byte = ByteValue(value);
  CDLmu& lmu = Instance<CDLmu>();
  const int entry = sensor - 1;
  switch (request.selector) {
    case kClsWaits: lmu.SetCLSWaits(entry, byte); break;
    case kLastRedWatts: lmu.SetLastRedWatts(entry, byte); break;
    case kLlfType: lmu.SetLLFType(entry, byte); break;
    default:
      // The lamp load has two possible places: the CLS signal when CLS voltage is in use,
      // otherwise the load type on an ELV site. With neither there is nowhere to store it, and the
      // row fails.
      if (lmu.IsCLSVoltage())
        lmu.SetCLSSignal(entry, byte);
      else if (elv)
        lmu.SetLoadType(entry, byte);
      else
        StopMerge(kFailed);
  }
  return kMerged;
}

int CRMergeChanges::MergeLampLoadFault(const Request& request) {
  // The item decides which of the three tables applies, for text, number or byte, and this second
  // number picks the colour's array from the table. Each branch tests the profile against that
  // array before storing.
  const int profile = request.N();
  const int colour = request.W();
  // Bounds the index into the three-entry `colours` list of every table.
  RequireIndex(colour, 3);
  CDLmu& lmu = Instance<CDLmu>();
  if (const LlfTextField* field = FindField(kLlfTexts, request.item)) {
    // Held as a pointer to member, so that the test and the setter work on the same array.
    QStringList CDLmu::*table = field->colours[colour];
    ArrayIndex(lmu.*table, profile);
    RequireStored(lmu.SetProfileText(table, profile, request.c()));
  } else if (const LlfValueField* field = FindField(kLlfValues, request.item)) {
    const int value = request.v();
    // The cast below would turn a negative number into a huge unsigned one.
    if (value < 0) StopMerge(kFailed);
    UIntArray CDLmu::*table = field->colours[colour];
    ArrayIndex(lmu.*table, profile);
    lmu.SetProfileValue(table, profile, static_cast<std::uint32_t>(value));
  } else {
    const std::uint8_t value = ByteValue(request.v());
    // An item found in none of the three tables ends here: the null from FindField stops the
    // merge.
    ByteArray CDLmu::*table = RequireObject(FindField(kLlfFlags, request.item)).colours[colour];
    ArrayIndex(lmu.*table, profile);
    lmu.SetProfileFlag(table, profile, value);
  }
  return kMerged;
}

// ---------------------------------------------------------------- light rail

int CRMergeChanges::MergeLrtTimeSet(const Request& request) {
  const int entry = request.N();
  const int set = request.R();
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(set, CDLRTTimeSet::kSetCount);
  // New comes before GetAt, and a null from either stops the merge.
  RequireObject(CDLRTTimeSet::New());
  CDLRTTimeSet& times = RequireObject(CDLRTTimeSet::GetAt(set));
  // The selector is the item number less 931, which is the order of the pointer list: item 935
  // takes index 4, m_stoplineClearedDelays.
  ByteArray& array = times.*kLrtTimeSetArrays[request.selector];
  array[ArrayIndex(array, entry)] = value;
  return kMerged;
}

int CRMergeChanges::MergeLrtCompensation(const Request& request) {
  const int unit = request.N();
  const int phase = request.Q();
  // The set is named by the mnemonic's third character, whatever the item says.
  const int set = request.L();
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(phase, m_phaseCount);
  // A third character that names no set is caught here; a digit, for example, gives a negative
  // index.
  RequireIndex(set, CDLRTTimeSet::kSetCount);
  SetCell(RequireObject(CDLRTTimeSet::GetAt(set)), unit, phase, value);
  return kMerged;
}

// Items 942 and 943 set a period and need a time set to find its array. Items 945 and 946 set an
// entry of the influences or of the influence phases, depending on a letter of the row. All four
// end in the one tested write at the bottom.
int CRMergeChanges::MergeLrtStep(const Request& request) {
  const int entry = request.N();
  const int stepIndex = request.W();
  const int timeSet = request.L();
  // Matters for items 945 and 946 only; the periods take no notice of it.
  const bool influences = request.C() == u'Q';
  const std::uint8_t value = ByteValue(request.v());
  RequireIndex(stepIndex, CDLRTStep::kSetCount);
  RequireObject(CDLRTStep::New());
  CDLRTStep& step = RequireObject(CDLRTStep::GetAt(stepIndex));
  ByteArray* array = nullptr;
  switch (request.selector) {
    case kPreparePeriods:
    case kAdvancePeriods: {
      // The periods are arrays within an array: the time set is tested against the outer one here,
      // the entry against the inner one at the end.
      auto& periods = request.selector == kPreparePeriods ? step.m_prepareInfluencePeriods
                                                          : step.m_advanceInfluencePeriods;
      array = &periods[ArrayIndex(periods, timeSet)];
      break;
    }
    case kPrepareInfluences:
      array = influences ? &step.m_prepareInfluences : &step.m_prepareInfluencePhases;
      break;
    default: array = influences ? &step.m_advanceInfluences : &step.m_advanceInfluencePhases;
  }
  (*array)[ArrayIndex(*array, entry)] = value;
  return kMerged;
}
