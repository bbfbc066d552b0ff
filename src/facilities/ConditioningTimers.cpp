/*
 * Holds the conditioning timers as five parallel arrays indexed by timer, turns a timer's text
 * into a number in its own units, and loads, saves and sums the section. Loading passes each line
 * to the loader whose key it carries. Saving and the checksum both cut the arrays at TimerCount,
 * which depends on the configured model and firmware, so changing those changes what is written
 * and summed. The setters refuse texts that would break a comma-separated line, which lets saving
 * write the entries unchecked.
 */
#include "facilities/ConditioningTimers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/LineEntries.h"
#include "datamodel/StorableText.h"

namespace {
const QString kSectionHeader = QStringLiteral("[ConditioningTimers]");
constexpr const char* kClassName = "CDConditioningTimers";
const QString kTimesKey = QStringLiteral("TimerTimes:");
const QString kMaxTimesKey = QStringLiteral("TimerMaxTimes:");
const QString kMinTimesKey = QStringLiteral("TimerMinTimes:");
const QString kStepsKey = QStringLiteral("Timer 200ms steps:");
const QString kDescriptionsKey = QStringLiteral("TimerDescriptions:");

// The first 480 timers from these firmware issues on.
constexpr unsigned kVimboIssue = 12;  // of KX513
constexpr unsigned kPelkoIssue = 5;   // of 47514

// The bound is the full array of 480, not TimerCount, so an entry beyond the configured
// controller's timers can still be set; it stays in memory but is neither saved nor summed.
void CheckIndex(int i, const char* operation) {
  if (i < 0 || i >= CDConditioningTimers::kTimers)
    throw std::invalid_argument(std::string("CDConditioningTimers::") + operation + ": no timer " +
                                std::to_string(i));
}
}  // namespace

// Every array gets its full length here, since the setters replace entries by index and never
// append. The field maps keep the addresses of the members, through which a load fills them.
CDConditioningTimers::CDConditioningTimers()
    : m_values(kTimers, QString()),
      m_maxValues(kTimers, QStringLiteral("255")),
      m_minValues(kTimers, QStringLiteral("0")),
      m_descriptions(kTimers, QString()),
      m_200msSteps(kTimers, 0) {
  m_timeFields.insert(kTimesKey, &m_values);
  m_timeFields.insert(kMaxTimesKey, &m_maxValues);
  m_timeFields.insert(kMinTimesKey, &m_minValues);
  m_descriptionFields.insert(kDescriptionsKey, &m_descriptions);
}

QString CDConditioningTimers::GetSectionHeader() { return kSectionHeader; }

// A single scan from left to right, with i at the next unread character. "-3.40" sets negative,
// then seconds 3 and tenths 4, and skips the last 0; InTenths then gives -34.
std::optional<CDConditioningTimers::Time> CDConditioningTimers::ReadTime(const QString& text) {
  const QString t = text.trimmed();
  Time time;
  if (t.isEmpty()) return time;
  // Tests the bound before the character, so the loops below can run up to the end of the text.
  // Only 0 to 9 count, as the value comes from subtracting the code of "0".
  const auto digit = [&t](qsizetype i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
  qsizetype i = 0;
  if (t[i] == u'-') {
    time.negative = true;
    ++i;
  }
  const qsizetype secondsStart = i;
  // Capping at each digit, not after the loop, keeps the product within 10 times kMostSeconds, so
  // a text of any length cannot overflow.
  for (; digit(i); ++i) time.seconds = std::min(kMostSeconds, time.seconds * 10 + (t[i].unicode() - u'0'));
  const bool hasSeconds = i > secondsStart;
  if (i < t.size() && t[i] == u'.') {
    ++i;
    const qsizetype fractionStart = i;
    if (digit(i)) time.tenths = t[i++].unicode() - u'0';
    // Digits past the tenths are hundredths and less, which no timer counts.
    for (; digit(i); ++i)
      if (t[i] != u'0') return std::nullopt;
    // "." alone is no number, nor is "-.2"; "5." and ".2" are.
    if (!hasSeconds && (i == fractionStart || time.negative)) return std::nullopt;
  } else if (!hasSeconds) {
    return std::nullopt;
  }
  // The scan has to reach the end: "5x" stops at 1 of 2 characters and is no time.
  if (i != t.size()) return std::nullopt;
  return time;
}

std::optional<long long> CDConditioningTimers::TimeInUnits(const QString& text, bool steps200ms) {
  const std::optional<Time> time = ReadTime(text);
  // The step test comes before the conversion because whole seconds drop the tenths: "3.4" is 34
  // units for a 0.2 s timer, but would pass as 3 for the other kind.
  if (!time || !InSteps(*time, steps200ms)) return std::nullopt;
  const long long units = InUnits(*time, steps200ms);
  if (!UnitsRange(steps200ms).Contains(units)) return std::nullopt;
  return units;
}

int CDConditioningTimers::TimerCount() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  // Without a general configuration the smaller count applies.
  if (general == nullptr) return kTimersOlderFirmware;
  if (general->IsAnyVimbo() && general->IsFirmwareAtLeast(CDConfigGeneral::kPartKX513, kVimboIssue))
    return kTimers;
  if (general->IsAnyPelko() && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, kPelkoIssue))
    return kTimers;
  return kTimersOlderFirmware;
}

