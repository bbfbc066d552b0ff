#include <algorithm>
#include <array>

#include "import/PimImport.h"

#include "datamodel/Phase.h"
#include "datamodel/PriorityEmergency.h"
#include "facilities/HurryCall.h"
#include "facilities/Mtc.h"
#include "facilities/UTCGeneral.h"
#include "foundation/StringTable.h"

// The dispatch table of the Pim screens: 115 screen numbers taken by 79
// handlers; every other screen number is skipped. Each row lists the screens
// of one handler, the first naming it. A handler joins by replacing the null
// of its row with its member (&CPimImport::Screen10import and so on); until
// then its screens are skipped as unknown ones are.

namespace {
constexpr int kHighestScreen = 1000;
constexpr int kNoEntry = -1;
}  // namespace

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

const CPimImport::ScreenEntry* CPimImport::FindScreen(int screen) {
  // Screen number to row, built once from the table.
  static const std::array<int, kHighestScreen + 1> rows = [] {
    std::array<int, kHighestScreen + 1> index;
    index.fill(kNoEntry);
    const std::vector<ScreenEntry>& table = ScreenTable();
    for (std::size_t row = 0; row < table.size(); ++row)
      for (int number : table[row].screens) index[number] = static_cast<int>(row);
    return index;
  }();
  if (screen < 0 || screen > kHighestScreen || rows[screen] == kNoEntry) return nullptr;
  return &ScreenTable()[rows[screen]];
}

QString CPimImport::HandlerName(const ScreenEntry& entry) {
  return QStringLiteral("Screen%1import").arg(entry.screens.front());
}

// ---------------------------------------------------------------- value ranges

namespace {

using ImportRanges::FieldCheck;
using ImportRanges::ValueKind;

constexpr FieldCheck kByte{};
constexpr FieldCheck Number(ValueRange range) { return {ValueKind::kNumber, range}; }
constexpr FieldCheck kPhase{ValueKind::kPhase};
constexpr FieldCheck kMarkedPhase{ValueKind::kMarkedPhase};
// A stage of the junction; 255 is no stage.
constexpr FieldCheck kStage{ValueKind::kStage, {}, 255};
// The alternative move set and the alternative stage of a move: -1 (read
// as 255) is no entry.
constexpr FieldCheck kSetOrNone{ValueKind::kNumber, kByteRange, -1};
constexpr FieldCheck kStageOrNone{ValueKind::kStage, {}, -1};
constexpr int kLast = 1000;

}  // namespace

