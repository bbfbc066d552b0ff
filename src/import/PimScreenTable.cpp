/*
 * Routes each Pim screen number to the importer member that handles it, and judges the values of
 * that screen's records before they are stored. FindScreen turns a screen number into its handler
 * row. For a value, FindValueField picks the check by m_nScreen and keyword, ImportRanges::Check
 * applies it, and the result is either accepted, perhaps with a warning, or refused with an error.
 * The checks read the importer's current record (screen, keyword, screen text, value as read and
 * as written), so those members must be set first. They also count the phases, stages and streams
 * built so far, so the order in which records arrive affects the outcome.
 */
#include <algorithm>
#include <array>

#include "import/PimImport.h"

#include "datamodel/ConfigGeneral.h"
#include "datamodel/InterGreenRanges.h"
#include "datamodel/InterGreens.h"
#include "datamodel/Phase.h"
#include "datamodel/PhaseCommonItems.h"
#include "datamodel/PhaseDelays.h"
#include "datamodel/PriorityEmergency.h"
#include "datamodel/PriorityTimeSets.h"
#include "datamodel/ProAltIgnore.h"
#include "datamodel/SdeSa.h"
#include "datamodel/SiteData.h"
#include "datamodel/SiteDataRanges.h"
#include "datamodel/Stage.h"
#include "datamodel/StgToStgMoves.h"
#include "facilities/CallCancel.h"
#include "facilities/ClfPlans.h"
#include "facilities/DFMGroup.h"
#include "facilities/ExtendAllRed.h"
#include "facilities/FixedTime.h"
#include "facilities/FixedTimeSteps.h"
#include "facilities/GroupDFM.h"
#include "facilities/HurryCall.h"
#include "facilities/InOut.h"
#include "facilities/IndependIntrgrns.h"
#include "facilities/ManStepOn.h"
#include "facilities/ManualMode.h"
#include "facilities/Mtc.h"
#include "facilities/TimeSwitchParams.h"
#include "facilities/UTCGeneral.h"
#include "foundation/StringTable.h"

// The dispatch table of the Pim screens: 115 screen numbers taken by 79
// handlers; every other screen number is skipped. Each row lists the screens
// of one handler, the first naming it. A handler joins by replacing the null
// of its row with its member (&CPimImport::Screen10import and so on); until
// then its screens are skipped as unknown ones are.

namespace {
// Must be at least the highest number in ScreenTable, because FindScreen uses each listed number
// directly as an index into an array of this size plus one. FindValueField clips its screen ranges
// to this limit instead, so a value row for a higher screen would simply not be found.
constexpr int kHighestScreen = 1000;
// Marks a screen without a handler. It has to be negative because 0 is a real row position, that
// of screen 10.
constexpr int kNoEntry = -1;
}  // namespace

