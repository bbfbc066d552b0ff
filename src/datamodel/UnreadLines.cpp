#include "datamodel/UnreadLines.h"

#include <QHash>

#include "datamodel/ConfigItem.h"
#include "datamodel/Phases.h"
#include "datamodel/SectionRegistry.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kScreenText = 93206;       // "%s screen"
constexpr int kSectionText = 93207;      // "section %s"
constexpr int kEntryText = 93208;        // "entry %s"
constexpr int kEntriesText = 93209;      // "entries %s"
constexpr int kDescriptionText = 93216;  // "%s: \"%s\" (line %s of the file: \"%s\")"
constexpr int kWholeLineText = 93217;    // "%s: line %s of the file: \"%s\""
// What of a line a message quotes: a line of garbage may be very long.
constexpr qsizetype kQuotedCharacters = 80;

constexpr int kPhaseOwner = 93210;   // "phase %s"
constexpr int kStageOwner = 93211;   // "stage %s"
constexpr int kStreamOwner = 93212;  // "stream %s"
constexpr int kItemOwner = 93213;    // "item %s of the section"
constexpr int kMessageHead = 93200;  // the load's message, before the lines
constexpr int kMoreLines = 93205;    // "... and %s more lines ..."
// The heading of each cause in the load's message, in UnreadCause order.
constexpr int kCauseHeadings[] = {93201, 93202, 93203, 93204};
// The lines of each cause the load's message names; the rest are counted.
constexpr int kListedPerCause = 10;

// The screen on which the engineer edits a section's fields, by the string
// of its title; a section no screen shows has none.
struct SectionScreen {
  const char* header;
  int titleId;
};
constexpr SectionScreen kSectionScreens[] = {
    {"[NameReason]", 40260},        {"[Phase]", 40372},
    {"[Stage]", 40385},             {"[Stream]", 40386},
    {"[ProAltIgnore]", 40401},      {"[PriorityTimeSets]", 40424},
    {"[LampSequence]", 40371},      {"[DFMGroup]", 40484},
    {"[SerialMova]", 40655},        {"[LRTTimeSet]", 42399},
    {"[LRTStepData]", 42399},       {"[ConfigGeneral]", 40260},
    {"[Site Data]:", 40261},        {"[DMtc]", 40298},
    {"[DConditioning]", 40257},     {"[DSpecialInstructions]", 40258},
    {"[ClfPlans]", 40306},          {"[ClfInfluenceSets]", 40306},
    {"[Lmu]", 40266},               {"[Rlm]", 42043},
    {"[InterGreenRanges]", 40393},  {"[InterGreens]", 40394},
    {"[OppConPhases]", 40376},      {"[LinkedFixedTime]", 40395},
    {"[RLF1PhaseDelays]", 40406},   {"[RLF2PhaseInhibits]", 40407},
    {"[TimeSwitchParams]", 40421},  {"[PhaseDelays]", 40391},
    {"[UTC/CLF DemandsToConsider]", 40383},
    {"[SdeSaAffectedPhaseDelays]", 40428},
    {"[ManualStepOn]", 40429},      {"[ExtAllRedIndependIntrgrns]", 40426},
    {"[PriorityAllowedEnforcedDems]", 40427},
    {"[ExtAllRedStgToStgMoves]", 40425},
    {"[UTCSignals]", 40380},        {"[UTCGeneral]", 40378},
    {"[PriorityEmergency]", 40400}, {"[FixedTime]", 40262},
    {"[ExtendAllRed]", 40397},      {"[SdeSa]", 40410},
    {"[I/O]", 40024},               {"[ManualMode]", 40025},
    {"[HurryCall]", 40430},         {"[ConditioningTimers]", 40477},
    {"[FaultFlagCombinations]", 40479},
    {"[GroupDFM]", 40484},          {"[PhaseCommonItems]", 40374},
    {"[CallCancel]", 40296},        {"[SpecialDays]", 40636},
    {"[SpecialWeeks]", 40642},      {"[MOVAData]", 42301},
    {"[LRTData]", 42398},
};

// Fields a section keeps for another screen than its own.
struct FieldScreen {
  const char* header;
  const char* key;
  int titleId;
};
constexpr FieldScreen kFieldScreens[] = {
    {"[Phase]", "MinGreen:", 40373},
    {"[Phase]", "BlackoutTime:", 40373},
    {"[Phase]", "ExtTimeInt:", 40373},
    {"[Phase]", "ExtTimeDec:", 40373},
    {"[Phase]", "MaxGreens:", 40373},
    {"[Phase]", "Pre-timed Max:", 40373},
    {"[Phase]", "R/ATime:", 40374},
    {"[Phase]", "LeavingTimes:", 40374},
    {"[Phase]", "LeavingTimesFractions:", 40374},
    {"[Phase]", "MinLimitMinGrn:", 40375},
    {"[Phase]", "MaxLimitMinGrn:", 40375},
    {"[Phase]", "Demand By VA:", 40031},
    {"[Phase]", "Extended By VA:", 40031},
    {"[Phase]", "Demand By UTC:", 40381},
    {"[Phase]", "Extended By UTC:", 40381},
    {"[Phase]", "AssociatedPhase:", 40389},
    {"[Phase]", "RevertiveDemand:", 40389},
    {"[Phase]", "PDD Time:", 40597},
    {"[Phase]", "PDX Time Int:", 40597},
    {"[Phase]", "PDX Time Dec:", 40597},
    {"[Phase]", "CMX Time:", 40597},
    {"[Phase]", "CDY0 Time:", 40597},
    {"[Phase]", "CDY1 Time:", 40597},
    {"[Phase]", "CRD Time:", 40597},
    {"[Phase]", "On Crossing Detection:", 40586},
    {"[Phase]", "Kerbside Detection:", 40586},
    {"[Phase]", "PushbuttonKerbside Associations:", 41945},
    {"[Stage]", "WindowTime:", 40390},
    {"[I/O]", "Aspect", 40023},
};

