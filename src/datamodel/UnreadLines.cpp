#include "datamodel/UnreadLines.h"

#include <QHash>
#include <algorithm>

#include "datamodel/ConfigGeneral.h"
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

constexpr int kPhaseOwner = 93210;      // "phase %s"
constexpr int kStageOwner = 93211;      // "stage %s"
constexpr int kStreamOwner = 93212;     // "stream %s"
constexpr int kItemOwner = 93213;       // "item %s of the section"
constexpr int kMessageHead = 93200;     // the load's message, before the lines
constexpr int kMoreLines = 93205;       // "... and %s more lines ..."
constexpr int kOutsideText = 93272;     // "outside the sections, after %s"
constexpr int kBeforeSections = 93273;  // "outside the sections"
// The heading of each cause in the load's message, in UnreadCause order.
constexpr int kCauseHeadings[] = {93201, 93202, 93203, 93204, 93270, 93271};
// The lines of each cause the load's message names; the rest are counted.
constexpr int kListedPerCause = 10;

// The screen on which the engineer edits a section's fields, by the string
// of its title; a section no screen shows has none.
struct SectionScreen {
  const char* header;
  int titleId;
};
constexpr SectionScreen kSectionScreens[] = {
    {"[NameReason]", 40260},
    {"[Phase]", 40372},
    {"[Stage]", 40385},
    {"[Stream]", 40386},
    {"[ProAltIgnore]", 40401},
    {"[PriorityTimeSets]", 40424},
    {"[LampSequence]", 40371},
    {"[DFMGroup]", 40484},
    {"[SerialMova]", 40655},
    {"[LRTTimeSet]", 42399},
    {"[LRTStepData]", 42399},
    {"[ConfigGeneral]", 40260},
    {"[Site Data]:", 40261},
    {"[DMtc]", 40298},
    {"[DConditioning]", 40257},
    {"[DSpecialInstructions]", 40258},
    {"[ClfPlans]", 40306},
    {"[ClfInfluenceSets]", 40306},
    {"[Lmu]", 40266},
    {"[Rlm]", 40266},
    {"[InterGreenRanges]", 40393},
    {"[InterGreens]", 40394},
    {"[OppConPhases]", 40376},
    {"[LinkedFixedTime]", 40395},
    {"[RLF1PhaseDelays]", 40406},
    {"[RLF2PhaseInhibits]", 40407},
    {"[TimeSwitchParams]", 40421},
    {"[PhaseDelays]", 40391},
    {"[UTC/CLF DemandsToConsider]", 40383},
    {"[SdeSaAffectedPhaseDelays]", 40428},
    {"[ManualStepOn]", 40429},
    {"[ExtAllRedIndependIntrgrns]", 40426},
    {"[PriorityAllowedEnforcedDems]", 40427},
    {"[ExtAllRedStgToStgMoves]", 40425},
    {"[UTCSignals]", 40384},
    {"[UTCGeneral]", 40378},
    {"[PriorityEmergency]", 40400},
    {"[FixedTime]", 40262},
    {"[ExtendAllRed]", 40397},
    {"[SdeSa]", 40410},
    {"[I/O]", 40024},
    {"[ManualMode]", 40025},
    {"[HurryCall]", 40430},
    {"[ConditioningTimers]", 40477},
    {"[FaultFlagCombinations]", 40479},
    {"[GroupDFM]", 40484},
    {"[PhaseCommonItems]", 40375},
    {"[CallCancel]", 40296},
    {"[SpecialDays]", 40636},
    {"[SpecialWeeks]", 40642},
    {"[MOVAData]", 42301},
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
    {"[Phase]", "AssociatedPhase:", 40372},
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
    {"[Stream]", "All Red Stage:", 40429},
    {"[Stream]", "PV IO Names:", 40622},
    {"[Stream]", "PV IO Window Times:", 40622},
    {"[Stream]", "PV1 IO Names:", 40622},
    {"[Stream]", "PV1 Link Times:", 40622},
    {"[Stream]", "Pedestrian All Red Stream Times:", 40587},
    {"[Stream]", "Pedestrian Intergreen Stream Times:", 40587},
    {"[Stream]", "Pelican Mode:", 40587},
    {"[Stream]", "Use Defaults:", 42389},
    {"[Site Data]:", "No Switched Signs:", 40275},
    {"[Site Data]:", "Parallel Stages Req'd:", 40275},
    {"[Site Data]:", "Aud Channel 1:", 40597},
    {"[Site Data]:", "Aud Channel 2:", 40597},
    {"[Site Data]:", "Kerbside Mat Test Output Signal:", 40622},
    {"[PhaseCommonItems]", "StartingIG:", 40261},
    {"[PhaseCommonItems]", "MaxCDY0:", 40597},
    {"[PhaseCommonItems]", "MinCDY0:", 40597},
    {"[PhaseCommonItems]", "MaxCMX:", 40597},
    {"[PhaseCommonItems]", "MinCMX:", 40597},
    {"[PhaseCommonItems]", "MaxCRD:", 40597},
    {"[PhaseCommonItems]", "MinCRD:", 40597},
    {"[PhaseCommonItems]", "MaxPDD:", 40597},
    {"[PhaseCommonItems]", "MinPDD:", 40597},
    {"[PhaseCommonItems]", "MaxPDXDec:", 40597},
    {"[PhaseCommonItems]", "MinPDXDec:", 40597},
    {"[PhaseCommonItems]", "MaxPDXInt:", 40597},
    {"[PhaseCommonItems]", "MinPDXInt:", 40597},
    {"[PhaseCommonItems]", "MaxPelAR:", 40587},
    {"[PhaseCommonItems]", "MinPelAR:", 40587},
    {"[PhaseCommonItems]", "MaxPelIT:", 40587},
    {"[PhaseCommonItems]", "MinPelIT:", 40587},
    {"[Lmu]", "Load Types:", 42495},
    {"[Lmu]", "CLSWaits:", 42495},
    {"[PriorityEmergency]", "1st Pri Delay Unit:", 40402},
    {"[PriorityEmergency]", "2nd Pri Delay Unit:", 40402},
    {"[PriorityEmergency]", "1stPriDelayMin:", 40402},
    {"[PriorityEmergency]", "1stPriDelayMax:", 40402},
    {"[PriorityEmergency]", "2ndPriDelayMin:", 40402},
    {"[PriorityEmergency]", "2ndPriDelayMax:", 40402},
    {"[PriorityEmergency]", "Priority Units Inhibited", 40402},
    {"[PriorityEmergency]", "Associated Priority Unit", 40402},
    {"[ManualMode]", "Phase Appearance:", 40027},
    {"[LRTData]", "ROW", 42404},
    {"[DMtc]", "DayType:", 40299},
    {"[ClfPlans]", "Base Time:", 40307},
    {"[ClfPlans]", "Base Date:", 40307},
    {"[UTCSignals]", "Control:", 40379},
    {"[UTCGeneral]", "Control:", 40379},
    {"[UTCGeneral]", "Reply:", 40379},
    {"[Site Data]:", "Auto GA Appearance:", 40372},
    {"[Lmu]", "Type:", 40267},
    {"[UTCSignals]", "Reply:", 40379},
    {"[I/O]", "Aspect", 40023},
};