// The table is a function-local static, built on the first call and constant from then on.
// FindScreen hands out pointers into it, and these stay valid because the vector does not change.
// The screens of a row must not be empty, since HandlerName takes the first of them.
const std::vector<CPimImport::ScreenEntry>& CPimImport::ScreenTable() {
  // clang-format off
  static const std::vector<ScreenEntry> table = {
      {{10}, "customer, site and drawing", &CPimImport::Screen10import},
      {{20}, "references and people", &CPimImport::Screen20import},
      {{30}, "supply and lamp load", &CPimImport::Screen30import},
      {{40}, "facilities", &CPimImport::Screen40import},
      {{50}, "switched signs", &CPimImport::Screen50import},
      {{60}, "phase names", &CPimImport::Screen60import},
      {{70}, "phase kinds and sequences", &CPimImport::Screen70import},
      {{80}, "phase appearance, termination and associated phase", &CPimImport::Screen80import},
      {{95}, "conflicting phases", &CPimImport::Screen95import},
      {{100}, "opposing phases", &CPimImport::Screen100import},
      {{110}, "phase timings", &CPimImport::Screen110import},
      {{120}, "maximum green sets", &CPimImport::Screen120import},
      {{130}, "stages of each stream, part-time off and start-up stages", &CPimImport::Screen130import},
      {{140}, "intergreens", &CPimImport::Screen140import},
      {{145}, "intergreen handset ranges", &CPimImport::Screen145import},
      {{150}, "intergreen limit, starting intergreen", &CPimImport::Screen150import},
      {{160, 165, 170, 175}, "phase delays", &CPimImport::Screen160import},
      {{180, 185, 190, 195}, "phases in stages and fixed phases", &CPimImport::Screen180import},
      {{200}, "stage windows", &CPimImport::Screen200import},
      {{201}, "handset ranges of the common phase timings, CLF group offset range", &CPimImport::Screen201import},
      {{205}, "CLF offset ranges", &CPimImport::Screen205import},
      {{210}, "revertive demand phases", &CPimImport::Screen210import},
      {{220}, "fixed time to current maximum", &CPimImport::Screen220import},
      {{230}, "fixed time", &CPimImport::Screen230import},
      {{250}, "fixed time to current maximum phases", &CPimImport::Screen250import},
      {{255, 260, 261, 262, 263}, "manual panel", &CPimImport::Screen255import},
      {{265}, "manual phase appearance", &CPimImport::Screen265import},
      {{266}, "manual step-on, all-red stage", &CPimImport::Screen266import},
      {{270}, "arterial reversion, signals on", &CPimImport::Screen270import},
      {{280}, "prohibited moves of one mode (PROVA)", &CPimImport::Screen280import},
      {{290}, "prohibited moves of one mode (PROCLF)", &CPimImport::Screen290import},
      {{300}, "prohibited moves of one mode (PROMAN)", &CPimImport::Screen300import},
      {{310}, "prohibited moves of one mode (PROHC)", &CPimImport::Screen310import},
      {{320}, "prohibited moves of one mode (PROUTC)", &CPimImport::Screen320import},
      {{330}, "prohibited moves of one mode (PROEVM)", &CPimImport::Screen330import},
      {{340}, "prohibited moves of one mode (PROBPM)", &CPimImport::Screen340import},
      {{341}, "prohibited moves of one mode (PROPTM)", &CPimImport::Screen341import},
      {{345}, "alternative move set per mode", &CPimImport::Screen345import},
      {{350, 360, 370, 380}, "alternative moves", &CPimImport::Screen350import},
      {{390, 400, 410, 420, 430, 440}, "I/O signals", &CPimImport::Screen390import},
      {{450}, "detector fault monitoring times and handset limits", &CPimImport::Screen450import},
      {{451}, "detector fault monitoring group set times", &CPimImport::Screen451import},
      {{460}, "call/cancel units", &CPimImport::Screen460import},
      {{470}, "unlatched demands start maximum timers", &CPimImport::Screen470import},
      {{480}, "demanded at start-up", &CPimImport::Screen480import},
      {{490}, "demanded on leaving fixed time or manual", &CPimImport::Screen490import},
      {{500}, "miscellaneous output names", &CPimImport::Screen500import},
      {{510}, "mode priority levels", &CPimImport::Screen510import},
      {{520}, "hurry call", &CPimImport::Screen520import},
      {{530}, "manual panel select switch", &CPimImport::Screen530import},
      {{540}, "extended all-red automatic maximum per mode", &CPimImport::Screen540import},
      {{550}, "extended all-red stage-to-stage moves", &CPimImport::Screen550import},
      {{555}, "all-red assessment detectors", &CPimImport::Screen555import},
      {{560}, "all-red extension times", &CPimImport::Screen560import},
      {{561}, "independent intergreens", &CPimImport::Screen561import},
      {{570, 575, 580, 585}, "master time clock timetable", &CPimImport::Screen570import},
      {{590, 595}, "time switch events", &CPimImport::Screen590import},
      {{600}, "time switch event types and names", &CPimImport::Screen600import},
      {{615}, "base-time instead of non-base-time CLF", &CPimImport::Screen615import},
      {{700, 705}, "conditioning timer times", &CPimImport::Screen700import},
      {{710}, "UTC general data", &CPimImport::Screen710import},
      {{720, 730, 731}, "UTC control and reply bit names", &CPimImport::Screen720import},
      {{740}, "UTC F, G and SD bit names", &CPimImport::Screen740import},
      {{760}, "UTC demand inputs", &CPimImport::Screen760import},
      {{770}, "UTC extend inputs", &CPimImport::Screen770import},
      {{790}, "UTC demands to consider by F bit", &CPimImport::Screen790import},
      {{795}, "UTC clock synchronisation", &CPimImport::Screen795import},
      {{800}, "UTC reply bits in special conditions", &CPimImport::Screen800import},
      {{810}, "priority and emergency vehicle units", &CPimImport::Screen810import},
      {{815}, "priority delays and their limits", &CPimImport::Screen815import},
      {{820}, "priority unit demand sets", &CPimImport::Screen820import},
      {{830}, "priority unit inhibits and associations", &CPimImport::Screen830import},
      {{840, 850}, "allowed and enforced demands", &CPimImport::Screen840import},
      {{860, 880, 900, 920}, "priority time sets", &CPimImport::Screen860import},
      {{870, 890, 910, 930}, "priority time set compensation", &CPimImport::Screen870import},
      {{940, 950, 960}, "speed discrimination and assessment", &CPimImport::Screen940import},
      {{970}, "gaining-phase delays affected by speed discrimination", &CPimImport::Screen970import},
      {{980}, "flash times", &CPimImport::Screen980import},
      {{990, 995, 1000}, "fault flags", &CPimImport::Screen990import},
  };
  // clang-format on
  return table;
}

