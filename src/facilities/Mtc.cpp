#include "facilities/Mtc.h"

#include <vector>

#include "datamodel/ConfigGeneral.h"
#include "datamodel/ElementAccess.h"
#include "datamodel/LineEntries.h"
#include "datamodel/StorableText.h"

namespace {

const QString kHeader = QStringLiteral("[DMtc]");
const QString kDayTypeKey = QStringLiteral("DayType:");
const QString kTimeTableKey = QStringLiteral("TimeTable:");
const QString kTimeKey = QStringLiteral("TimeTableTime:");
const QString kFunctionKey = QStringLiteral("TimeTableFunction:");
constexpr const char* kClassName = "CDMtc";

// Saturday, Sunday, each weekday, every day, Monday to Saturday, Monday to Friday, then none.
const std::uint8_t kDefaultDayTypes[CDMtc::kDayTypes] = {32, 64, 1, 2, 4, 8, 16, 127,
                                                         63, 31, 0, 0, 0, 0, 0,  0};

bool IsEntry(std::int64_t n) { return n >= 0 && n < CDMtc::kEntries; }

void CheckDayType(std::uint8_t dayType) {
  if (dayType >= CDMtc::kDayTypes) ThrowIndexOutsideArray(dayType, CDMtc::kDayTypes);
}

void CheckEntry(std::uint8_t entry) {
  if (entry >= CDMtc::kEntries) ThrowIndexOutsideArray(entry, CDMtc::kEntries);
}

}  // namespace

CDMtc::CDMtc()
    : m_dayTypes(std::begin(kDefaultDayTypes), std::end(kDefaultDayTypes)),
      m_ttDayType(kEntries, 0),
      m_ttFunctionCode(kEntries, 0),
      m_ttPlanParameter(kEntries, 0) {
  for (int n = 0; n < kEntries; ++n) {
    m_ttTime.append(QString());
    m_ttDescription.append(QString());
  }
}

QString CDMtc::GetSectionHeader() { return kHeader; }

// ---- accessors

void CDMtc::GetDayTypeDays(std::uint8_t dayType, int* mon, int* tue, int* wed, int* thu, int* fri, int* sat,
                           int* sun) const {
  CheckDayType(dayType);
  const std::uint8_t mask = m_dayTypes[dayType];
  int* flags[] = {mon, tue, wed, thu, fri, sat, sun};
  for (int day = 0; day < 7; ++day)
    if (flags[day]) *flags[day] = (mask >> day) & 1;
}

void CDMtc::SetDayTypeDays(std::uint8_t dayType, const int* mon, const int* tue, const int* wed,
                           const int* thu, const int* fri, const int* sat, const int* sun) {
  CheckDayType(dayType);
  const int* flags[] = {mon, tue, wed, thu, fri, sat, sun};
  std::uint8_t mask = 0;
  for (int day = 0; day < 7; ++day)
    if (flags[day] && *flags[day] != 0) mask |= std::uint8_t(1 << day);
  m_dayTypes[dayType] = mask;
}

void CDMtc::GetTimeTableEntry(std::uint8_t entry, std::uint8_t* dayType, QString& time, QString& description,
                              std::uint8_t* functionCode, std::uint8_t* planParameter) const {
  CheckEntry(entry);
  if (dayType) *dayType = m_ttDayType[entry];
  time = m_ttTime[entry];
  description = m_ttDescription[entry];
  if (functionCode) *functionCode = m_ttFunctionCode[entry];
  if (planParameter) *planParameter = m_ttPlanParameter[entry];
}

bool CDMtc::SetTimeTableEntry(std::uint8_t entry, const std::uint8_t* dayType, const QString& time,
                              const QString& description, const std::uint8_t* functionCode,
                              const std::uint8_t* planParameter) {
  CheckEntry(entry);
  if (!IsStorableLineText(time) || !IsStorableLineText(description)) return false;
  if (dayType) m_ttDayType[entry] = *dayType;
  m_ttTime[entry] = time;
  m_ttDescription[entry] = description;
  if (functionCode) m_ttFunctionCode[entry] = *functionCode;
  if (planParameter) m_ttPlanParameter[entry] = *planParameter;
  return true;
}

bool CDMtc::IsDayTypeAllowed(long long dayType, bool specialDayTypes) {
  if (!specialDayTypes) return kDayTypeRange.Contains(dayType);
  return kSpecialDayTypeRange.Contains(dayType) || kPlusHundredDayTypeRange.Contains(dayType) ||
         kPlusTwoHundredDayTypeRange.Contains(dayType);
}

