/*
 * Holds the issue records of a configuration and works out from them the current issue number and
 * the latest issue date. Records come in through Load, one section each, or through AddIssue, and
 * both rely on New to supply the record to fill when going through the collection. Issue numbers
 * are either plain ("7") or dotted ("3.1.4"), and the statics that track them are shared by all
 * records, so DeleteAll has to run between configurations.
 */
#include "datamodel/NameReason.h"

#include <stdexcept>

#include "datamodel/ConfigGeneral.h"
#include "foundation/UiServices.h"

namespace {
// Day zero of the date type the records were first written with: no date set.
QDateTime DayZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
}  // namespace

// Owned here, but its elements are borrowed from the collection; null means not built yet.
std::vector<CDNameReason*>* CDNameReason::s_newestFirst = nullptr;
std::uint16_t CDNameReason::s_currentMajor = 0;
std::uint16_t CDNameReason::s_currentMinor = 0;
std::uint16_t CDNameReason::s_currentPoint = 0;
// These record which style of numbering the load has met, as UpdateCurrentIssue lets dotted issues
// override plain ones.
bool CDNameReason::s_plainIssueSeen = false;
bool CDNameReason::s_dottedIssueSeen = false;
QDateTime CDNameReason::s_latestIssueDate = DayZero();
QDateTime CDNameReason::s_pendingStampDate = DayZero();

namespace {

const QString kSectionHeader = QStringLiteral("[NameReason]");
const QString kIssueKey = QStringLiteral("Issue:");
const QString kNameKey = QStringLiteral("Name:");
const QString kReasonKey = QStringLiteral("Reason:");
const QString kDateKey = QStringLiteral("Date:");
const QString kDateWord = QStringLiteral("at ");

constexpr std::size_t kMaxRecords = 10;
// Start of the search for the lowest issue; no issue value reaches it.
constexpr long long kNoLowestIssue = 16777215;

bool IsBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads one decimal integer as "%d" does, from pos on; pos moves past it.
// Values beyond 32 bits are not read.
bool ScanInt(const QString& text, qsizetype& pos, int& value) {
  std::int64_t read = 0;
  if (!CDConfigItem::ScanInteger(text, pos, read)) return false;
  // Steps over the blanks, sign and digits of the number just read, leaving pos on the character
  // after it, where ScanDotted looks for the dot.
  qsizetype i = pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  pos = i;
  value = static_cast<int>(read);
  return true;
}

// Reads "%d.%d.%d" into the parts; a part not read keeps its value.
// Returns the number of parts read.
int ScanDotted(const QString& text, int parts[3]) {
  // "3.12.4" gives 3 and "3.12" gives 2; "3." gives 1, the dot being passed before the missing
  // number stops the scan.
  qsizetype pos = 0;
  int count = 0;
  while (count < 3) {
    if (count > 0) {
      if (pos >= text.size() || text[pos] != u'.') break;
      ++pos;
    }
    if (!ScanInt(text, pos, parts[count])) break;
    ++count;
  }
  return count;
}

// Orders the records by issue: major × 1000 + minor + point for a dotted
// issue, the single number otherwise. The parts persist from one record to
// the next, so a text without a number gives the previous record's value.
class IssueValueReader {
 public:
  long long ValueOf(const QString& issue) {
    if (issue.contains(u'.')) {
      // "2.3.4" gives 2007. If "3." follows it, only the first part is replaced and the value is
      // 3007.
      if (ScanDotted(issue, parts_) > 0) value_ = parts_[0] * 1000LL + parts_[1] + parts_[2];
    } else {
      qsizetype pos = 0;
      int single = 0;
      if (ScanInt(issue, pos, single)) value_ = single;
    }
    return value_;
  }