// Returns the row that handles the screen, or null when no row lists it, so the caller must test
// the result before using the handler. The lookup is one array access, whatever the length of the
// table. The row belongs to the static table and is not the caller's to free.
const CPimImport::ScreenEntry* CPimImport::FindScreen(int screen) {
  // Screen number to row, built once from the table.
  static const std::array<int, kHighestScreen + 1> rows = [] {
    std::array<int, kHighestScreen + 1> index;
    // The array starts with indeterminate values, and zeros would send each unlisted screen to row
    // 0. Filling it with the marker first means that only the numbers written below lead to a row.
    index.fill(kNoEntry);
    const std::vector<ScreenEntry>& table = ScreenTable();
    // Stores positions rather than pointers. Screen 165, for example, is the second number in the
    // seventeenth row, so index[165] becomes 16, the same as for 160, 170 and 175. A number listed
    // in two rows would silently go to the later one, so each number belongs in one row only.
    for (std::size_t row = 0; row < table.size(); ++row)
      for (int number : table[row].screens) index[number] = static_cast<int>(row);
    return index;
  }();
  // The two bounds tests must come before the array access, which is not checked itself; a screen
  // number from a file can be anything.
  if (screen < 0 || screen > kHighestScreen || rows[screen] == kNoEntry) return nullptr;
  return &ScreenTable()[rows[screen]];
}

// Builds the member's name from the first screen of the row, so all screens of a shared handler
// give the same name: the entry found for screen 175 yields "Screen160import". Changing the order
// of the numbers within a row therefore changes the name shown.
QString CPimImport::HandlerName(const ScreenEntry& entry) {
  return QStringLiteral("Screen%1import").arg(entry.screens.front());
}

// ---------------------------------------------------------------- value ranges