// Every record whose value is a number or a phase, stage or stream that a
// handler stores, by screens and keyword pattern ("#" any hexadecimal
// digit), with what it holds. The first row whose screens take the record
// and whose pattern its keyword holds decides. Names, flags and texts are no
// numbers and are not listed.
const std::vector<CPimImport::ValueField>& CPimImport::ValueFields() {
  // clang-format off
  static const std::vector<ValueField> table = {
      {0, kLast, "DUMMYHDR", kByte},
      {30, 30, "VOLTAGE", Number(kUnsigned16Range)}, {30, 30, "FREQ", Number(kUnsigned16Range)},
      {30, 30, "PWR", Number(kUnsigned16Range)}, {30, 30, "MAXCURR", kByte},
      {50, 50, "SS ", kByte},
      {80, 80, "PHASIN#0", Number(CDPhase::kAppearanceRange)},
      {80, 80, "PHASIN#1", Number(CDPhase::kTerminationRange)},
      {80, 80, "PHASIN#2", kPhase},
      {110, 110, "BMETIM##", kByte}, {110, 110, "AMBINT##", kByte}, {110, 110, "AMBDEC##", kByte},
      {110, 110, "EXTINT##", kByte}, {110, 110, "EXTDEC##", kByte}, {110, 110, "MXMG##", kByte},
      {110, 110, "MNMG##", kByte},
      {120, 120, "MAX##", kByte},
      {130, 130, "PSWST#", kStage}, {130, 130, "SWST#", kStage},
      {140, 140, "IGR##", kByte},
      {145, 145, "MINGR##", kByte},
      {150, 150, "IGRLIM", kByte}, {150, 150, "STRTIG", kByte},
      {160, 175, "APHDE##0", kPhase}, {160, 175, "APHDE##1", kStage}, {160, 175, "APHDE##2", kStage},
      {160, 175, "APHDE##3", kByte},
      {200, 200, "WINDOW##", kByte},
      {201, 201, "MNV000", kByte}, {201, 201, "MXV001", kByte}, {201, 201, "MNV010", kByte},
      {201, 201, "MXV011", kByte}, {201, 201, "MNV020", kByte}, {201, 201, "MXV021", kByte},
      {201, 201, "MNV030", kByte}, {201, 201, "MXV031", kByte}, {201, 201, "MNV040", kByte},
      {201, 201, "MXV041", kByte}, {201, 201, "MXEXTINT", kByte}, {201, 201, "MXEXTDEC", kByte},
      {201, 201, "MNEXTINT", kByte}, {201, 201, "MNEXTDEC", kByte}, {201, 201, "MNAMBINT", kByte},
      {201, 201, "MNAMBDEC", kByte}, {201, 201, "MXAMBINT", kByte}, {201, 201, "MXAMBDEC", kByte},
      {205, 205, "MINGO0", kByte}, {205, 205, "MINGO1", kByte}, {205, 205, "MAXG00", kByte},
      {205, 205, "MAXG01", kByte},
      {210, 210, "REV#", kPhase},
      {230, 230, "FTORD#", kStage}, {230, 230, "FTDUR#", kByte}, {230, 230, "LFTOR#", kStage},
      {255, 263, "MAPSTG##", kStage},
      {266, 266, "STEP#", kStage}, {266, 266, "STDUR#", kByte},
      {270, 270, "REVERT#", kStage},
      {345, 345, "ALTSET##", kSetOrNone},
      {350, 380, "ALTM###", kStageOrNone},
      {390, 440, "PHD", kPhase}, {390, 440, "PHE", kPhase}, {390, 440, "DFG", kByte},
      {390, 440, "BUS", Number(CDPriorityEmergency::kUnitRange)},
      {450, 450, "DFMTIM", kByte}, {450, 450, "DFMACT0", kByte}, {450, 450, "DFMACT1", kByte},
      {450, 450, "DFMINA0", kByte}, {450, 450, "DFMINA1", kByte}, {450, 450, "DFM0", kByte},
      {450, 450, "DFM1", kByte},
      {451, 451, "DFMST", kByte},
      {460, 460, "CCUNTS#1", kByte}, {460, 460, "CCUNTS#2", kByte},
      {510, 510, "PRORTY##", kByte},
      {520, 520, "HURCAL#0", kStage},
      {520, 520, "HURCAL#4", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HURCAL#5", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HURCAL#6", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCDELMAX", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCDELMIN", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCHLDMAX", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCHLDMIN", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCPRVMAX", Number(CDHurryCall::kTimeRange)},
      {520, 520, "HCPRVMIN", Number(CDHurryCall::kTimeRange)},
      {550, 550, "IGEXUT##", kByte},
      {560, 560, "REXINT#", kByte}, {560, 560, "REXDEC#", kByte}, {560, 560, "ALRMAX#", kByte},
      {561, 561, "SCIGMK##", kByte},
      {570, 585, "DAY", Number(CDMtc::kDayTypeRange)}, {570, 585, "FNUM", kByte},
      {570, 585, "PLAN", kByte},
      {600, 600, "TTSDEF#0", kByte},
      {710, 710, "UTCDAT10", kByte}, {710, 710, "UTCDAT15", kByte}, {710, 710, "OTUADD", kByte},
      {760, 760, "DBIT", kMarkedPhase},
      {770, 770, "DEXT", kPhase},
      {790, 790, "DDFOF", kPhase},
      {795, 795, "RTCDAY", Number(CDUTCGeneral::kSyncDayRange)},
      {795, 795, "RTCONDAY", Number(CDUTCGeneral::kSyncDayRange)},
      {810, 810, "EVDATA#1", kPhase},
      {810, 810, "EVDATA#2", Number(CDPriorityEmergency::kDFMTimeRange)},
      {810, 810, "EVDATA#3", Number(CDPriorityEmergency::kGapTimeRange)},
      {815, 815, "FPD1##", kByte}, {815, 815, "PDLM0", kByte},
      {860, 930, "DEC", kByte}, {860, 930, "INT", kByte}, {860, 930, "MAX", kByte},
      {860, 930, "INH", kByte}, {860, 930, "CMP", kByte},
      {940, 960, "SPDASS#1", kPhase}, {940, 960, "SPDASS#3", kPhase}, {940, 960, "SPDASS#4", kPhase},
      {940, 960, "SPDASS#5", kPhase}, {940, 960, "EXTIGR#0", kByte},
      {980, 980, "FLSHON", kByte}, {980, 980, "FLSHOFF", kByte},
  };
  // clang-format on
  return table;
}

const CPimImport::ValueField* CPimImport::FindValueField(int screen, const QString& keyword) {
  // The rows of each screen, in table order, built once: a record is
  // matched against its own screen's few rows only.
  static const std::vector<std::vector<const ValueField*>> rows = [] {
    std::vector<std::vector<const ValueField*>> index(kHighestScreen + 1);
    for (const ValueField& field : ValueFields())
      for (int number = std::max(field.firstScreen, 0); number <= std::min(field.lastScreen, kHighestScreen);
           ++number)
        index[static_cast<std::size_t>(number)].push_back(&field);
    return index;
  }();
  if (screen < 0 || screen > kHighestScreen) return nullptr;
  for (const ValueField* field : rows[static_cast<std::size_t>(screen)])
    if (ImportRanges::KeywordMatches(keyword, field->keyword)) return field;
  return nullptr;
}

ImportRanges::Junction CPimImport::JunctionBeingBuilt() const {
  const auto count = [](const auto* list) { return list ? static_cast<int>(list->size()) : 0; };
  return {count(m_pPhases), count(m_pStages), count(m_pStreams)};
}

bool CPimImport::CheckValue(const QString& keyword, const QString& value,
                            const ImportRanges::FieldCheck& field) {
  const std::optional<QString> range = ImportRanges::OutsideRange(field, value, JunctionBeingBuilt());
  if (!range) return true;
  ReportOutOfRange(keyword, value, *range);
  return false;
}

void CPimImport::ReportOutOfRange(const QString& keyword, const QString& value, const QString& range) {
  AddErrorWith(kImportValueOutOfRange, {m_strScreenText, keyword, value, range});
}

bool CPimImport::ValueInRange(int screen, const QString& keyword, const QString& value) {
  if (!FindScreen(screen)) return true;
  const ValueField* field = FindValueField(screen, keyword);
  return !field || CheckValue(keyword, value, field->check);
}
