#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <set>

#include "PimScreenTestSupport.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "foundation/StringTable.h"
#include "import/ImportRanges.h"
#include "import/LinsigImport.h"

// Each range row of both importers is the range of the screen field the
// row's records fill: the field's lowest and highest values, the steps
// between them and the value that stands for "none", as the screen that
// edits the field takes them. A row without a screen field below fails.
namespace {

using ImportRanges::FieldCheck;
using ImportRanges::ValueKind;

// What the screen field takes. References take the junction's phases or
// stages; numbers one span or more.
struct ScreenField {
  const char* screen;
  const char* field;
  ValueKind kind;
  std::vector<ValueRange> spans;  // numbers: the first span with its none and step, then further spans
};

ScreenField Numbers(const char* screen, const char* field, long long low, long long high,
                    long long none = kNoNone, long long step = 1) {
  return {screen, field, ValueKind::kNumber, {ValueRange{low, high, none, step}}};
}
ScreenField Phases(const char* screen, const char* field) { return {screen, field, ValueKind::kPhase, {}}; }
ScreenField MarkedPhases(const char* screen, const char* field) {
  return {screen, field, ValueKind::kMarkedPhase, {}};
}
// Stages of the junction, 255 (a blank box) none.
ScreenField Stages(const char* screen, const char* field) {
  return {screen, field, ValueKind::kStage, {ValueRange{}.OrNone(255)}};
}
// Stages of the junction that the screen never takes blank.
ScreenField StagesWithoutNone(const char* screen, const char* field) {
  return {screen, field, ValueKind::kStage, {ValueRange{}}};
}

// The screens, as their titles read.
constexpr const char* kAdministration = "Administration";
constexpr const char* kPhasesStagesStreams = "Phases, Stages and Streams";
constexpr const char* kModes = "Facilities/Modes Enabled and Mode Priority Levels";
constexpr const char* kPhaseType = "Phase Type and Conditions";
constexpr const char* kPhaseMinimums = "Phase Minimums, Maximums, Extensions, Ped Leaving Periods";
constexpr const char* kPhaseLeaving = "Phase Timings - Starting/Leaving Periods";
constexpr const char* kHandsetRanges = "Phase Timing Handset Ranges";
constexpr const char* kStagesInStreams = "Stages in Streams";
constexpr const char* kIntergreens = "Phase Intergreen Times";
constexpr const char* kIntergreenLimits = "Intergreen Handset Limits";
constexpr const char* kPhaseDelays = "Phase Delays";
constexpr const char* kStageDemands = "Internal Stage Demands";
constexpr const char* kPhaseDemands = "Internal Phase Demands";
constexpr const char* kPhasesInStages = "Phases In Stages";
constexpr const char* kClfPlans = "CLF Plans";
constexpr const char* kClfBaseTime = "CLF Base Time";
constexpr const char* kFixedTime = "Fixed Time";
constexpr const char* kLinkedFixedTime = "Linked Fixed Time";
constexpr const char* kManualPanel = "Manual Panel";
constexpr const char* kManualStepOn = "Manual Step On";
constexpr const char* kMoves = "Prohibited, Alternative and Ignored Moves";
constexpr const char* kVaDemandExtend = "VA Demand and Extend Data";
constexpr const char* kInputsOutputs = "Inputs and Outputs";
constexpr const char* kPriorityUnits = "Priority and Emergency Vehicle Units";
constexpr const char* kPriorityDelays = "Priority Delays, Unit Inhibits and Associations";
constexpr const char* kPriorityTimeSets = "Priority Time Sets";
constexpr const char* kDfmTimings = "DFM Group Timings";
constexpr const char* kCallCancel = "Call/Cancel";
constexpr const char* kHurryCall = "Hurry Call";
constexpr const char* kStageMoves = "Extend All Red - Stage To Stage Moves";
constexpr const char* kExtendAllRed = "Extend All Red - General";
constexpr const char* kIndependent = "Extend All Red - Independent Intergreens";
constexpr const char* kTimetable = "MTC - Timetable";
constexpr const char* kTimeSwitch = "Time Switch Parameters";
constexpr const char* kUtcGeneral = "UTC General Data";
constexpr const char* kUtcDemandExtend = "UTC Demand and Extend Data";
constexpr const char* kDemandsToConsider = "Demands to Consider";
constexpr const char* kSpeed = "Speed Discrimination and Assessment";

// The screen field of each Pim range row, by its first screen and keyword pattern.
// What a record needs around it to be stored: the records of its signal,
// its timetable entry or its clock time, or a site of a kind.
enum class Context {
  kNone,
  kSignal,          // the signal's name before, its BUS record after
  kEntry,           // a field of an entry or a time the records after it complete
  kPlan,            // the end of a timetable entry whose function takes parameters
  kGroupDfm,        // a site with group detector fault monitoring
  kIntegralOtu,     // a site with an integral OTU
  kAlternativeSet,  // mode 0 uses alternative move set 0
  kStreamStages,    // every stage in every stream: a stage of the junction is one of its stream
  kOwnTest,         // a refusal with its own outcome, tested on its own
  kDelayRow,        // the phase delay row's other phase or stages, named when the value names its
                    // field and none when it does not, so that the row names all three or none
  kWidestOwnRange,  // the fields its range depends on at their widest (phase B's
                    // minimum green limits, its associated phase, the starting
                    // intergreen limits), so that the row's whole range is the field's
};
struct PimRow {
  int screen;
  const char* keyword;
  ScreenField field;
  const char* example;  // a keyword of a record the row takes
  Context context;
};
const std::vector<PimRow>& PimRows() {
  static const std::vector<PimRow> rows = {
      {30, "VOLTAGE", Numbers(kAdministration, "Mains Supply Volts", 0, 65535), "VOLTAGE", Context::kNone},
      {30, "FREQ", Numbers(kAdministration, "Mains Supply Hz", 0, 65535), "FREQ", Context::kNone},
      {30, "PWR", Numbers(kAdministration, "Total Average Power", 0, 65535), "PWR", Context::kNone},
      // No model is chosen yet: the widest, an ELV model's byte.
      {30, "MAXCURR", Numbers(kAdministration, "Peak Lamp Current", 0, 255), "MAXCURR", Context::kNone},
      // No firmware is chosen yet: the widest, firmware 47514's.
      {50, "SS ", Numbers(kPhasesStagesStreams, "Number of Switched Signs", 0, 32), "SS", Context::kNone},
      {80, "PHASIN#0", Numbers(kPhaseType, "Appearance Type", 0, 3), "PHASIN10", Context::kNone},
      {80, "PHASIN#1", Numbers(kPhaseType, "Termination Type", 0, 2), "PHASIN11", Context::kWidestOwnRange},
      {80, "PHASIN#2", Phases(kPhaseType, "Associated Phase"), "PHASIN12", Context::kNone},
      {110, "BMETIM#0", Numbers(kPhaseMinimums, "Min Ped Clr", 0, 255), "BMETIM10", Context::kNone},
      {110, "BMETIM#1", Numbers(kPhaseMinimums, "Min Green", 0, 255), "BMETIM11", Context::kWidestOwnRange},
      {110, "AMBINT", Numbers(kPhaseLeaving, "Leaving periods, seconds", 0, 31), "AMBINT10", Context::kNone},
      {110, "AMBDEC", Numbers(kPhaseLeaving, "Leaving periods, tenths", 0, 8, kNoNone, 2), "AMBDEC10",
       Context::kNone},
      {110, "EXTINT", Numbers(kPhaseMinimums, "Extensions, seconds", 0, 31), "EXTINT10", Context::kNone},
      {110, "EXTDEC", Numbers(kPhaseMinimums, "Extensions, tenths", 0, 8, kNoNone, 2), "EXTDEC10",
       Context::kNone},
      {110, "MXMG", Numbers(kHandsetRanges, "Min. Green Max.", 0, 255), "MXMG10", Context::kWidestOwnRange},
      {110, "MNMG", Numbers(kHandsetRanges, "Min. Green Min.", 0, 255), "MNMG10", Context::kWidestOwnRange},
      {120, "MAX", Numbers(kPhaseMinimums, "Maximums A to H", 0, 255), "MAX11", Context::kNone},
      {130, "PSWST", Stages(kStagesInStreams, "Switch Off Stage"), "PSWST1", Context::kNone},
      {130, "SWST", StagesWithoutNone(kStagesInStreams, "Startup Stage"), "SWST1", Context::kStreamStages},
      {140, "IGR", Numbers(kIntergreens, "intergreen cell", 0, 199, 255), "IGR01", Context::kNone},
      {145, "MINGR", Numbers(kIntergreenLimits, "pair limit cell", 0, 255), "MINGR01", Context::kNone},
      {150, "IGRLIM", Numbers(kIntergreenLimits, "HIGH", 0, 199), "IGRLIM", Context::kNone},
      {150, "STRTIG", Numbers(kModes, "Starting Intergreen", 0, 255), "STRTIG", Context::kWidestOwnRange},
      {160, "APHDE##0", Phases(kPhaseDelays, "Phase"), "APHDE110", Context::kDelayRow},
      {160, "APHDE##1", Stages(kPhaseDelays, "From Stage"), "APHDE111", Context::kDelayRow},
      {160, "APHDE##2", Stages(kPhaseDelays, "To Stage"), "APHDE112", Context::kDelayRow},
      {160, "APHDE##3", Numbers(kPhaseDelays, "Delay", 0, 255), "APHDE113", Context::kDelayRow},
      {200, "WINDOW", Numbers(kStageDemands, "Window Times", 0, 255), "WINDOW10", Context::kNone},
      {201, "MNV020", Numbers(kClfPlans, "Min Group Offset", 0, 255), "MNV020", Context::kNone},
      {201, "MXV021", Numbers(kClfPlans, "Max Group Offset", 0, 255), "MXV021", Context::kNone},
      {201, "MNV0", Numbers(kHandsetRanges, "Min. of Max. Green, Phase Delay, Starting I/G, PBT", 0, 255),
       "MNV000", Context::kNone},
      {201, "MXV0", Numbers(kHandsetRanges, "Max. of Max. Green, Phase Delay, Starting I/G, PBT", 0, 255),
       "MXV001", Context::kNone},
      {201, "EXTINT", Numbers(kHandsetRanges, "Vehicle Extension, seconds", 0, 31), "MXEXTINT",
       Context::kNone},
      {201, "EXTDEC", Numbers(kHandsetRanges, "Vehicle Extension, tenths", 0, 8, kNoNone, 2), "MXEXTDEC",
       Context::kNone},
      {201, "AMBINT", Numbers(kHandsetRanges, "Traffic Phase Leaving, seconds", 0, 31), "MNAMBINT",
       Context::kNone},
      {201, "AMBDEC", Numbers(kHandsetRanges, "Traffic Phase Leaving, tenths", 0, 8, kNoNone, 2), "MNAMBDEC",
       Context::kNone},
      {205, "MINGO0", Numbers(kClfBaseTime, "Min Handset Range Limit, minutes", 0, 255), "MINGO0",
       Context::kNone},
      {205, "MINGO1", Numbers(kClfBaseTime, "Min Handset Range Limit, seconds", 0, 59), "MINGO1",
       Context::kNone},
      {205, "MAXG00", Numbers(kClfBaseTime, "Max Handset Range Limit, minutes", 0, 255), "MAXG00",
       Context::kNone},
      {205, "MAXG01", Numbers(kClfBaseTime, "Max Handset Range Limit, seconds", 0, 59), "MAXG01",
       Context::kNone},
      {210, "REV", Phases(kPhaseDemands, "Revertive demand phase"), "REV1", Context::kNone},
      {230, "FTORD", Stages(kFixedTime, "Next Stage"), "FTORD1", Context::kNone},
      {230, "FTDUR", Numbers(kFixedTime, "time", 0, 255), "FTDUR1", Context::kNone},
      {230, "LFTOR", Stages(kLinkedFixedTime, "step stage"), "LFTOR1", Context::kNone},
      // A stage of its stream, and a stage in every stream of the button or in none: tested on its own.
      {255, "MAPSTG", Stages(kManualPanel, "button's stage in a stream"), "MAPSTG01", Context::kOwnTest},
      {266, "STEP", Stages(kManualStepOn, "step stage, All Red Stage"), "STEP0002", Context::kNone},
      {266, "STDUR", Numbers(kManualStepOn, "step time", 0, 255), "STDUR02", Context::kNone},
      {270, "REVERT", Stages(kStagesInStreams, "Reversion stage"), "REVERT1", Context::kStreamStages},
      {350, "ALTM", Stages(kMoves, "alternative stage"), "ALTMO012", Context::kAlternativeSet},
      {390, "PHD", Phases(kVaDemandExtend, "demanded phase"), "PHD", Context::kSignal},
      {390, "PHE", Phases(kVaDemandExtend, "extended phase"), "PHE", Context::kSignal},
      {390, "DFG", Numbers(kInputsOutputs, "DFM Group", 0, 7, 255), "DFG", Context::kSignal},
      {390, "BUS", Numbers(kPriorityUnits, "unit of an input", 0, 7), "BUS", Context::kOwnTest},
      {450, "DFMTIM", Numbers(kDfmTimings, "Inactive time", 1, 254, 255), "DFMTIM", Context::kNone},
      {450, "DFMACT", Numbers(kDfmTimings, "active handset limit", 0, 255), "DFMACT0", Context::kGroupDfm},
      {450, "DFMINA", Numbers(kDfmTimings, "inactive handset limit", 0, 255), "DFMINA0", Context::kGroupDfm},
      {450, "DFM0", Numbers(kDfmTimings, "inactive handset limit", 0, 255), "DFM0", Context::kNone},
      {450, "DFM1", Numbers(kDfmTimings, "inactive handset limit", 0, 255), "DFM1", Context::kNone},
      {451, "DFMST", Numbers(kDfmTimings, "Active or Inactive time", 1, 254, 255), "DFMSTA02",
       Context::kGroupDfm},
      {460, "CCUNTS#1", Numbers(kCallCancel, "Call Delay", 0, 255), "CCUNTS11", Context::kNone},
      {460, "CCUNTS#2", Numbers(kCallCancel, "Cancel Delay", 0, 255), "CCUNTS12", Context::kNone},
      {510, "PRORTY", Numbers(kModes, "Mode Priority level", 1, 13, 0), "PRORTY10", Context::kNone},
      {520, "HURCAL#0", Stages(kHurryCall, "Stage"), "HURCAL10", Context::kNone},
      {520, "HURCAL#4", Numbers(kHurryCall, "Delay", 0, 255), "HURCAL14", Context::kNone},
      {520, "HURCAL#5", Numbers(kHurryCall, "Hold", 0, 255), "HURCAL15", Context::kNone},
      {520, "HURCAL#6", Numbers(kHurryCall, "Prevent", 0, 255), "HURCAL16", Context::kNone},
      {520, "HCDEL", Numbers(kHurryCall, "Delay limits", 0, 255), "HCDELMAX", Context::kNone},
      {520, "HCHLD", Numbers(kHurryCall, "Hold limits", 0, 255), "HCHLDMAX", Context::kNone},
      {520, "HCPRV", Numbers(kHurryCall, "Prevent limits", 0, 255), "HCPRVMAX", Context::kNone},
      {550, "IGEXUT", Numbers(kStageMoves, "move cell", 1, 7, 0), "IGEXUT01", Context::kNone},
      {560, "REXINT", Numbers(kExtendAllRed, "Extension Time, seconds", 0, 31), "REXINT1", Context::kNone},
      {560, "REXDEC", Numbers(kExtendAllRed, "Extension Time, tenths", 0, 8, kNoNone, 2), "REXDEC1",
       Context::kNone},
      {560, "ALRMAX", Numbers(kExtendAllRed, "Max Time", 0, 255), "ALRMAX1", Context::kNone},
      {561, "SCIGMK", Numbers(kIndependent, "cell", 0, 1), "SCIGMK01", Context::kNone},
      // No firmware is chosen yet: the widest, KX512 issue 9's.
      {570,
       "DAY",
       {kTimetable,
        "Day Type",
        ValueKind::kNumber,
        {ValueRange{0, 99}, ValueRange{100, 115}, ValueRange{200, 215}}},
       "DAY",
       Context::kEntry},
      {570, "HOUR", Numbers(kTimetable, "Time, hours", 0, 23), "HOUR", Context::kEntry},
      {570, "MIN", Numbers(kTimetable, "Time, minutes", 0, 59), "MIN", Context::kEntry},
      {570, "SEC", Numbers(kTimetable, "Time, seconds", 0, 59), "SEC", Context::kEntry},
      {570, "FNUM", Numbers(kTimetable, "Function Code", 0, 4), "FNUM", Context::kEntry},
      // The widest, of functions 2 to 4; the entry's function narrows it.
      {570, "PLAN", Numbers(kTimetable, "Plan/Parameter", 0, 31), "PLAN110", Context::kPlan},
      {600, "TTSDEF#0", Numbers(kTimeSwitch, "event type", 0, 15, 255), "TTSDEF10", Context::kNone},
      // On a site without an integral OTU, serial UTC or free-standing OTU.
      {710, "UTCDAT10", Numbers(kUtcGeneral, "Number of Control Words (and of Reply Words)", 0, 2),
       "UTCDAT10", Context::kNone},
      {710,
       "UTCDAT00",
       {kUtcGeneral, "Type of UTC", ValueKind::kNumber, {{106, 106}, {316, 316}}},
       "UTCDAT00",
       Context::kNone},
      {710, "UTCDAT15", Numbers(kUtcGeneral, "Number of Reply Words", 0, 2), "UTCDAT15",
       Context::kIntegralOtu},
      // Without an integral OTU the screen leaves the address unchecked: the byte.
      {710, "OTUADD", Numbers(kUtcGeneral, "Integral OTU Address", 0, 255), "OTUADD", Context::kNone},
      {760, "DBIT", MarkedPhases(kUtcDemandExtend, "demanded phase"), "DBITAB", Context::kNone},
      {770, "DEXT", Phases(kUtcDemandExtend, "extended phase"), "DEXTAB", Context::kNone},
      {790, "DDFOF", Phases(kDemandsToConsider, "phase"), "DDFOFAB", Context::kNone},
      {795, "RTCDAY", Numbers(kUtcGeneral, "Clock Synchronise Time, Day", 0, 7), "RTCDAY", Context::kEntry},
      {795, "RTCONDAY", Numbers(kUtcGeneral, "Clock Confirm Time, Day", 0, 7), "RTCONDAY", Context::kEntry},
      {795, "RTCHR", Numbers(kUtcGeneral, "Clock Synchronise Time, hours", 0, 23), "RTCHR", Context::kEntry},
      {795, "RTCONHR", Numbers(kUtcGeneral, "Clock Confirm Time, hours", 0, 23), "RTCONHR", Context::kEntry},
      {795, "RTCMIN", Numbers(kUtcGeneral, "Clock Synchronise Time, minutes", 0, 59), "RTCMIN",
       Context::kEntry},
      {795, "RTCONMIN", Numbers(kUtcGeneral, "Clock Confirm Time, minutes", 0, 59), "RTCONMIN",
       Context::kEntry},
      {795, "RTCSEC", Numbers(kUtcGeneral, "Clock Synchronise Time, seconds", 0, 59), "RTCSEC",
       Context::kEntry},
      {795, "RTCONSEC", Numbers(kUtcGeneral, "Clock Confirm Time, seconds", 0, 59), "RTCONSEC",
       Context::kEntry},
      {810, "EVDATA#1", Phases(kPriorityUnits, "Phase"), "EVDATA11", Context::kNone},
      {810, "EVDATA#2", Numbers(kPriorityUnits, "DFM Time", 0, 255), "EVDATA12", Context::kNone},
      {810, "EVDATA#3", Numbers(kPriorityUnits, "Gap Time", 0, 255), "EVDATA13", Context::kNone},
      {815, "FPD1", Numbers(kPriorityDelays, "First and Second Delay", 0, 255), "FPD110", Context::kNone},
      {815, "PDLM0", Numbers(kPriorityDelays, "Delay Handset Range", 0, 255), "PDLM000", Context::kNone},
      {860, "DEC", Numbers(kPriorityTimeSets, "Extension time, tenths", 0, 8, kNoNone, 2), "TS1DEC10",
       Context::kNone},
      {860, "INT", Numbers(kPriorityTimeSets, "Extension time, seconds", 0, 31), "TS1INT10", Context::kNone},
      {860, "MAX", Numbers(kPriorityTimeSets, "Maximum time", 0, 255), "TS1MAX10", Context::kNone},
      {860, "INH", Numbers(kPriorityTimeSets, "Inhibit Time", 0, 255), "TS1INH10", Context::kNone},
      {860, "CMP", Numbers(kPriorityTimeSets, "Compensation Times cell", 0, 255), "TS1CMP11", Context::kNone},
      // The spacing in feet: 10 (3.05m) or 12 (3.66m).
      {940, "SPDASS#1", Phases(kSpeed, "Associated Phases"), "SPDASS11", Context::kNone},
      {940, "SPDASS#3", Phases(kSpeed, "Associated Phases"), "SPDASS13", Context::kNone},
      {940, "SPDASS#4", Phases(kSpeed, "Associated Phases"), "SPDASS14", Context::kNone},
      {940, "SPDASS#5", Phases(kSpeed, "Associated Phases"), "SPDASS15", Context::kNone},
      {940, "EXTIGR#0", Numbers(kSpeed, "Phase Extra Intergreen", 0, 50), "EXTIGR10", Context::kNone},
      // The file gives 20 ms units: 10 to 63.
      {980, "FLSHON", Numbers(kModes, "Flash Rate (ms) On", 200, 1260, kNoNone, 20), "FLSHON",
       Context::kNone},
      {980, "FLSHOFF", Numbers(kModes, "Flash Rate (ms) Off", 200, 1260, kNoNone, 20), "FLSHOFF",
       Context::kNone},
  };
  return rows;
}

// The screen field of each junction-design range row, by its group and the
// last digit of its record number (-1 any).
struct LinsigRow {
  char group;
  int kind;
  ScreenField field;
};
const std::vector<LinsigRow>& LinsigRows() {
  static const std::vector<LinsigRow> rows = {
      {'C', -1, Phases(kPhasesInStages, "fixed phases of a stage")},
      {'F', -1, Phases(kPhaseType, "Associated Phase")},
      {'G', -1, Numbers(kPhaseMinimums, "Min Green", 0, 255)},
      {'H', -1, Numbers(kIntergreens, "intergreen cell", 0, 199, 255)},
      {'J', 1, Stages(kPhaseDelays, "From Stage")},
      {'J', 2, Stages(kPhaseDelays, "To Stage")},
      {'J', 3, Phases(kPhaseDelays, "Phase")},
      {'J', 4, Numbers(kPhaseDelays, "Delay", 0, 255)},
      {'M', -1, Numbers(kPhaseMinimums, "Maximums A", 0, 255)},
  };
  return rows;
}

// The row's range against the screen field's: kind, both ends, steps and
// none, and the further spans.
void ExpectSameRange(const FieldCheck& check, const ScreenField& field) {
  SCOPED_TRACE(
      QStringLiteral("%1: %2").arg(QLatin1String(field.screen), QLatin1String(field.field)).toStdString());
  EXPECT_EQ(check.kind, field.kind);
  if (field.kind == ValueKind::kPhase || field.kind == ValueKind::kMarkedPhase) return;
  const ValueRange range = check.Range();
  if (field.kind == ValueKind::kStage) {
    EXPECT_EQ(range.none, field.spans.front().none);
    return;
  }
  EXPECT_EQ(range.low, field.spans.front().low);
  EXPECT_EQ(range.high, field.spans.front().high);
  EXPECT_EQ(range.none, field.spans.front().none);
  EXPECT_EQ(range.step, field.spans.front().step);
  const ValueRange further[] = {check.also, check.alsoToo};
  for (std::size_t i = 0; i < 2; ++i) {
    if (i + 1 < field.spans.size()) {
      EXPECT_EQ(further[i], field.spans[i + 1]);
    } else {
      EXPECT_GT(further[i].low, further[i].high) << "a span the screen does not take";
    }
  }
}

class ImportScreenRangesTest : public PimScreenTest {};

TEST_F(ImportScreenRangesTest, EveryPimRangeRowIsTheRangeOfTheScreenFieldItFills) {
  std::set<std::pair<int, std::string>> seen;
  for (const CPimImport::ValueField& row : CPimImport::ValueFields()) {
    SCOPED_TRACE(
        QStringLiteral("screen %1 %2").arg(row.firstScreen).arg(QLatin1String(row.keyword)).toStdString());
    const PimRow* field = nullptr;
    for (const PimRow& candidate : PimRows())
      if (candidate.screen == row.firstScreen &&
          QLatin1String(candidate.keyword) == QLatin1String(row.keyword))
        field = &candidate;
    ASSERT_NE(field, nullptr) << "the row fills no screen field named here";
    ExpectSameRange(row.check, field->field);
    seen.insert({row.firstScreen, row.keyword});
  }
  // Every field named here has its row.
  EXPECT_EQ(seen.size(), PimRows().size());
}

TEST_F(ImportScreenRangesTest, EveryJunctionDesignRangeRowIsTheRangeOfTheScreenFieldItFills) {
  std::set<std::pair<char, int>> seen;
  for (const CILinsigImport::ValueField& row : CILinsigImport::ValueFields()) {
    SCOPED_TRACE(QStringLiteral("group %1 kind %2").arg(QLatin1Char(row.group)).arg(row.kind).toStdString());
    const LinsigRow* field = nullptr;
    for (const LinsigRow& candidate : LinsigRows())
      if (candidate.group == row.group && candidate.kind == row.kind) field = &candidate;
    ASSERT_NE(field, nullptr) << "the row fills no screen field named here";
    ExpectSameRange(row.check, field->field);
    seen.insert({row.group, row.kind});
  }
  EXPECT_EQ(seen.size(), LinsigRows().size());
}

// ---------------------------------------------------------------- each row at work

class PimRowsAtWorkTest : public PimScreenTest {
 protected:
  using Items = std::vector<std::pair<QString, QString>>;