namespace {

using ImportRanges::FieldCheck;
using ImportRanges::MarkedPhase;
using ImportRanges::Number;
using ImportRanges::OneOf;
using ImportRanges::Phase;
using ImportRanges::Stage;
using ImportRanges::ValueKind;

// Flash times come in units of 20 ms.
constexpr long long kFlashUnitMs = 20;

// The ranges that depend on the controller are taken at their widest: an
// import chooses neither model nor firmware, and the screen narrows them
// once the engineer has.
ValueRange WidestPeakCurrent() { return CDConfigGeneral::PeakCurrentRange(QString()); }

// The UTC word counts depend on the OTU the site file asked for (screen 40).
struct UtcSite {
  // The defaults are what SiteUtc returns when there is no site data: none of the three kinds
  // asked for.
  bool integral = false;
  bool serial = false;
  bool freestanding = false;
};
// Reads the site data afresh on each call, so the answer follows a change made by an earlier
// record of the same import. Without site data it returns all three flags false rather than
// failing, and the word and address ranges are then those for a site with no such OTU.
UtcSite SiteUtc() {
  const CDSiteData* site = CDSiteData::GetPointer();
  if (!site) return {};
  // The values are assigned by position, so their order must stay that of the members of UtcSite.
  // All three are bool, so the compiler would not notice a swap.
  return {site->GetIntegOTUReqd() != 0, site->GetSerialUTCReqd() != 0, site->GetFreestandingOTUReqd() != 0};
}
// UTCDAT10 gives the control words and the reply words alike: it must fit
// both, and the control words never take more.
ValueRange UtcWords() {
  const UtcSite site = SiteUtc();
  return CDUTCGeneral::ControlWordsRange(site.integral, site.serial, site.freestanding);
}
// Serves the separate reply word record, UTCDAT15, which fills only the reply count and so need
// not fit the control words as well.
ValueRange UtcReplyWords() {
  const UtcSite site = SiteUtc();
  return CDUTCGeneral::ReplyWordsRange(site.integral, site.serial, site.freestanding);
}
// Only an integral OTU's address is checked.
ValueRange OtuAddresses() { return CDUTCGeneral::AddressRange(SiteUtc().integral); }

// Puts the function in the row, not its result. The value table is built only once, so a range
// worked out here would stay frozen at the site data of that moment, while the UTC ranges have to
// follow the OTU choice of the site being imported.
constexpr FieldCheck WithRangeOf(ValueRange (*rangeOf)()) {
  FieldCheck check{ValueKind::kNumber};
  check.rangeOf = rangeOf;
  return check;
}
// The day types of a timetable entry at their widest (KX512 issue 9 on).
constexpr FieldCheck DayTypes() {
  // Keeps the three day type ranges apart, the first as the main range and the other two beside
  // it. One span from the lowest to the highest would also take in whatever numbers lie between
  // them.
  FieldCheck check = Number(CDMtc::kSpecialDayTypeRange);
  check.also = CDMtc::kPlusHundredDayTypeRange;
  check.alsoToo = CDMtc::kPlusTwoHundredDayTypeRange;
  return check;
}
// Adds the unit to an ordinary number check, so that the flash time range and the 20 ms step
// travel together in the row. A count of 25 units, for example, is 500 ms.
constexpr FieldCheck FlashTime() {
  FieldCheck check = Number(SiteDataRanges::kFlashTimeRange);
  check.scale = kFlashUnitMs;
  return check;
}

}  // namespace