ValueRange CDMtc::PlanRange(long long functionCode, bool sixteenPlans) {
  constexpr ValueRange kNoArgument{0, 0};
  constexpr ValueRange kSixteenPlans{0, 15};
  constexpr ValueRange kEightPlans{0, 7};
  constexpr ValueRange kEventSwitches{0, 31};
  switch (functionCode) {
    case kIntroducePlan: return sixteenPlans ? kSixteenPlans : kEightPlans;
    case kIntroduceParameter:
    case kSetEventSwitch:
    case kClearEventSwitch: return kEventSwitches;
    default: return kNoArgument;
  }
}

bool CDMtc::TakesSpecialDayTypes(const CDConfigGeneral& general) {
  return general.IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kSpecialDayTypesIssue);
}

bool CDMtc::TakesSixteenPlans(const CDConfigGeneral& general) {
  return general.IsFirmwareAtLeast(CDConfigGeneral::kPartKX512, kSixteenPlansIssue);
}

CDMtc::DayTypeFault CDMtc::EntryDayTypeFault(long long code, bool timed,
                                             const CDConfigGeneral* general) const {
  if (!general) return DayTypeFault::kNone;
  const bool specialDayTypes = TakesSpecialDayTypes(*general);
  if (!IsDayTypeAllowed(code, specialDayTypes)) return DayTypeFault::kOutOfRange;
  long long dayType = code;
  if (specialDayTypes) {
    // A special-day type code gets no weekday check; a day type plus 100 or 200 does.
    if (kSpecialDayTypeRange.Contains(code)) return DayTypeFault::kNone;
    dayType = kPlusHundredDayTypeRange.Contains(code) ? code - kPlusHundredDayTypeRange.low
                                                      : code - kPlusTwoHundredDayTypeRange.low;
  }
  if (!timed || dayType >= static_cast<long long>(m_dayTypes.size())) return DayTypeFault::kNone;
  constexpr std::uint8_t kWeekdays =
      kMonday | kTuesday | kWednesday | kThursday | kFriday | kSaturday | kSunday;
  return (m_dayTypes[static_cast<std::size_t>(dayType)] & kWeekdays) != 0 ? DayTypeFault::kNone
                                                                          : DayTypeFault::kNoWeekday;
}

ValueRange CDMtc::PlanRangeFor(long long functionCode, const CDConfigGeneral* general) {
  // No firmware to bound a CLF plan: what a byte holds.
  if (!general && functionCode == kIntroducePlan) return kByteRange;
  return PlanRange(functionCode, general && TakesSixteenPlans(*general));
}

bool CDMtc::IsDayTypeUsed(int dayType) const {
  for (int n = 0; n < kEntries; ++n)
    if (m_ttDayType[n] == dayType && !m_ttTime[n].isEmpty()) return true;
  return false;
}

const ByteArray& CDMtc::GetControllerDayTypes() {
  m_controllerDayTypes.assign(kDayTypes, 0);
  for (int n = 0; n < kDayTypes && n < int(m_dayTypes.size()); ++n) {
    const unsigned mask = m_dayTypes[n];
    m_controllerDayTypes[n] = std::uint8_t(((mask << 2) & 0x7F) | ((mask >> 5) & 0x03));
  }
  return m_controllerDayTypes;
}

// ---- section

namespace {

// The first number of a line places it (a day type, an entry). A place that
// is a whole number out of range places the line nowhere, and the line is
// passed over as every line out of range is; only a place that is no whole
// number is a line the load could not read.
bool PlaceIsNoNumber(const QString& line, qsizetype from) {
  const qsizetype comma = line.indexOf(u',', from);
  std::int64_t place = 0;
  return !CDConfigItem::ReadWholeEntry(QStringView(line).mid(from, comma < 0 ? -1 : comma - from), 32, place);
}

}  // namespace