int ScreenOf(const QString& header, const QString& key) {
  for (const FieldScreen& field : kFieldScreens)
    if (header == QLatin1String(field.header) && key.startsWith(QLatin1String(field.key))) return field.titleId;
  for (const SectionScreen& section : kSectionScreens)
    if (header == QLatin1String(section.header)) return section.titleId;
  return 0;
}

// The place of an object among the objects of its collection section, or -1.
int PlaceInCollection(const SectionRow& row, const CDConfigItem* object) {
  if (row.kind != SectionKind::Collection || !row.binding.visit || !object) return -1;
  int place = -1;
  int index = 0;
  row.binding.visit([&](CDConfigItem& each) {
    if (&each == object) {
      place = index;
      return 1;
    }
    ++index;
    return 0;
  });
  return place;
}

QString OwnerOf(const QString& header, int place) {
  if (place < 0) return {};
  if (header == QLatin1String("[Phase]")) return FormatText(LoadText(kPhaseOwner), {CDPhases::PhaseName(place)});
  if (header == QLatin1String("[Stage]")) return FormatText(LoadText(kStageOwner), {place});
  if (header == QLatin1String("[Stream]")) return FormatText(LoadText(kStreamOwner), {place});
  return FormatText(LoadText(kItemOwner), {place + 1});
}

// The matrices whose rows are phases, and those whose rows are stages; the
// rows of other matrices are named by their number.
constexpr const char* kPhaseRowSections[] = {"[InterGreens]",      "[InterGreenRanges]",
                                             "[OppConPhases]",     "[RLF1PhaseDelays]",
                                             "[RLF2PhaseInhibits]", "[SdeSaAffectedPhaseDelays]",
                                             "[ExtAllRedIndependIntrgrns]"};
constexpr const char* kStageRowSections[] = {"[ExtAllRedStgToStgMoves]", "[ProAltIgnore]"};

// The phase or stage whose row a matrix row line ("ROW2:") holds; empty for another line.
QString RowOwnerOf(const QString& header, const QString& key) {
  if (!key.startsWith(QLatin1String("ROW"), Qt::CaseInsensitive) || !key.endsWith(u':')) return {};
  bool number = false;
  const int row = key.mid(3, key.size() - 4).toInt(&number);
  if (!number || row < 0) return {};
  for (const char* each : kPhaseRowSections)
    if (header == QLatin1String(each)) return FormatText(LoadText(kPhaseOwner), {CDPhases::PhaseName(row)});
  for (const char* each : kStageRowSections)
    if (header == QLatin1String(each)) return FormatText(LoadText(kStageOwner), {row});
  return {};
}

// A field as the engineer reads it: its key without the colon.
QString FieldOf(const QString& key) {
  QString field = key.trimmed();
  if (field.endsWith(u':')) field.chop(1);
  return field.trimmed();
}

UnreadLineLog*& ActiveLog() {
  static UnreadLineLog* log = nullptr;
  return log;
}

// A text as a message quotes it: its first characters, control characters as blanks.
QString QuotedText(const QString& text) {
  QString quoted = text.size() > kQuotedCharacters ? text.left(kQuotedCharacters) + QStringLiteral("...") : text;
  for (QChar& c : quoted)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
  return quoted;
}

}  // namespace

// ---- the engineer's words

QString UnreadLine::Description() const {
  QStringList parts;
  parts.append(screen.isEmpty() ? FormatText(LoadText(kSectionText), {section})
                                : FormatText(LoadText(kScreenText), {screen}));
  if (!owner.isEmpty()) parts.append(owner);
  QString what = field;
  if (!entries.isEmpty()) {
    QStringList places;
    for (int place : entries) places.append(QString::number(place));
    const QString entryText =
        FormatText(LoadText(entries.size() == 1 ? kEntryText : kEntriesText), {places.join(QStringLiteral(", "))});
    what = what.isEmpty() ? entryText : what + u' ' + entryText;
  }
  if (!what.isEmpty()) parts.append(what);
  // A line no field takes is quoted once, as the file holds it.
  if (found.isEmpty())
    return FormatText(LoadText(kWholeLineText),
                      {parts.join(QStringLiteral(", ")), QString::number(lineNumber), QuotedText(line)});
  const QString foundText = QuotedText(found.join(QStringLiteral("\", \"")));
  return FormatText(LoadText(kDescriptionText),
                    {parts.join(QStringLiteral(", ")), foundText, QString::number(lineNumber), QuotedText(line)});
}