  static QStringList ScreenOf(int screen, const Items& items) {
    const QString number = QString::number(screen).rightJustified(4, u'0');
    QStringList lines{Record(number, QStringLiteral("DUMMYHDR"), QString::number(items.size()))};
    for (const auto& [keyword, value] : items) lines << Record(number, keyword, value);
    return lines;
  }

  // A site with every facility whose screens store numbers, with extended
  // all-red, and the row's record with each value in its context.
  static QStringList Records(const PimRow& row, const QStringList& values) {
    QStringList lines = Screen("0040", {{"MC", "Y"},
                                        {"CLF", "Y"},
                                        {"UTC", "Y"},
                                        {"HCM", "Y"},
                                        {"BP", "Y"},
                                        {"EV", "Y"},
                                        {"MANSTPON", "Y"},
                                        {"SMD", "Y"},
                                        {"MTCREQ", "Y"}});
    // A move that extends the all-red, unless the row's record is that move.
    if (row.screen != 550) lines += Screen("0550", {{"IGEXUT01", "3"}});
    if (row.context == Context::kGroupDfm) lines += Screen("0040", {{"GRPDFM", "Y"}});
    if (row.context == Context::kIntegralOtu) lines += Screen("0040", {{"INTOTU", "Y"}});
    if (row.context == Context::kAlternativeSet) lines += Screen("0345", {{"ALTSET00", "0"}});
    if (row.context == Context::kStreamStages)
      lines += Screen("0130", {{"STRM1X0", "Y"},
                               {"STRM1X1", "Y"},
                               {"STRM1X2", "Y"},
                               {"STRM1X3", "Y"},
                               {"STRM2X0", "Y"},
                               {"STRM2X1", "Y"},
                               {"STRM2X2", "Y"},
                               {"STRM2X3", "Y"}});
    const QString keyword = QLatin1String(row.example);
    Items items;
    if (row.context == Context::kEntry || row.context == Context::kPlan) {
      // A whole timetable entry or both clock times, the row's record with the values.
      items = row.screen == 795
                  ? Items{{"RTCDAY", "2"},   {"RTCHR", "06"},   {"RTCMIN", "00"},   {"RTCSEC", "00"},
                          {"RTCONDAY", "3"}, {"RTCONHR", "07"}, {"RTCONMIN", "00"}, {"RTCONSEC", "00"}}
                  : Items{{"HOUR", "07"}, {"MIN", "30"}, {"SEC", "00"},
                          {"DAY", "2"},   {"FNUM", "2"}, {"PLAN110", "0"}};
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].first != keyword) continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        for (const QString& value : values)
          items.insert(items.begin() + static_cast<std::ptrdiff_t>(i++), {keyword, value});
        break;
      }
    } else {
      if (row.context == Context::kSignal) items.push_back({QStringLiteral("INP"), QStringLiteral("DET1")});
      if (row.context == Context::kDelayRow) {
        // The value the field ends with: a refused last value leaves the one before it.
        const QString last = values.isEmpty() ? QString() : values.back();
        // A delay is written with its row's phase and stages whatever it is.
        const bool none = keyword != QLatin1String("APHDE113") &&
                          (values.isEmpty() || last.trimmed().isEmpty() || last.trimmed() == u"-" ||
                           last == u"255" || last == u"-1");
        const QStringList fields = {QStringLiteral("APHDE110"), QStringLiteral("APHDE111"),
                                    QStringLiteral("APHDE112")};
        const QStringList named = {QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("1")};
        for (qsizetype f = 0; f < fields.size(); ++f)
          if (fields[f] != keyword) items.push_back({fields[f], none ? QStringLiteral("-") : named[f]});
        // And its delay: a row is written with the delay its records give.
        if (keyword != QLatin1String("APHDE113"))
          items.push_back({QStringLiteral("APHDE113"), QStringLiteral("0")});
      }
      // The low end of a pair of limits: its high end at its widest first, so
      // that the pair stays in order whatever the low end takes.
      for (const auto& [end, records] : WidestHighEnds())
        if (keyword == QLatin1String(end))
          for (const auto& [other, value] : records)
            items.push_back({QLatin1String(other), QLatin1String(value)});
      if (row.context == Context::kWidestOwnRange && row.screen == 80)
        items.push_back({QStringLiteral("PHASIN12"), QStringLiteral("A")});
      // Phase B's limits as wide as the row's value needs, and a minimum
      // green within them whatever the limit the row's value sets.
      if (row.context == Context::kWidestOwnRange && row.screen == 110) {
        const QString key = QLatin1String(row.keyword);
        if (key != QStringLiteral("MNMG")) items.push_back({QStringLiteral("MNMG10"), QStringLiteral("0")});
        if (key == QStringLiteral("MXMG")) items.push_back({QStringLiteral("BMETIM11"), QStringLiteral("0")});
        if (key == QStringLiteral("MNMG"))
          items.push_back({QStringLiteral("BMETIM11"), QStringLiteral("255")});
      }
      for (const QString& value : values) items.push_back({keyword, value});
      if (row.context == Context::kSignal) items.push_back({QStringLiteral("BUS"), QStringLiteral(".")});
    }
    lines += ScreenOf(row.screen, items);
    if (row.context == Context::kWidestOwnRange && row.screen == 150)
      lines += Screen("0201", {{"MNV010", "0"}, {"MXV011", "255"}});
    return lines;
  }

  // The high ends of the pairs of limits whose low end a row fills, at their widest.
  static const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>>&
  WidestHighEnds() {
    static const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> ends =
        {
            {"MNAMBINT", {{"MXAMBINT", "31"}, {"MXAMBDEC", "8"}}},
            {"MNAMBDEC", {{"MXAMBINT", "31"}, {"MXAMBDEC", "8"}}},
            {"MXEXTINT", {{"MNEXTINT", "31"}, {"MNEXTDEC", "8"}}},
            {"MXEXTDEC", {{"MNEXTINT", "31"}, {"MNEXTDEC", "8"}}},
            {"DFMACT0", {{"DFMACT1", "255"}}},
            {"DFMINA0", {{"DFMINA1", "255"}}},
            {"DFM0", {{"DFM1", "255"}}},
        };
    return ends;
  }

  QByteArray Imported(const QStringList& lines, QString* errors) {
    StartAfresh();
    const CPimImport& import = Run(lines);
    *errors = import.Errors();
    warnings_ = import.Warnings();
    return doc_.SavedText();
  }
  // The range a refused value is quoted with: a field checked once the file
  // is read against limits other records give quotes them as the data
  // objects hold them after the import.
  static QString HeldRangeText(const PimRow& row, const QString& own) {
    const QLatin1String key(row.keyword);
    if (row.screen == 110 && key == QLatin1String("BMETIM#1")) {
      const ValueRange range = CDPhases::GetPointer()->at(1)->MinGreenRange();
      return StringTable::Instance().Format(
          93130, {QString::number(range.low), QString::number(range.high), QStringLiteral("B")});
    }
    if (row.screen == 150 && key == QLatin1String("STRTIG")) {
      const ValueRange range = CDPhaseCom::GetPointer()->StartingIGRange();
      return StringTable::Instance().Format(93131, {QString::number(range.low), QString::number(range.high)});
    }
    return own;
  }
  // The warnings of the last import.
  QString warnings_;
  // A saved configuration without its stored import report, whose lines a
  // test compares on their own, and without the checksum.
  static std::string WithoutReport(const QByteArray& saved) {
    const QByteArray header = "[DImportErrors]";
    const qsizetype start = saved.indexOf(header);
    if (start < 0) return saved.toStdString();
    const qsizetype end = saved.indexOf("**EOO", start);
    const QByteArray rest = saved.mid(end < 0 ? saved.size() : end);
    // The checksum, which covers the report, goes with it.
    return (saved.left(start) + rest.left(rest.indexOf("[ConfigCrc]"))).toStdString();
  }

  static QString RangeLine(int screen, const QString& keyword, const QString& value, const QString& range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, so the "
               "value "
               "held was kept\r\n")
        .arg(QString::number(screen).rightJustified(4, u'0'), keyword.leftJustified(10), value, range);
  }
  static QString KeptLine(int screen, const QString& keyword, const QString& value, const QString& range,
                          const QString& kept) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is outside %4, so the "
               "value kept is %5\r\n")
        .arg(QString::number(screen).rightJustified(4, u'0'), keyword.leftJustified(10), value, range, kept);
  }
  static QString NotWholeLine(int screen, const QString& keyword, const QString& value,
                              const QString& range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is not a whole number, "
               "and the field takes %4, so the value held was kept\r\n")
        .arg(QString::number(screen).rightJustified(4, u'0'), keyword.leftJustified(10), value, range);
  }
  static QString ReadAsLine(int screen, const QString& keyword, const QString& value, const QString& number) {
    return QStringLiteral(
               "Pim screen [%1]  item [%2]  data [%3]: the value is not written as a plain number, so it was "
               "read as %4\r\n")
        .arg(QString::number(screen).rightJustified(4, u'0'), keyword.leftJustified(10), value, number);
  }
  static QString NoNumberLine(int screen, const QString& keyword, const QString& value,
                              const QString& range) {
    return QStringLiteral(
               "Unable to import for Pim screen [%1]  item [%2]  data [%3]: the value is not a number, and "
               "the field takes %4, so the value held was kept\r\n")
        .arg(QString::number(screen).rightJustified(4, u'0'), keyword.leftJustified(10), value, range);
  }
};