 private:
  int parts_[3] = {0, 0, 0};
  long long value_ = 0;
};

QString WithoutLineBreaks(QString text) {
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

}  // namespace

// Splits at the first blank into date and time, so "05/03/24 14:07" is 5 March 2024 at 14:07:00.
// Text without exactly two slashes, an empty one included, gives an invalid date.
QDateTime CDNameReason::ParseIssueDate(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype gap = trimmed.indexOf(u' ');
  const QString datePart = gap < 0 ? trimmed : trimmed.left(gap);
  const QString timePart = gap < 0 ? QString() : trimmed.mid(gap + 1).trimmed();
  const QStringList dmy = datePart.split(u'/');
  if (dmy.size() != 3) return {};
  bool okDay = false, okMonth = false, okYear = false;
  const int day = dmy[0].toInt(&okDay);
  const int month = dmy[1].toInt(&okMonth);
  int year = dmy[2].toInt(&okYear);
  if (!okDay || !okMonth || !okYear || dmy[2].size() > 4) return {};
  // 68 becomes 2068 and 69 becomes 1969; a year written with three or four digits is taken as it
  // stands.
  if (dmy[2].size() <= 2) year += year < 69 ? 2000 : 1900;
  const QDate date(year, month, day);
  if (!date.isValid()) return {};
  QTime time(0, 0);
  if (!timePart.isEmpty()) {
    time = QTime::fromString(timePart, QStringLiteral("H:m:s"));
    if (!time.isValid()) time = QTime::fromString(timePart, QStringLiteral("H:m"));
    if (!time.isValid()) return {};
  }
  return QDateTime(date, time);
}

// Releasing records is what clears the two style flags; DeleteAll resets the counters and dates
// but leaves the flags to this destructor.
CDNameReason::~CDNameReason() {
  s_plainIssueSeen = false;
  s_dottedIssueSeen = false;
}

QString CDNameReason::GetSectionHeader() { return kSectionHeader; }

CDNameReason* CDNameReason::New() {
  Array* list = CreateArray();
  if (!list) {
    ShowDeveloperText(QStringLiteral("Unable to create Pointer array in CDNameReason::New"));
    return nullptr;
  }
  if (list->size() < kMaxRecords) {
    list->reserve(kMaxRecords);
    return Append();
  }
  // One reader serves the whole pass because an unreadable issue takes the value of the record
  // before it. On equal values the earlier record is chosen. The chosen record still holds its old
  // fields, which the caller overwrites.
  IssueValueReader reader;
  long long lowest = kNoLowestIssue;
  std::size_t lowestIndex = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const long long value = reader.ValueOf((*list)[i]->m_Issue);
    if (value < lowest) {
      lowest = value;
      lowestIndex = i;
    }
  }
  if (lowestIndex == 1 && (*list)[0]->m_Issue.isEmpty()) lowestIndex = 0;
  return (*list)[lowestIndex].get();
}

void CDNameReason::DeleteAll() {
  ConfigCollection<CDNameReason>::DeleteAll();
  delete s_newestFirst;
  s_newestFirst = nullptr;
  s_currentMajor = s_currentMinor = s_currentPoint = 0;
  // The dates belong to the records just released: the next configuration's
  // sheets must show its own last-modified date, not a later one of these.
  s_latestIssueDate = DayZero();
  s_pendingStampDate = DayZero();
}

bool CDNameReason::IsStorableText(const QString& text) { return !IsEndOfObject(text); }

bool CDNameReason::AddIssue(const QString& name, QString& reason, int major, int minor, int point,
                            bool upIssued) {
  // Both texts are tested before New is called, so a refused stamp never takes over an old record.
  if (!IsStorableText(name) || !IsStorableText(reason)) return false;
  CDNameReason* record = New();
  if (!record) return false;
  record->m_Issue = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(point);
  record->m_Name = WithoutLineBreaks(name);
  reason = WithoutLineBreaks(reason);
  record->m_Reason = reason;
  if (CDConfigGeneral* general = CDConfigGeneral::GetPointer()) {
    general->SetPromIssue(static_cast<std::uint16_t>(major));
    if (upIssued)
      general->SetAnswerFileIssue(static_cast<std::uint16_t>(minor));
    else
      general->SetUpIssuePending();
    general->SetEditIssue(static_cast<std::uint16_t>(point));
  }
  // Set without comparison, unlike in UpdateCurrentIssue: a stamp becomes the current issue even
  // if its number is lower.
  s_currentMajor = static_cast<std::uint16_t>(major);
  s_currentMinor = static_cast<std::uint16_t>(minor);
  s_currentPoint = static_cast<std::uint16_t>(point);
  const QDateTime now = QDateTime::currentDateTime();
  record->m_Date = now.toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
  // Only held as pending: s_latestIssueDate takes it over when a Save returns 0.
  s_pendingStampDate = now;
  return true;
}

int CDNameReason::Load(TextLineFile& file) {
  int lastPointRead = 0;
  // Keys count only at the start of a line; other lines are passed over.
  const auto takeLine = [this, &lastPointRead](const QString& line) {
    // Cuts at the first colon only, so the colons within a time stay in the value.
    const QString value = line.mid(line.indexOf(u':') + 1);
    if (line.startsWith(kIssueKey)) {
      // The field must be set first, as UpdateCurrentIssue reads m_Issue; the same holds for
      // m_Date below.
      m_Issue = value;
      UpdateCurrentIssue(lastPointRead);
    } else if (line.startsWith(kNameKey)) {
      m_Name = value;
    } else if (line.startsWith(kReasonKey)) {
      m_Reason = value;
    } else if (line.startsWith(kDateKey)) {
      m_Date = value;
      UpdateLatestIssueDate();
    } else {
      return false;  // no line of the record: a save would drop it
    }
    return true;
  };
  return LoadSection(file, "CDNameReason", takeLine, UnmatchedLine::DeveloperMessage);
}