bool CDMtc::TakeLine(const QString& line) {
  // A line is read only when it begins with its key; other lines, and
  // numbers out of range, change nothing. The key decides, not a key text
  // somewhere in the line, so a time or a description holding "DayType:"
  // loads back as it was saved.
  // The first number places the line; a line whose place cannot be read is
  // left out, and each other number that cannot be read keeps its value.
  // A line of fewer numbers than the program writes (a day type and its
  // mask; an entry, its day type, function and plan) takes those it gives,
  // and the load names it as read in part; numbers past those are no value
  // of the line, and named too.
  const auto noteCut = [&line](const LineEntries& n, int written, qsizetype from) {
    if (!n.AllRead()) {
      n.NoteUnread(line);
    } else if (n.Size() < written) {
      CDConfigItem::NoteShortLine(line, CDConfigItem::KeyOf(line));
    } else {
      const LineEntries all = LineEntries::Of(line, from, written + 1, 8);
      if (all.Size() > written)
        CDConfigItem::NoteUnreadEntries(line, CDConfigItem::KeyOf(line), {written + 1},
                                        {all.texts[written].trimmed()});
    }
  };
  if (line.startsWith(kDayTypeKey)) {
    constexpr int kWritten = 2;
    const LineEntries n = LineEntries::Of(line, kDayTypeKey.size(), kWritten, 8);
    if (n.Size() >= 1 && !n.read[0]) {
      if (PlaceIsNoNumber(line, kDayTypeKey.size()))
        CDConfigItem::NoteUnreadValue(line);
      else
        CDConfigItem::PassOver();
    } else if (n.Size() == 0) {
      CDConfigItem::NoteShortLine(line, kDayTypeKey);
    } else if (n.values[0] >= 0 && n.values[0] < kDayTypes) {
      if (n.Size() == kWritten && n.read[1]) m_dayTypes[n.values[0]] = std::uint8_t(n.values[1]);
      noteCut(n, kWritten, kDayTypeKey.size());
    } else {
      CDConfigItem::PassOver();
    }
  } else if (line.startsWith(kTimeTableKey)) {
    constexpr int kWritten = 4;
    const LineEntries n = LineEntries::Of(line, kTimeTableKey.size(), kWritten, 8);
    if (n.Size() >= 1 && !n.read[0]) {
      if (PlaceIsNoNumber(line, kTimeTableKey.size()))
        CDConfigItem::NoteUnreadValue(line);
      else
        CDConfigItem::PassOver();
      return true;
    }
    if (n.Size() == 0) {
      CDConfigItem::NoteShortLine(line, kTimeTableKey);
      return true;
    }
    if (!IsEntry(n.values[0])) {
      CDConfigItem::PassOver();
      return true;
    }
    std::uint8_t* places[] = {&m_ttDayType[n.values[0]], &m_ttFunctionCode[n.values[0]],
                              &m_ttPlanParameter[n.values[0]]};
    for (int i = 1; i < n.Size(); ++i)
      if (n.read[std::size_t(i)]) *places[i - 1] = std::uint8_t(n.values[std::size_t(i)]);
    noteCut(n, kWritten, kTimeTableKey.size());
  } else if (line.startsWith(kTimeKey) || line.startsWith(kFunctionKey)) {
    const bool time = line.startsWith(kTimeKey);
    const qsizetype from = (time ? kTimeKey : kFunctionKey).size();
    const qsizetype comma = line.indexOf(u',');
    std::int64_t entry = 0;
    // The text follows the entry's comma; with no comma it is empty.
    const qsizetype end = comma < 0 ? line.size() : comma;
    if (!CDConfigItem::ReadWholeEntry(QStringView(line).mid(from, end - from), 32, entry)) {
      CDConfigItem::NoteUnreadValue(line);
      return true;
    }
    if (IsEntry(entry))
      (time ? m_ttTime : m_ttDescription)[entry] = comma < 0 ? QString() : line.mid(comma + 1);
    else
      CDConfigItem::PassOver();
  } else {
    // A line of no key of the section: a save would drop it.
    return false;
  }
  return true;
}

QString CDMtc::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  if (key == kDayTypeKey || key == kTimeTableKey || key == kTimeKey || key == kFunctionKey)
    return RepeatedByPlace(line);
  return key;
}

int CDMtc::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName, [this](const QString& line) { return TakeLine(line); },
      UnmatchedLine::DeveloperMessage);
}

int CDMtc::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    for (int n = 0; n < kDayTypes; ++n)
      out.WriteString(kDayTypeKey + QStringLiteral("%1,%2\n").arg(n).arg(m_dayTypes[n]));
    for (int n = 0; n < kEntries; ++n) {
      out.WriteString(kTimeTableKey + QStringLiteral("%1,%2,%3,%4\n")
                                          .arg(n)
                                          .arg(m_ttDayType[n])
                                          .arg(m_ttFunctionCode[n])
                                          .arg(m_ttPlanParameter[n]));
      out.WriteString(kTimeKey + QString::number(n) + u',' + m_ttTime[n] + u'\n');
      out.WriteString(kFunctionKey + QString::number(n) + u',' + m_ttDescription[n] + u'\n');
    }
  });
}

void CDMtc::CalculateCrc(std::uint8_t* crc) {
  for (std::uint16_t n = 0; n < kDayTypes; ++n) {
    AddWordToCrc(crc, &n);
    AddByteToCrc(crc, &m_dayTypes[n]);
  }
  for (std::uint16_t n = 0; n < kEntries; ++n) {
    AddWordToCrc(crc, &n);
    AddByteToCrc(crc, &m_ttDayType[n]);
    AddByteToCrc(crc, &m_ttFunctionCode[n]);
    AddByteToCrc(crc, &m_ttPlanParameter[n]);
    AddWordToCrc(crc, &n);
    AddStringToCrc(crc, m_ttTime[n]);
    AddWordToCrc(crc, &n);
    AddStringToCrc(crc, m_ttDescription[n]);
  }
}