// The aspect drives are edited on a screen of their own on the ELV models.
constexpr int kAspectDrivesScreen = 40023;
constexpr int kElvAspectDrivesScreen = 41942;
// The sensors' types likewise: the external sensors of the ELV models.
constexpr int kSensorsScreen = 40267;
constexpr int kElvExternalSensorsScreen = 40665;

int ScreenOf(const QString& header, const QString& key) {
  int titleId = 0;
  for (const FieldScreen& field : kFieldScreens)
    if (header == QLatin1String(field.header) && key.startsWith(QLatin1String(field.key))) {
      titleId = field.titleId;
      break;
    }
  if (titleId == 0)
    for (const SectionScreen& section : kSectionScreens)
      if (header == QLatin1String(section.header)) titleId = section.titleId;
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  if (titleId == kAspectDrivesScreen && general && general->IsAnyElv()) titleId = kElvAspectDrivesScreen;
  if (titleId == kSensorsScreen && general && general->IsAnyElv()) titleId = kElvExternalSensorsScreen;
  return titleId;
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
  if (header == QLatin1String("[Phase]"))
    return FormatText(LoadText(kPhaseOwner), {CDPhases::PhaseName(place)});
  if (header == QLatin1String("[Stage]")) return FormatText(LoadText(kStageOwner), {place});
  if (header == QLatin1String("[Stream]")) return FormatText(LoadText(kStreamOwner), {place});
  return FormatText(LoadText(kItemOwner), {place + 1});
}

// The matrices whose rows are phases, and those whose rows are stages; the
// rows of other matrices are named by their number.
constexpr const char* kPhaseRowSections[] = {"[InterGreens]",
                                             "[InterGreenRanges]",
                                             "[OppConPhases]",
                                             "[RLF1PhaseDelays]",
                                             "[RLF2PhaseInhibits]",
                                             "[SdeSaAffectedPhaseDelays]",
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
  QString quoted =
      text.size() > kQuotedCharacters ? text.left(kQuotedCharacters) + QStringLiteral("...") : text;
  for (QChar& c : quoted)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
  return quoted;
}

}  // namespace