// Raises the current issue if this record's is higher. Once a dotted issue has been seen, plain
// ones are ignored, and the first dotted one discards what plain ones had set: after "7", reading
// "3.1.0" makes the current issue 3.1.0 although 3 is below 7.
void CDNameReason::UpdateCurrentIssue(int& lastPointRead) {
  if (!m_Issue.contains(u'.')) {
    if (s_dottedIssueSeen) return;
    s_plainIssueSeen = true;
    qsizetype pos = 0;
    int single = 0;
    if (ScanInt(m_Issue, pos, single) && single > s_currentMajor) {
      s_currentMajor = static_cast<std::uint16_t>(single);
      s_currentMinor = s_currentPoint = 0;
    }
    return;
  }
  s_dottedIssueSeen = true;
  if (s_plainIssueSeen) {
    s_plainIssueSeen = false;
    s_currentMajor = s_currentMinor = s_currentPoint = 0;
  }
  // An issue with two parts takes its point from an earlier issue line of the same section, or 0
  // if there was none.
  int parts[3] = {0, 0, lastPointRead};
  if (ScanDotted(m_Issue, parts) < 2) return;
  lastPointRead = parts[2];
  // The first part that differs decides: 3.2.0 is above 3.1.9, and an equal issue is not higher.
  const bool higher = parts[0] != s_currentMajor   ? parts[0] > s_currentMajor
                      : parts[1] != s_currentMinor ? parts[1] > s_currentMinor
                                                   : parts[2] > s_currentPoint;
  if (!higher) return;
  s_currentMajor = static_cast<std::uint16_t>(parts[0]);
  s_currentMinor = static_cast<std::uint16_t>(parts[1]);
  s_currentPoint = static_cast<std::uint16_t>(parts[2]);
}

void CDNameReason::UpdateLatestIssueDate() const {
  // Works on a copy, so m_Date stays as read: "05/03/24 at 14:07:09" is parsed as "05/03/24
  // 14:07:09".
  const QDateTime date = ParseIssueDate(QString(m_Date).remove(kDateWord));
  if (date.isValid() && s_latestIssueDate.isValid() && date > s_latestIssueDate) s_latestIssueDate = date;
}

int CDNameReason::Save(TextLineFile& file) {
  // Changes the record itself, before writing, so a CRC calculated afterwards covers the same date
  // text as the file.
  m_Date.remove(kDateWord);
  const int result = SaveSection(file, "CDNameReason", kSectionHeader, [this](TextLineFile& out) {
    WriteStringField(out, kIssueKey, m_Issue);
    WriteStringField(out, kNameKey, m_Name);
    WriteStringField(out, kReasonKey, m_Reason);
    WriteStringField(out, kDateKey, m_Date);
  });
  if (result == 0) s_latestIssueDate = s_pendingStampDate;
  return result;
}

// A CRC depends on the order of its input, so these four calls must keep their order.
void CDNameReason::CalculateCrc(std::uint8_t* crc) {
  AddStringToCrc(crc, m_Issue);
  AddStringToCrc(crc, m_Name);
  AddStringToCrc(crc, m_Reason);
  AddStringToCrc(crc, m_Date);
}

const std::vector<CDNameReason*>& CDNameReason::GetNewestFirst() {
  // Once built, the list is returned as it stands until DeleteAll drops it.
  if (s_newestFirst) return *s_newestFirst;
  s_newestFirst = new std::vector<CDNameReason*>;
  const Array* list = GetPointer();
  if (!list || list->empty()) return *s_newestFirst;
  IssueValueReader reader;
  long long highest = 0;
  std::size_t newest = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Skipped so that an empty record does not pass for the newest with its predecessor's value.
    if ((*list)[i]->m_Issue.isEmpty()) continue;
    const long long value = reader.ValueOf((*list)[i]->m_Issue);
    if (value > highest) {
      highest = value;
      newest = i;
    }
  }
  // One pass backwards round the ring: from the newest down to 0, then from the last down.
  for (std::size_t step = 0; step < list->size(); ++step) {
    // With 10 records and the newest at 2, the order is 2, 1, 0, 9 down to 3. Adding the size
    // first keeps the unsigned subtraction from wrapping: step 3 gives (2 + 10 - 3) % 10 = 9.
    CDNameReason* record = (*list)[(newest + list->size() - step) % list->size()].get();
    if (!record->m_Issue.isEmpty()) s_newestFirst->push_back(record);
  }
  return *s_newestFirst;
}

CDNameReason* CDNameReason::GetAt(int n) {
  const Array* list = GetPointer();
  if (n >= static_cast<int>(kMaxRecords) || !list) return nullptr;
  if (n < 0 || n >= static_cast<int>(list->size()))
    throw std::invalid_argument("CDNameReason::GetAt: index outside the issue records");
  return (*list)[static_cast<std::size_t>(n)].get();
}

CDNameReason* CDNameReason::GetCurrentIssue() {
  const Array* list = GetPointer();
  if (!list) return nullptr;
  CDNameReason* found = nullptr;
  for (const auto& record : *list) {
    int parts[3] = {0, 0, 0};
    // There is no early exit, so a later match replaces an earlier one; an issue with fewer than
    // three parts never matches.
    if (ScanDotted(record->m_Issue, parts) == 3 && parts[0] == s_currentMajor) found = record.get();
  }
  return found;
}