// For each row: its example record is taken by the row; both ends of the
// range, and its "none", are stored without a message; values just outside
// it (the next step between steps too) are reported with the range and,
// where the record fills a field of its own, leave the configuration as
// the end value before them left it.
TEST_F(PimRowsAtWorkTest, EachRowTakesItsRangeAndRefusesJustOutsideIt) {
  const Structure structure;
  const ImportRanges::Junction junction{structure.real + structure.dummy, structure.stages,
                                        structure.streams};
  for (const PimRow& row : PimRows()) {
    if (row.context == Context::kOwnTest) continue;
    const QString keyword = QLatin1String(row.example);
    SCOPED_TRACE(QStringLiteral("screen %1 record %2").arg(row.screen).arg(keyword).toStdString());
    const CPimImport::ValueField* field = CPimImport::FindValueField(row.screen, keyword.leftJustified(10));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(QLatin1String(field->keyword), QLatin1String(row.keyword)) << "the example is another row's";
    const FieldCheck& check = field->check;

    QString errors;
    QStringList inside, outside;
    switch (check.kind) {
      case ValueKind::kNumber: {
        // The range as the site of the run has it.
        Imported(Records(row, {}), &errors);
        const ValueRange range = check.Range();
        const long long scale = check.scale;
        inside = {QString::number(range.low / scale), QString::number(range.high / scale)};
        if (range.HasNone()) inside << QString::number(range.none);
        for (long long value :
             {range.high / scale + 1, range.low / scale - 1, range.low / scale + 1, 255LL, -1LL, 256LL})
          if (ImportRanges::Check(check, QString::number(value), junction, ImportRanges::Padding::kDots)
                  .reading == ImportRanges::Reading::kOutside)
            outside << QString::number(value);
        break;
      }
      case ValueKind::kPhase:
      case ValueKind::kMarkedPhase:
        inside = {QStringLiteral("A"), QString(QChar(u'A' + junction.phases - 1)), QStringLiteral(" ")};
        outside = {QString(QChar(u'A' + junction.phases)), QStringLiteral("Z")};
        break;
      case ValueKind::kStage:
      case ValueKind::kStream: {
        inside = {QStringLiteral("0"), QString::number(junction.stages - 1)};
        outside = {QString::number(junction.stages), QStringLiteral("254"), QStringLiteral("-2")};
        // Its none, in both spellings, where the field takes one.
        const QStringList none = {QStringLiteral("255"), QStringLiteral("-1")};
        (check.range.HasNone() ? inside : outside) += none;
        break;
      }
    }
    ASSERT_FALSE(outside.isEmpty());
    for (const QString& value : inside) {
      SCOPED_TRACE(value.toStdString());
      Imported(Records(row, {value}), &errors);
      EXPECT_EQ(errors.toStdString(), "");
    }
    const QByteArray held = Imported(Records(row, {inside.front()}), &errors);
    const QString range = ImportRanges::RangeText(check, junction);
    for (const QString& value : outside) {
      SCOPED_TRACE(value.toStdString());
      // A second PLAN record would end no entry: a plan is given once.
      const QStringList values =
          row.context == Context::kPlan ? QStringList{value} : QStringList{inside.front(), value};
      const QByteArray after = Imported(Records(row, values), &errors);
      // A field whose range depends on others is judged once the file is
      // read, against the one range it then takes, and says what it kept.
      const QString heldRange = HeldRangeText(row, range);
      // A plan outside what its entry's function (2) takes names the function.
      const QString planLine =
          QStringLiteral(
              "Unable to import for Pim screen [0570]  item [%1]  data [%2]: the value is outside %3, the "
              "plans or "
              "parameters that function 2 of the timetable entry takes, so the value held was kept\r\n")
              .arg(keyword.leftJustified(10), value, range);
      EXPECT_EQ(errors.toStdString(),
                (row.context == Context::kPlan ? planLine
                 : heldRange == range          ? RangeLine(row.screen, keyword, value, range)
                                      : KeptLine(row.screen, keyword, value, heldRange, inside.front()))
                    .toStdString());
      if (row.context != Context::kEntry && row.context != Context::kPlan) {
        EXPECT_EQ(after, held) << "the refused record changed the configuration";
      }
    }
  }
}