int ScreenTitleOfLine(const QString& header, const QString& key) { return ScreenOf(header, key); }

// ---- the engineer's words

QString UnreadLine::Description() const {
  QStringList parts;
  // A line outside the sections has no section: where it stands says it.
  if (!section.isEmpty())
    parts.append(screen.isEmpty() ? FormatText(LoadText(kSectionText), {section})
                                  : FormatText(LoadText(kScreenText), {screen}));
  if (!owner.isEmpty()) parts.append(owner);
  QString what = field;
  if (!entries.isEmpty()) {
    QStringList places;
    for (int place : entries) places.append(QString::number(place));
    const QString entryText = FormatText(LoadText(entries.size() == 1 ? kEntryText : kEntriesText),
                                         {places.join(QStringLiteral(", "))});
    what = what.isEmpty() ? entryText : what + u' ' + entryText;
  }
  if (!what.isEmpty()) parts.append(what);
  // A line no field takes is quoted once, as the file holds it.
  if (found.isEmpty())
    return FormatText(LoadText(kWholeLineText),
                      {parts.join(QStringLiteral(", ")), QString::number(lineNumber), QuotedText(line)});
  const QString foundText = QuotedText(found.join(QStringLiteral("\", \"")));
  return FormatText(LoadText(kDescriptionText), {parts.join(QStringLiteral(", ")), foundText,
                                                 QString::number(lineNumber), QuotedText(line)});
}

// ---- the record

void UnreadLineLog::Clear() {
  for (std::vector<Noted>& noted : m_noted) noted.clear();
  for (qint64& count : m_counts) count = 0;
  m_gathered = true;
  m_lines.clear();
  m_objects.clear();
  m_sequence = 0;
  m_expected.clear();
  m_keys.clear();
  m_header.clear();
  m_object = nullptr;
  m_lineNumber = 0;
  m_lastNoted = -1;
  m_passedOver = -1;
  m_lastNotedLine.clear();
  m_lastNotedHeader.clear();
}

void UnreadLineLog::BeginSection(const QString& header, CDConfigItem* object) {
  m_header = header;
  m_object = object;
}

void UnreadLineLog::EndSection() {
  m_header.clear();
  m_object = nullptr;
}

std::size_t UnreadLineLog::Count() const {
  qint64 total = 0;
  for (qint64 count : m_counts) total += count;
  return std::size_t(total);
}

void UnreadLineLog::Add(UnreadCause cause, UnreadLine&& line, CDConfigItem* object) {
  std::vector<Noted>& noted = m_noted[int(cause)];
  ++m_counts[int(cause)];
  noted.push_back({std::move(line), object, ++m_sequence});
  if (noted.size() >= 2 * kKeptPerCause) Prune(noted);
  m_gathered = false;
}

void UnreadLineLog::Prune(std::vector<Noted>& noted) {
  if (noted.size() <= kKeptPerCause) return;
  // The lines of a section are noted in file order, the sections in the
  // order they are read: the first in the file are found by line number.
  std::nth_element(noted.begin(), noted.begin() + kKeptPerCause, noted.end(),
                   [](const Noted& a, const Noted& b) {
                     return a.line.lineNumber != b.line.lineNumber ? a.line.lineNumber < b.line.lineNumber
                                                                   : a.sequence < b.sequence;
                   });
  noted.erase(noted.begin() + kKeptPerCause, noted.end());
}

void UnreadLineLog::Gather() const {
  if (m_gathered) return;
  // A record read back for naming is put in file order once; lines noted
  // after that join it in their place.
  std::vector<Noted> all;
  for (std::size_t i = 0; i < m_lines.size(); ++i)
    all.push_back({std::move(m_lines[i]), m_objects[i], qint64(i)});
  for (std::vector<Noted>& noted : m_noted) {
    Prune(noted);
    for (Noted& each : noted) all.push_back(std::move(each));
    noted.clear();
  }
  std::sort(all.begin(), all.end(), [](const Noted& a, const Noted& b) {
    return a.line.lineNumber != b.line.lineNumber ? a.line.lineNumber < b.line.lineNumber
                                                  : a.sequence < b.sequence;
  });
  m_lines.clear();
  m_objects.clear();
  m_lines.reserve(all.size());
  m_objects.reserve(all.size());
  for (Noted& each : all) {
    m_lines.push_back(std::move(each.line));
    m_objects.push_back(each.object);
  }
  m_gathered = true;
}

const std::vector<UnreadLine>& UnreadLineLog::Lines() const {
  Gather();
  return m_lines;
}