// Every record whose value is a number or a phase, stage or stream that a
// handler stores, by screens and keyword pattern ("#" any hexadecimal
// digit), with the range of the screen field it fills. The first row whose
// screens take the record and whose pattern its keyword holds decides.
// Names, flags and texts are no numbers and are not listed; nor are the
// counts of the DUMMYHDR records and the alternative move set numbers of
// screen 345, which fill no field (their handler checks them).
const std::vector<CPimImport::ValueField>& CPimImport::ValueFields() {
  // clang-format off
  static const std::vector<ValueField> table = {
      {30, 30, "VOLTAGE", Number(CDConfigGeneral::kVoltsRange)},
      {30, 30, "FREQ", Number(CDConfigGeneral::kFrequencyRange)},
      {30, 30, "PWR", Number(CDConfigGeneral::kTotalPowerRange)},
      {30, 30, "MAXCURR", WithRangeOf(&WidestPeakCurrent)},
      // The most any firmware takes: an import chooses no firmware.
      {50, 50, "SS ", Number(SiteDataRanges::kWidestSwitchedSignsRange)},
      {80, 80, "PHASIN#0", Number(CDPhase::kAppearanceRange)},
      {80, 80, "PHASIN#1", Number(CDPhase::kTerminationRange)},
      {80, 80, "PHASIN#2", Phase()},
      {110, 110, "BMETIM#0", Number(CDPhase::kBlackoutTimeRange)},
      {110, 110, "BMETIM#1", Number(CDPhase::kMinGreenRange)},
      {110, 110, "AMBINT", Number(CDPhase::kLeavingSecondsRange)},
      {110, 110, "AMBDEC", Number(CDPhase::kLeavingTenthsRange)},
      {110, 110, "EXTINT", Number(CDPhase::kExtensionSecondsRange)},
      {110, 110, "EXTDEC", Number(CDPhase::kExtensionTenthsRange)},
      {110, 110, "MXMG", Number(CDPhase::kMinGreenLimitRange)},
      {110, 110, "MNMG", Number(CDPhase::kMinGreenLimitRange)},
      {120, 120, "MAX", Number(CDPhase::kMaxGreenRange)},
      {130, 130, "PSWST", Stage()},
      // The start-up stage is a stage of its stream, never none.
      {130, 130, "SWST", Stage(kNoNone)},
      {140, 140, "IGR", Number(CDInterGreens::kIntergreenRange)},
      {145, 145, "MINGR", Number(CDInterGreenRanges::kPairLimitRange)},
      {150, 150, "IGRLIM", Number(CDInterGreenRanges::kHighLimitRange)},
      {150, 150, "STRTIG", Number(CDPhaseCom::kStartingIGRange)},
      {160, 175, "APHDE##0", Phase()},
      {160, 175, "APHDE##1", Stage(CDPhaseDelays::kNone)},
      {160, 175, "APHDE##2", Stage(CDPhaseDelays::kNone)},
      {160, 175, "APHDE##3", Number(CDPhaseDelays::kDelayRange)},
      {200, 200, "WINDOW", Number(CDStage::kWindowTimeRange)},
      {201, 201, "MNV020", Number(CDClfPlans::kGroupOffsetLimitRange)},
      {201, 201, "MXV021", Number(CDClfPlans::kGroupOffsetLimitRange)},
      {201, 201, "MNV0", Number(CDPhaseCom::kSecondsLimitRange)},
      {201, 201, "MXV0", Number(CDPhaseCom::kSecondsLimitRange)},
      {201, 201, "EXTINT", Number(CDPhaseCom::kFifthSecondsLimitRange)},
      {201, 201, "EXTDEC", Number(CDPhaseCom::kFifthTenthsLimitRange)},
      {201, 201, "AMBINT", Number(CDPhaseCom::kFifthSecondsLimitRange)},
      {201, 201, "AMBDEC", Number(CDPhaseCom::kFifthTenthsLimitRange)},
      {205, 205, "MINGO0", Number(CDClfPlans::kOffsetMinutesLimitRange)},
      {205, 205, "MINGO1", Number(CDClfPlans::kOffsetSecondsLimitRange)},
      {205, 205, "MAXG00", Number(CDClfPlans::kOffsetMinutesLimitRange)},
      {205, 205, "MAXG01", Number(CDClfPlans::kOffsetSecondsLimitRange)},
      {210, 210, "REV", Phase()},
      {230, 230, "FTORD", Stage(CDFixedTime::kNoStage)},
      {230, 230, "FTDUR", Number(CDFixedTime::kTimeRange)},
      {230, 230, "LFTOR", Stage(CDFixedTimeSteps::kNoStage)},
      {255, 263, "MAPSTG", Stage(CDManualMode::kNoStage)},
      {266, 266, "STEP", Stage(CDManStepOn::kNoStage)},
      {266, 266, "STDUR", Number(CDManStepOn::kStepTimeRange)},
      {270, 270, "REVERT", Stage()},
      {350, 380, "ALTM", Stage(CDProAltIgnore::kNoRestriction)},
      {390, 440, "PHD", Phase()},
      {390, 440, "PHE", Phase()},
      {390, 440, "DFG", Number(CDInOut::kDfmGroupRange)},
      {390, 440, "BUS", Number(CDPriorityEmergency::kUnitRange)},
      {450, 450, "DFMTIM", Number(CDDFMGroup::kTimeRange)},
      {450, 450, "DFMACT", Number(CDGroupDFM::kLimitRange)},
      {450, 450, "DFMINA", Number(CDGroupDFM::kLimitRange)},
      {450, 450, "DFM0", Number(CDGroupDFM::kLimitRange)},
      {450, 450, "DFM1", Number(CDGroupDFM::kLimitRange)},
      {451, 451, "DFMST", Number(CDDFMGroup::kTimeRange)},
      {460, 460, "CCUNTS#1", Number(CDCallCancel::kDelayRange)},
      {460, 460, "CCUNTS#2", Number(CDCallCancel::kDelayRange)},
      {510, 510, "PRORTY", Number(SiteDataRanges::kPriorityLevelRange)},
      {520, 520, "HURCAL#0", Stage(CDHurryCall::kNoStage)},
      {520, 520, "HURCAL#4", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HURCAL#5", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HURCAL#6", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCDEL", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCHLD", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCPRV", Number(CDHurryCall::kTimeRange)},
      {550, 550, "IGEXUT", Number(CDStgToStgMoves::kMoveRange)},
      {560, 560, "REXINT", Number(CDExtendAllRed::kExtensionSecondsRange)},
      {560, 560, "REXDEC", Number(CDExtendAllRed::kExtensionTenthsRange)},
      {560, 560, "ALRMAX", Number(CDExtendAllRed::kMaxTimeRange)},
      {561, 561, "SCIGMK", Number(CDIndependIntrgrns::kCellRange)},
      {570, 585, "DAY", DayTypes()},
      {570, 585, "HOUR", Number(CDMtc::kHourRange)},
      {570, 585, "MIN", Number(CDMtc::kMinuteRange)},
      {570, 585, "SEC", Number(CDMtc::kSecondRange)},
      {570, 585, "FNUM", Number(CDMtc::kFunctionRange)},
      // The widest plan or parameter; the entry's function narrows it (PlanRange).
      {570, 585, "PLAN", Number(CDMtc::PlanRange(CDMtc::kIntroduceParameter, true))},
      {600, 600, "TTSDEF#0", Number(CDTimeSwitchParams::kEventTypeRange)},
      {710, 710, "UTCDAT00", OneOf(CDUTCGeneral::kTypeNumbers)},
      {710, 710, "UTCDAT10", WithRangeOf(&UtcWords)},
      {710, 710, "UTCDAT15", WithRangeOf(&UtcReplyWords)},
      {710, 710, "OTUADD", WithRangeOf(&OtuAddresses)},
      {760, 760, "DBIT", MarkedPhase()},
      {770, 770, "DEXT", Phase()},
      {790, 790, "DDFOF", Phase()},
      {795, 795, "RTCDAY", Number(CDUTCGeneral::kSyncDayRange)},
      {795, 795, "RTCONDAY", Number(CDUTCGeneral::kSyncDayRange)},
      {795, 795, "RTCHR", Number(CDUTCGeneral::kSyncHourRange)},
      {795, 795, "RTCONHR", Number(CDUTCGeneral::kSyncHourRange)},
      {795, 795, "RTCMIN", Number(CDUTCGeneral::kSyncMinuteRange)},
      {795, 795, "RTCONMIN", Number(CDUTCGeneral::kSyncMinuteRange)},
      {795, 795, "RTCSEC", Number(CDUTCGeneral::kSyncSecondRange)},
      {795, 795, "RTCONSEC", Number(CDUTCGeneral::kSyncSecondRange)},
      {810, 810, "EVDATA#1", Phase()},
      {810, 810, "EVDATA#2", Number(CDPriorityEmergency::kDFMTimeRange)},
      {810, 810, "EVDATA#3", Number(CDPriorityEmergency::kGapTimeRange)},
      {815, 815, "FPD1", Number(CDPriorityEmergency::kPriorityDelayRange)},
      {815, 815, "PDLM0", Number(CDPriorityEmergency::kDelayLimitRange)},
      {860, 930, "DEC", Number(CDPriorityTimeSets::kExtensionTenthsRange)},
      {860, 930, "INT", Number(CDPriorityTimeSets::kExtensionSecondsRange)},
      {860, 930, "MAX", Number(CDPriorityTimeSets::kMaxTimeRange)},
      {860, 930, "INH", Number(CDPriorityTimeSets::kInhibitTimeRange)},
      {860, 930, "CMP", Number(CDPriorityTimeSets::kCompensationRange)},
      {940, 960, "SPDASS#1", Phase()},
      {940, 960, "SPDASS#3", Phase()},
      {940, 960, "SPDASS#4", Phase()},
      {940, 960, "SPDASS#5", Phase()},
      {940, 960, "EXTIGR#0", Number(CDSdeSa::kExtraIntergreenRange)},
      {980, 980, "FLSHON", FlashTime()},
      {980, 980, "FLSHOFF", FlashTime()},
  };
  // clang-format on
  return table;
}

// Returns the first row that fits both screen and keyword, or null when the record has no listed
// range. Where a keyword could fit two patterns the table order decides, so on screen 201 the rows
// for MNV020 and MXV021 must stay above those for MNV0 and MXV0; otherwise the group offset limits
// would be judged by the range of the phase timings.
const CPimImport::ValueField* CPimImport::FindValueField(int screen, const QString& keyword) {
  // The rows of each screen, in table order, built once: a record is
  // matched against its own screen's few rows only.
  static const std::vector<std::vector<const ValueField*>> rows = [] {
    // One list for each number from 0 to the highest screen. A screen without value rows keeps an
    // empty list, so the search below ends in null without a special case.
    std::vector<std::vector<const ValueField*>> index(kHighestScreen + 1);
    // Enters each row under every number of its range, not just the screens that have a handler:
    // the APHDE rows go into the lists of 160 to 175, though only 160, 165, 170 and 175 are
    // dispatched. The stored pointers refer to the static table, so they remain valid. The
    // clipping keeps the index within the outer vector.
    for (const ValueField& field : ValueFields())
      for (int number = std::max(field.firstScreen, 0); number <= std::min(field.lastScreen, kHighestScreen);
           ++number)
        index[static_cast<std::size_t>(number)].push_back(&field);
    return index;
  }();
  if (screen < 0 || screen > kHighestScreen) return nullptr;
  for (const ValueField* field : rows[static_cast<std::size_t>(screen)])
    if (ImportRanges::KeywordMatches(keyword, field->keyword)) return field;
  // Null means that there is no range to judge by, not that the value is bad. Reads then gives an
  // empty result, Accepts says yes and ValueAsRead returns the text unchanged.
  return nullptr;
}

// Counts what the import has created up to this call, with a missing list counted as zero. The
// result is a snapshot: the same phase or stage value can be judged differently before and after
// the records that add phases or stages, so it should not be kept across records.
ImportRanges::Junction CPimImport::JunctionBeingBuilt() const {
  const auto count = [](const auto* list) { return list ? static_cast<int>(list->size()) : 0; };
  // Filled by position: phases, stages, streams. The order must match the members of Junction, as
  // all three are plain counts.
  return {count(m_pPhases), count(m_pStages), count(m_pStreams)};
}

// Judges the value as Accepts does, but reports nothing, so a handler can look at the reading
// without adding an error or a warning. A keyword without a row gives a default Checked, which
// says nothing about the value.
ImportRanges::Checked CPimImport::Reads(const QString& keyword, const QString& value) const {
  const ValueField* field = FindValueField(m_nScreen, keyword);
  if (!field) return {};
  return ImportRanges::Check(field->check, value, JunctionBeingBuilt(), ImportRanges::Padding::kDots);
}

// Checks a value against the table row of the current screen and reports a refusal itself, so the
// caller only has to skip the record on false. A keyword that has no row is accepted without any
// check; a handler that stores such a value must test it on its own.
bool CPimImport::Accepts(const QString& keyword, const QString& value) {
  const ValueField* field = FindValueField(m_nScreen, keyword);
  return !field || AcceptsAs(keyword, value, field->check);
}

// Does the work of Accepts with a check chosen by the caller, for fields whose range depends on
// more than screen and keyword. Whatever is not outside the range is accepted, including readings
// that are not plain values, such as none, so true alone does not promise a usable number.
bool CPimImport::AcceptsAs(const QString& keyword, const QString& value,
                           const ImportRanges::FieldCheck& field) {
  // The same snapshot serves the check and the range text of the error, so the message names
  // exactly the range that the value was judged against.
  const ImportRanges::Junction junction = JunctionBeingBuilt();
  const ImportRanges::Checked checked =
      ImportRanges::Check(field, value, junction, ImportRanges::Padding::kDots);
  // Only an accepted value can bring the read-as warning; a refused one gets its error alone, so a
  // record does not produce both.
  if (checked.reading != ImportRanges::Reading::kOutside) {
    WarnIfReadAs(keyword, value, checked);
    return true;
  }
  ReportRefused(keyword, value, checked, ImportRanges::RangeText(field, junction),
                ImportRanges::TakesPhase(field));
  return false;
}

// Only tells whether the value is set; it checks no range and reports nothing. A handler that
// keeps a value on this answer must still pass it through a range check once the file has been
// read. The keyword argument is ignored, as IsSet looks up the field by m_strKeyword.
bool CPimImport::AcceptsForLater(const QString& /*keyword*/, const QString& value) {
  // Every value is judged once, against the range its field takes as the
  // whole file leaves it, so that its line names that one range.
  return IsSet(value);
}

// Adds exactly one error, and the order of the tests picks the most telling one. A phase field
// with no readable number asks for a letter. A fraction such as 2.5 is called not whole before the
// general test for no number can claim it. What remains is either no number at all or a number
// beyond the range.
void CPimImport::ReportRefused(const QString& keyword, const QString& value,
                               const ImportRanges::Checked& checked, const QString& range, bool phase) {
  if (phase && checked.noNumber)
    AddErrorWith(kPimNotAPhaseLetter, {m_strScreenText, keyword, Written(value), range});
  else if (checked.form == ImportRanges::NumberForm::kFraction)
    AddErrorWith(kImportValueNotWhole, {m_strScreenText, keyword, Written(value), range});
  else if (checked.noNumber)
    ReportNoNumber(keyword, value, range);
  else
    ReportOutOfRange(keyword, value, range);
}

// Warns when an accepted text was not purely a number and a number was taken from it, so that the
// user sees both the text and what was made of it. AcceptsAs calls it for each value it lets
// through, and most of these leave at the first test.
void CPimImport::WarnIfReadAs(const QString& keyword, const QString& value,
                              const ImportRanges::Checked& checked) {
  if (checked.form != ImportRanges::NumberForm::kLeading) return;
  // Other readings carry no number that was taken over, so there would be nothing to show in the
  // warning.
  if (checked.reading != ImportRanges::Reading::kValue && checked.reading != ImportRanges::Reading::kNone)
    return;
  // Takes the screen text and the written value from the members now. A held note must describe
  // the record being judged here, not the one that is current when the held notes are dealt with.
  const ReadAsNote note{m_strScreenText, keyword, Written(value), QString::number(checked.number)};
  // While notes are being held, the warning goes to m_pendingReadAs instead of the report. Whoever
  // sets the flag has to deal with the collected notes, or the warnings are lost.
  if (m_bHoldingReadAs)
    m_pendingReadAs.push_back(note);
  else
    AddWarningWith(kImportValueReadAs, {note.screenText, note.keyword, note.value, note.number});
}

// Separate from ReportRefused so that a handler which does its own range check can give the same
// message. The caller supplies the range as finished text.
void CPimImport::ReportOutOfRange(const QString& keyword, const QString& value, const QString& range) {
  AddErrorWith(kImportValueOutOfRange, {m_strScreenText, keyword, Written(value), range});
}

void CPimImport::ReportNoNumber(const QString& keyword, const QString& value, const QString& range) {
  AddErrorWith(kImportValueNotANumber, {m_strScreenText, keyword, Written(value), range});
}

// Gives the text a handler should work with: for a listed field, a value meaning none is put into
// number form using the same check, junction and padding as Accepts. Written undoes this for
// messages.
QString CPimImport::ValueAsRead(const QString& keyword, const QString& value) const {
  const ValueField* field = FindValueField(m_nScreen, keyword);
  return field ? ImportRanges::NoneAsNumber(field->check, value, JunctionBeingBuilt(),
                                            ImportRanges::Padding::kDots)
               : value;
}

// Lets messages quote the file's own text rather than the converted one. If the value as read is
// "0" and the written one "NONE", then "0" comes back as "NONE", while a "7" that a handler
// derived itself comes back as "7".
QString CPimImport::Written(const QString& value) const {
  return value == m_strValueAsRead ? m_strValueWritten : value;
}

// Tells a filled field from one left as padding, for the record whose keyword is in m_strKeyword.
// True does not mean valid: a listed field holding "2.5" counts as set, so that the range check
// can refuse it with a message instead of the value being passed over as empty.
bool CPimImport::IsSet(const QString& value) const {
  // Padding is made of full stops or at signs, so a text with neither is set without further
  // reading. That includes an empty text.
  if (!value.contains(u'.') && !value.contains(u'@')) return true;
  // A field is unset only when the whole of it is the padding: a full stop
  // after a number makes a fraction, which the field's check refuses, and a
  // phase letter followed by dots is no letter of a phase. A text that
  // begins with no number (a name, a flag) keeps the format's rule.
  const ValueField* field = FindValueField(m_nScreen, m_strKeyword);
  // A keyword without a row is read as a plain number. Only the form of the result is used below,
  // so no value is refused here for its size.
  const ImportRanges::FieldCheck check = field ? field->check : ImportRanges::Number(kByteRange);
  const bool padding = ImportRanges::ReadNumberText(check, value, ImportRanges::Padding::kDots).form ==
                       ImportRanges::NumberForm::kNotSet;
  if (padding) return false;
  // From here on, only keywords without a row are left; for a listed one, anything but pure
  // padding is left to its check.
  if (field) return true;
  long long number = 0;
  // The number itself is dropped; only whether the text starts with one matters. For an unlisted
  // keyword, a text such as "A.B" thus counts as not set because of its full stop, whereas "AB"
  // was already accepted at the top.
  return ImportRanges::LeadingNumber(value, number);
}