// Reading past the end is tolerated, unlike writing, where CheckIndex raises the error.
QString CDConditioningTimers::EntryOf(const QStringList& array, int i) {
  if (i < 0) throw std::invalid_argument("CDConditioningTimers: negative timer index " + std::to_string(i));
  return i < array.size() ? array[i] : QString();
}

bool CDConditioningTimers::SetEntry(QStringList& array, int i, const QString& text) {
  // The index is checked first, so a wrong one raises the error even when the text would be
  // refused.
  CheckIndex(i, "Set");
  if (!IsStorableListItem(text)) return false;
  array[i] = text;
  return true;
}

bool CDConditioningTimers::CopyEntries(QStringList& array, const QStringList& texts) {
  bool refused = false;
  const qsizetype count = std::min(array.size(), texts.size());
  for (qsizetype i = 0; i < count; ++i) {
    // A refused text does not stop the copy; later entries are still stored.
    if (IsStorableListItem(texts[i]))
      array[i] = texts[i];
    else
      refused = true;
  }
  return refused;
}

bool CDConditioningTimers::SetCndtimersDescriptions(const QStringList& texts) {
  bool refused = false;
  // Runs over all 480 entries, not just the given texts: a list of 3 clears entries 3 to 479.
  for (qsizetype i = 0; i < kTimers; ++i) {
    const QString text = i < texts.size() ? texts[i] : QString();
    const bool storable = IsStorableListItem(text);
    m_descriptions[i] = storable ? text : QString();
    refused = refused || !storable;
  }
  return refused;
}

bool CDConditioningTimers::LoadStepFlags(const QString& line) {
  if (KeyOf(line) != kStepsKey) return false;
  // Each timer's flag has its place: one that is not a whole number a byte
  // holds keeps its value, and the load names it.
  const LineEntries entries = LineEntries::Of(line, kStepsKey.size(), int(m_200msSteps.size()), 8);
  for (int i = 0; i < entries.Size(); ++i)
    if (entries.read[std::size_t(i)])
      m_200msSteps[std::size_t(i)] = static_cast<std::uint8_t>(entries.values[std::size_t(i)]);
  entries.NoteUnread(line);
  NoteIfShort(line, TimerCount(), kTimersOlderFirmware);
  // True even when some values could not be read, because the result tells only that the key
  // matched.
  return true;
}

// The lists of texts hold one entry a timer the firmware has: a line of
// fewer ends early, unless it holds the timers of the older firmware (a file
// whose model or firmware was changed outside the program).
bool CDConditioningTimers::LoadTexts(const QString& line, const StringArrayFieldMap& fields) {
  if (!LoadStringArrayField(line, fields, ShortLines::ByDesign)) return false;
  NoteIfShort(line, TimerCount(), kTimersOlderFirmware);
  return true;
}

int CDConditioningTimers::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // The first loader that knows the key takes the line and the rest are not tried, so the
        // lines may come in any order.
        return LoadTexts(line, m_timeFields) || LoadTexts(line, m_descriptionFields) || LoadStepFlags(line);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDConditioningTimers::Save(TextLineFile& file) {
  // Taken once, so that all five lines are cut at the same timer.
  const qsizetype count = TimerCount();
  // The flags can be reached in place; never read past them.
  const auto flagsEnd = m_200msSteps.begin() + std::min<std::size_t>(count, m_200msSteps.size());
  return SaveSection(file, kClassName, kSectionHeader, [&](TextLineFile& out) {
    WriteStringArrayField(out, kTimesKey, m_values.mid(0, count));
    WriteStringArrayField(out, kMaxTimesKey, m_maxValues.mid(0, count));
    WriteStringArrayField(out, kMinTimesKey, m_minValues.mid(0, count));
    WriteByteArrayField(out, kStepsKey, ByteArray(m_200msSteps.begin(), flagsEnd), ElementStyle::BlankBefore);
    WriteStringArrayField(out, kDescriptionsKey, m_descriptions.mid(0, count));
  });
}

// The flags are summed last, although Save writes them before the descriptions. A checksum depends
// on the order of its bytes, so keep this one.
void CDConditioningTimers::CalculateCrc(std::uint8_t* crc) {
  const qsizetype count = TimerCount();
  for (const QStringList* array : {&m_values, &m_maxValues, &m_minValues, &m_descriptions})
    for (const QString& entry : array->mid(0, count)) AddStringToCrc(crc, entry);
  const std::size_t flags = std::min<std::size_t>(count, m_200msSteps.size());
  for (std::size_t i = 0; i < flags; ++i) AddByteToCrc(crc, &m_200msSteps[i]);
}