// A number, stage or stream row never reads text as 0: a value that begins
// with no number ("ABC", "?", "x5", "N/A") is refused with a line naming the
// record, its value and what the field takes, the field keeps what it held
// and the record after it is stored. A blank or "-" is the field's "none"
// where its range has one, stored as its number spelling is, and is refused
// as text where the range has none.
TEST_F(PimRowsAtWorkTest, EachRowRefusesTextAndReadsABlankOrDashAsItsNone) {
  const Structure structure;
  const ImportRanges::Junction junction{structure.real + structure.dummy, structure.stages,
                                        structure.streams};
  for (const PimRow& row : PimRows()) {
    if (row.context == Context::kOwnTest) continue;
    const QString keyword = QLatin1String(row.example);
    SCOPED_TRACE(QStringLiteral("screen %1 record %2").arg(row.screen).arg(keyword).toStdString());
    const CPimImport::ValueField* field = CPimImport::FindValueField(row.screen, keyword.leftJustified(10));
    ASSERT_NE(field, nullptr);
    const FieldCheck& check = field->check;
    if (check.kind == ValueKind::kPhase || check.kind == ValueKind::kMarkedPhase) continue;

    QString errors;
    // The range as the site of the run has it.
    Imported(Records(row, {}), &errors);
    const ValueRange range = check.Range();
    const long long none = check.kind == ValueKind::kNumber ? range.none : check.range.none;
    const QString valid = check.kind == ValueKind::kNumber ? QString::number(range.high / check.scale)
                                                           : QString::number(junction.stages - 1);
    // Entries and clock times are written from several records: tested on their own.
    const bool ownRecord = row.context != Context::kEntry && row.context != Context::kPlan;
    const QByteArray stored = Imported(Records(row, {valid}), &errors);
    ASSERT_EQ(errors.toStdString(), "");

    QStringList refused = {QStringLiteral("ABC"), QStringLiteral("?"), QStringLiteral("x5"),
                           QStringLiteral("N/A")};
    if (none == kNoNone) {
      refused << QStringLiteral("-") << QStringLiteral(" ");
    } else {
      const QByteArray asNumber = Imported(Records(row, {QString::number(none)}), &errors);
      for (const QString& value : {QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("  -  ")}) {
        SCOPED_TRACE(("none spelled [" + value + "]").toStdString());
        const QByteArray after = Imported(Records(row, {value}), &errors);
        EXPECT_EQ(errors.toStdString(), "");
        if (ownRecord) {
          EXPECT_EQ(after, asNumber) << "not stored as the field's none";
        }
      }
    }
    const QString rangeText = ImportRanges::RangeText(check, junction);
    for (const QString& value : refused) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      // A second PLAN record would end no entry: a plan is given once.
      const QStringList values =
          row.context == Context::kPlan ? QStringList{value} : QStringList{value, valid};
      const QByteArray after = Imported(Records(row, values), &errors);
      EXPECT_EQ(errors.toStdString(),
                NoNumberLine(row.screen, keyword, value, HeldRangeText(row, rangeText)).toStdString());
      if (ownRecord) {
        EXPECT_EQ(after, stored) << "the refused record changed the configuration or the next was lost";
      }
    }
  }
}