// ---- the record

void UnreadLineLog::Clear() {
  m_lines.clear();
  m_keys.clear();
  m_objects.clear();
  m_header.clear();
  m_object = nullptr;
  m_lineNumber = 0;
  m_lastNoted = -1;
}

void UnreadLineLog::BeginSection(const QString& header, CDConfigItem* object) {
  m_header = header;
  m_object = object;
}

void UnreadLineLog::EndSection() {
  m_header.clear();
  m_object = nullptr;
}

void UnreadLineLog::Note(UnreadCause cause, const QString& line, const QString& key, const QStringList& found,
                         const QList<int>& entries) {
  // The file's line numbers tell one line from the next; a record without
  // them (a section read on its own) tells them by their text.
  const bool same = m_lineNumber > 0 ? m_lastNoted == m_lineNumber
                                     : !m_lines.empty() && m_lines.back().line == line &&
                                           m_lines.back().section == m_header;
  if (same && !m_lines.empty()) return;
  m_lastNoted = m_lineNumber;
  UnreadLine unread;
  unread.cause = cause;
  unread.section = m_header;
  unread.line = line;
  // Keys repeat: the record keeps one copy of each.
  auto known = m_keys.constFind(key);
  if (known == m_keys.constEnd()) known = m_keys.insert(key, key);
  unread.key = *known;
  unread.found = found;
  unread.entries = entries;
  unread.lineNumber = m_lineNumber;
  m_lines.push_back(std::move(unread));
  m_objects.push_back(m_object);
}

UnreadLineLog* UnreadLineLog::Active() { return ActiveLog(); }

UnreadLineLog::Scope::Scope(UnreadLineLog& log) : m_outer(ActiveLog()) { ActiveLog() = &log; }

UnreadLineLog::Scope::~Scope() { ActiveLog() = m_outer; }

// ---- naming and telling

void NameUnreadLines(UnreadLineLog& log) {
  std::vector<UnreadLine>& lines = log.MutableLines();
  // The lines of one field of one object share their names, however many.
  struct Names {
    QString screen;
    QString owner;
    QString field;
  };
  QHash<QString, Names> named;
  QHash<const CDConfigItem*, int> places;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    UnreadLine& line = lines[i];
    const CDConfigItem* object = log.ObjectOf(i);
    const QString key = line.key.isEmpty() ? CDConfigItem::KeyOf(line.line) : line.key;
    const QString cacheKey =
        QString::number(quintptr(object), 16) + u'\n' + line.section + u'\n' + line.key + u'\n' + key;
    auto found = named.constFind(cacheKey);
    if (found == named.constEnd()) {
      Names names;
      const int titleId = ScreenOf(line.section, key);
      if (titleId != 0) names.screen = LoadText(titleId);
      if (const SectionRow* row = SectionRegistry::Find(line.section)) {
        auto place = places.constFind(object);
        if (place == places.constEnd()) place = places.insert(object, PlaceInCollection(*row, object));
        names.owner = OwnerOf(line.section, *place);
      }
      const QString rowOwner = RowOwnerOf(line.section, line.key);
      if (!rowOwner.isEmpty())
        names.owner = names.owner.isEmpty() ? rowOwner : names.owner + QStringLiteral(", ") + rowOwner;
      names.field = FieldOf(line.key);
      found = named.insert(cacheKey, names);
    }
    line.screen = found->screen;
    line.owner = found->owner;
    line.field = found->field;
  }
  log.ForgetObjects();
}

QString UnreadLinesMessage(const UnreadLineLog& log) {
  if (log.IsEmpty()) return {};
  constexpr int kCauses = int(std::size(kCauseHeadings));
  QStringList listed[kCauses];
  qint64 more[kCauses] = {};
  qint64 firstMore[kCauses] = {};
  for (const UnreadLine& line : log.Lines()) {
    const int cause = int(line.cause);
    if (listed[cause].size() < kListedPerCause) {
      listed[cause].append(line.Description());
    } else if (more[cause]++ == 0) {
      firstMore[cause] = line.lineNumber;
    }
  }
  QString text = LoadText(kMessageHead);
  for (int cause = 0; cause < kCauses; ++cause) {
    if (listed[cause].isEmpty()) continue;
    text += QStringLiteral("\n\n") + LoadText(kCauseHeadings[cause]);
    for (const QString& description : listed[cause]) text += QStringLiteral("\n") + description;
    if (more[cause] != 0)
      text += QStringLiteral("\n") +
              FormatText(LoadText(kMoreLines), {QString::number(more[cause]), QString::number(firstMore[cause])});
  }
  return text;
}
