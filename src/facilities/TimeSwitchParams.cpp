/*
 * Holds the time switch events: a type and a name for each, plus the inherited array, all stored
 * in one section. The types share one keyed line, each name has a line with its own numbered key,
 * and the array follows as a block. The constructor builds those keys once, and both loading and
 * saving use them, so the place of a key in its list is also the index of its event. The setters
 * check the index and the name's text, but not the value of a type.
 */
#include "facilities/TimeSwitchParams.h"

#include <algorithm>

#include "datamodel/StorableText.h"
#include "facilities/HolidayClockMessages.h"

namespace {

const QString kHeader = QStringLiteral("[TimeSwitchParams]");
const QString kEventTypesKey = QStringLiteral("EventTypeNums:");
constexpr const char* kClassName = "CDTimeSwitchParams";

bool IsEvent(int index) { return index >= 0 && index < CDTimeSwitchParams::kEvents; }

}  // namespace

CDTimeSwitchParams::CDTimeSwitchParams() : m_eventTypes(kEvents, kNoAction) {
  for (int n = 0; n < kEvents; ++n) {
    m_events.append(QString());
    // The keys run from "Event0:" upwards and are added in step with the names, so both lists must
    // keep the same length and order.
    m_eventKeys.append(QStringLiteral("Event%1:").arg(n));
  }
  m_arrayFields.insert(kEventTypesKey, &m_eventTypes);
  SetSize(kEvents);
}

QString CDTimeSwitchParams::GetSectionHeader() { return kHeader; }

int CDTimeSwitchParams::SetEventType(int index, std::uint8_t type) {
  if (!IsEvent(index)) {
    ShowIndexOutsideArray(
        "Index for Event Types Array Element to be Set in CDTimeSwitchParams::SetEventType \n is "
        "outside of current array bounds \n, Index %d  Upper Bound %d",
        index, kEvents - 1);
    return 1;
  }
  m_eventTypes[index] = type;
  return 0;
}

int CDTimeSwitchParams::SetEvent(int index, const QString& name) {
  if (!IsEvent(index)) {
    ShowIndexOutsideArray(
        "Index for Events Array Element to be Set in CDTimeSwitchParams::SetEvent \n is outside of "
        "current array bounds \n, Index %d  Upper Bound %d",
        index, kEvents - 1);
    return 1;
  }
  // A name has a line to itself in the section, so it is checked as line text and not as a list
  // item like the special days' dates.
  if (!IsStorableLineText(name)) return 1;
  m_events[index] = name;
  return 0;
}

std::uint8_t CDTimeSwitchParams::GetEventType(int index) const {
  if (!IsEvent(index)) {
    ShowIndexOutsideArray(
        "Index for Event Type Array Element to be Got in CDTimeSwitchParams::GetEventType \n is "
        "outside of current array bounds \n, Index %d  Upper Bound %d",
        index, kEvents - 1);
    return 1;
  }
  return m_eventTypes[index];
}

QString CDTimeSwitchParams::GetEvent(int index) const {
  if (!IsEvent(index)) {
    ShowIndexOutsideArray(
        "Index for Event Name Array Element to be Got in CDTimeSwitchParams::GetEvent \n is outside "
        "of current array bounds \n, Index %d  Upper Bound %d",
        index, kEvents - 1);
    return QString();
  }
  return m_events[index];
}

void CDTimeSwitchParams::SetEventTypes(const ByteArray& types) {
  std::copy_n(types.begin(), std::min<std::size_t>(kEvents, types.size()), m_eventTypes.begin());
}

bool CDTimeSwitchParams::SetEvents(const QStringList& names) {
  const int count = std::min<int>(kEvents, int(names.size()));
  // The names are all checked before any is stored, so one bad name leaves every event as it was.
  for (int n = 0; n < count; ++n)
    if (!IsStorableLineText(names[n])) return false;
  for (int n = 0; n < count; ++n) m_events[n] = names[n];
  return true;
}

// Every type and name is passed to the sum, unused events included, and the array comes last.
void CDTimeSwitchParams::CalculateCrc(std::uint8_t* crc) {
  for (const std::uint8_t& type : m_eventTypes) AddByteToCrc(crc, &type);
  for (const QString& name : m_events) AddStringToCrc(crc, name);
  AddArrayToCrc(crc);
}

bool CDTimeSwitchParams::LoadEventName(const QString& line) {
  // The whole key is compared, so "Event1:" cannot be taken for "Event12:". The line "Event0:Gate:
  // A,B" finds index 0 and stores "Gate: A,B"; a key that is not in the list gives false and lets
  // Load try the line as the start of the array.
  const qsizetype at = m_eventKeys.indexOf(KeyOf(line));
  if (at < 0) return false;
  // Everything after the key, further ":" and "," included.
  m_events[at] = line.mid(m_eventKeys[at].size());
  return true;
}

int CDTimeSwitchParams::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this, &file](const QString& line) {
        if (LoadByteArrayField(line, m_arrayFields, kEvents, true, false) || LoadEventName(line)) return true;
        // This test comes after the keyed fields because it looks for the marker anywhere in the
        // line; put first, it would take an event name containing the marker for the start of the
        // array.
        if (!line.contains(kStartOfArray)) return false;
        LoadArray(file, kHeader);
        return true;
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDTimeSwitchParams::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kEventTypesKey, m_eventTypes, ElementStyle::BlankBefore);
    // Empty names are written too, as a bare key, so loading the section clears a name the object
    // held before.
    for (int n = 0; n < kEvents; ++n) out.WriteString(m_eventKeys[n] + m_events[n] + u'\n');
    SaveArray(out);
  });
}