// A number, stage or stream row reads its text as its screen does, in
// digits: a number holding a full stop ("2.5", "12.") is refused with a
// line quoting the value, and the field keeps what it held, never 0 nor
// "not set"; a value that goes on after its number ("5x") or begins
// with "+" is read as that number, as the Pim parsers read it, with a
// warning quoting the value and the number taken.
TEST_F(PimRowsAtWorkTest, EachRowRefusesAFractionAndWarnsOfANumberThatGoesOnAfterIt) {
  const Structure structure;
  const ImportRanges::Junction junction{structure.real + structure.dummy, structure.stages,
                                        structure.streams};
  for (const PimRow& row : PimRows()) {
    if (row.context == Context::kOwnTest) continue;
    const QString keyword = QLatin1String(row.example);
    SCOPED_TRACE(QStringLiteral("screen %1 record %2").arg(row.screen).arg(keyword).toStdString());
    const CPimImport::ValueField* field = CPimImport::FindValueField(row.screen, keyword.leftJustified(10));
    ASSERT_NE(field, nullptr);
    const FieldCheck& check = field->check;
    if (check.kind == ValueKind::kPhase || check.kind == ValueKind::kMarkedPhase) continue;

    QString errors;
    // The range as the site of the run has it.
    Imported(Records(row, {}), &errors);
    const ValueRange range = check.Range();
    const QString valid = check.kind == ValueKind::kNumber ? QString::number(range.high / check.scale)
                                                           : QString::number(junction.stages - 1);
    const bool ownRecord = row.context != Context::kEntry && row.context != Context::kPlan;
    const QByteArray stored = Imported(Records(row, {valid}), &errors);
    ASSERT_EQ(errors.toStdString(), "");
    // The site's own warnings (its CLF is not imported).
    const QString siteWarnings = warnings_;
    const QString rangeText = ImportRanges::RangeText(check, junction);
    for (const QString& value : {valid + QStringLiteral(".5"), valid + u'.'}) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      const QStringList values =
          row.context == Context::kPlan ? QStringList{value} : QStringList{valid, value};
      const QByteArray after = Imported(Records(row, values), &errors);
      EXPECT_EQ(errors.toStdString(),
                NotWholeLine(row.screen, keyword, value, HeldRangeText(row, rangeText)).toStdString());
      if (ownRecord) {
        EXPECT_EQ(WithoutReport(after), WithoutReport(stored))
            << "the refused record changed the configuration";
      }
    }
    for (const QString& value : {valid + u'x', u'+' + valid}) {
      SCOPED_TRACE(("[" + value + "]").toStdString());
      EXPECT_EQ(WithoutReport(Imported(Records(row, {value}), &errors)), WithoutReport(stored))
          << "not read as its leading number";
      EXPECT_EQ(errors.toStdString(), "");
      EXPECT_EQ(warnings_.toStdString(),
                (siteWarnings + ReadAsLine(row.screen, keyword, value, valid)).toStdString());
    }
  }
}