CDConfigItem* UnreadLineLog::ObjectOf(std::size_t index) const {
  Gather();
  return m_objects[index];
}

std::vector<UnreadLine>& UnreadLineLog::MutableLines() {
  Gather();
  return m_lines;
}

void UnreadLineLog::ForgetObjects() {
  Gather();
  m_objects.assign(m_objects.size(), nullptr);
}

void UnreadLineLog::Note(UnreadCause cause, const QString& line, const QString& key, const QStringList& found,
                         const QList<int>& entries) {
  // The file's line numbers tell one line from the next; a record without
  // them (a section read on its own) tells them by their text.
  const bool same = m_lineNumber > 0 ? m_lastNoted == m_lineNumber
                                     : !IsEmpty() && m_lastNotedLine == line && m_lastNotedHeader == m_header;
  if (same && !IsEmpty()) return;
  m_lastNoted = m_lineNumber;
  m_lastNotedLine = line;
  m_lastNotedHeader = m_header;
  Add(cause, MakeLine(cause, m_lineNumber, line, key, found, entries), m_object);
}

void UnreadLineLog::NoteEarlier(UnreadCause cause, qint64 lineNumber, const QString& line, const QString& key,
                                const QStringList& found) {
  Add(cause, MakeLine(cause, lineNumber, line, key, found, {}), m_object);
}

UnreadLine UnreadLineLog::MakeLine(UnreadCause cause, qint64 lineNumber, const QString& line,
                                   const QString& key, const QStringList& found, const QList<int>& entries) {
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
  unread.lineNumber = lineNumber;
  return unread;
}

void UnreadLineLog::NoteOutside(qint64 lineNumber, const QString& line, const QString& after) {
  UnreadLine unread;
  unread.cause = UnreadCause::UnknownLine;
  unread.line = line;
  unread.lineNumber = lineNumber;
  unread.owner = after.isEmpty() ? LoadText(kBeforeSections) : FormatText(LoadText(kOutsideText), {after});
  Add(UnreadCause::UnknownLine, std::move(unread), nullptr);
}

void UnreadLineLog::ExpectEntries(const void* array, std::function<std::size_t()> size, qsizetype given,
                                  const QString& line, const QString& key) {
  Expected expected;
  expected.size = std::move(size);
  expected.given = given;
  expected.line.cause = UnreadCause::Short;
  expected.line.section = m_header;
  expected.line.line = line;
  auto known = m_keys.constFind(key);
  if (known == m_keys.constEnd()) known = m_keys.insert(key, key);
  expected.line.key = *known;
  expected.line.lineNumber = m_lineNumber;
  expected.object = m_object;
  m_expected.insert(array, std::move(expected));
}

void UnreadLineLog::CheckExpectedEntries() {
  for (auto it = m_expected.begin(); it != m_expected.end(); ++it)
    if (qsizetype(it->size()) > it->given) Add(UnreadCause::Short, std::move(it->line), it->object);
  m_expected.clear();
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
    int place = -1;
  };
  QHash<QString, Names> named;
  QHash<const CDConfigItem*, int> places;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    UnreadLine& line = lines[i];
    const CDConfigItem* object = log.ObjectOf(i);
    // A line outside the sections was named where it was met.
    if (line.section.isEmpty()) continue;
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
        names.place = *place;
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
    line.place = found->place;
  }
  log.ForgetObjects();
}

QString UnreadLinesMessage(const UnreadLineLog& log) {
  if (log.IsEmpty()) return {};
  constexpr int kCauses = int(std::size(kCauseHeadings));
  static_assert(kCauses == UnreadLineLog::kCauses);
  QStringList listed[kCauses];
  qint64 firstMore[kCauses] = {};
  for (const UnreadLine& line : log.Lines()) {
    const int cause = int(line.cause);
    if (listed[cause].size() < kListedPerCause)
      listed[cause].append(line.Description());
    else if (firstMore[cause] == 0)
      firstMore[cause] = line.lineNumber;
  }
  QString text = LoadText(kMessageHead);
  for (int cause = 0; cause < kCauses; ++cause) {
    if (listed[cause].isEmpty()) continue;
    text += QStringLiteral("\n\n") + LoadText(kCauseHeadings[cause]);
    for (const QString& description : listed[cause]) text += QStringLiteral("\n") + description;
    // The record counts every line, however many it keeps whole.
    const qint64 more = qint64(log.Count(UnreadCause(cause))) - listed[cause].size();
    if (more > 0)
      text += QStringLiteral("\n") +
              FormatText(LoadText(kMoreLines), {QString::number(more), QString::number(firstMore[cause])});
  }
  return text;
}
