#include <array>

#include "import/PimImport.h"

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

// The values a byte field of the configuration can hold.
constexpr int kByteLow = 0;
constexpr int kByteHigh = 255;
// A value of -1 that a screen gives the meaning "none" is read as 255.
constexpr bool kNoneAllowed = true;

// The records whose values are numbers stored in byte fields, by screens and
// keyword (a record's keyword contains it; an empty keyword: every record of
// the screens). Names, letters and flags are not numbers and are not listed.
// A number outside its row's range is no value of the field.
struct ValueRangeRow {
  int firstScreen;
  int lastScreen;
  const char* keyword;
  int low = kByteLow;
  int high = kByteHigh;
  bool none = false;
};

// clang-format off
constexpr ValueRangeRow kValueRanges[] = {
    {0, kHighestScreen, "DUMMYHDR"},
    {80, 80, "PHASIN"},
    {110, 110, "BMETIM"}, {110, 110, "AMBINT"}, {110, 110, "AMBDEC"}, {110, 110, "EXTINT"},
    {110, 110, "EXTDEC"}, {110, 110, "MXMG"}, {110, 110, "MNMG"},
    {120, 120, "MAX"},
    {130, 130, "SWST"},
    {140, 140, "IGR"},
    {145, 145, "MINGR"},
    {150, 150, "IGRLIM"}, {150, 150, "STRTIG"},
    {160, 175, "APHDE"},
    {200, 200, "WINDOW"},
    {201, 201, ""},
    {205, 205, ""},
    {230, 230, "FTORD"}, {230, 230, "FTDUR"}, {230, 230, "LFTOR"},
    {266, 266, "STEP"}, {266, 266, "STDUR"},
    {270, 270, "REVERT"},
    // The alternative move set and the alternative moves: 255 (-1) no entry.
    {345, 345, "ALTSET", kByteLow, kByteHigh, kNoneAllowed},
    {350, 380, "ALTM", kByteLow, kByteHigh, kNoneAllowed},
    {390, 440, "DFG"}, {390, 440, "BUS"},
    {450, 450, ""},
    {451, 451, "DFMST"},
    {460, 460, "CCUNTS"},
    {510, 510, "PRORTY"},
    {520, 520, "HCDEL"}, {520, 520, "HCHLD"}, {520, 520, "HCPRV"},
    {550, 550, "IGEXUT"},
    {560, 560, ""},
    {561, 561, "SCIGMK"},
    {570, 585, "DAY"}, {570, 585, "FNUM"}, {570, 585, "PLAN"},
    {710, 710, "UTCDAT10"}, {710, 710, "UTCDAT15"}, {710, 710, "OTUADD"},
    {795, 795, "RTCDAY"}, {795, 795, "RTCONDAY"},
    {815, 815, ""},
    {860, 930, ""},
    {960, 960, "EXTIGR"},
    {980, 980, "FLSHON"}, {980, 980, "FLSHOFF"},
};
// clang-format on

// The whole number a value begins with, as ParseByte reads it before
// keeping its low 8 bits, however large: false when it begins with none.
bool LeadingNumber(const QString& value, long long& number) {
  qsizetype i = 0;
  while (i < value.size() && value[i].isSpace()) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) negative = value[i++] == u'-';
  // More digits than this can only be far out of any range.
  constexpr long long kCap = 1LL << 40;
  bool any = false;
  number = 0;
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    any = true;
    if (number < kCap) number = number * 10 + (value[i].unicode() - u'0');
  }
  if (negative) number = -number;
  return any;
}

}  // namespace

bool CPimImport::ValueInRange(int screen, const QString& keyword, const QString& value) {
  if (!IsSet(value) || !FindScreen(screen)) return true;
  long long number = 0;
  if (!LeadingNumber(value, number)) return true;
  for (const ValueRangeRow& row : kValueRanges) {
    if (screen < row.firstScreen || screen > row.lastScreen) continue;
    if (!keyword.contains(QLatin1String(row.keyword))) continue;
    if ((number >= row.low && number <= row.high) || (row.none && number == -1)) return true;
    // Named in the report with the range the field takes.
    QString range = QStringLiteral("%1 to %2").arg(row.low).arg(row.high);
    if (row.none) range += QStringLiteral(" (or -1 for none)");
    m_errors.Add(
        kImportValueOutOfRange,
        StringTable::Instance().Format(kImportValueOutOfRange, {m_strScreenText, keyword, value, range}));
    return false;
  }
  return true;
}