// The rows whose screen range depends on the site follow it as the UTC
// General Data screen does: an integral OTU takes 3 control and 14 reply
// words, serial UTC alone 4 and 4; only an integral OTU's address is checked.
TEST_F(ImportScreenRangesTest, TheUtcWordRowsFollowTheSitesOtuAsTheScreenDoes) {
  const auto range = [](const char* keyword) {
    return CPimImport::FindValueField(710, QLatin1String(keyword))->check.Range();
  };
  CDSiteData* site = CDSiteData::GetInstance();
  EXPECT_EQ(range("OTUADD"), kByteRange);
  site->SetIntegOTUReqd(1);
  EXPECT_EQ(range("UTCDAT10"), (ValueRange{0, 3}));
  EXPECT_EQ(range("UTCDAT15"), (ValueRange{0, 14}));
  EXPECT_EQ(range("OTUADD"), (ValueRange{0, 14}));
  site->SetIntegOTUReqd(0);
  site->SetSerialUTCReqd(1);
  EXPECT_EQ(range("UTCDAT10"), (ValueRange{0, 4}));
  EXPECT_EQ(range("UTCDAT15"), (ValueRange{0, 4}));
  site->SetFreestandingOTUReqd(1);
  EXPECT_EQ(range("UTCDAT15"), (ValueRange{0, 2}));
}

// The timetable's plan or parameter, by function, as the screen checks it.
TEST_F(ImportScreenRangesTest, ThePlanOfATimetableEntryFollowsItsFunction) {
  EXPECT_EQ(CDMtc::PlanRange(CDMtc::kIsolateFromClf, true), (ValueRange{0, 0}));
  EXPECT_EQ(CDMtc::PlanRange(CDMtc::kIntroducePlan, true), (ValueRange{0, 15}));
  EXPECT_EQ(CDMtc::PlanRange(CDMtc::kIntroducePlan, false), (ValueRange{0, 7}));
  EXPECT_EQ(CDMtc::PlanRange(CDMtc::kClearEventSwitch, false), (ValueRange{0, 31}));
  EXPECT_EQ(CDMtc::PlanRange(7, true), (ValueRange{0, 0}));
}

}  // namespace
