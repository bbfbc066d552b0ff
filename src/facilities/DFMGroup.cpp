/*
 * Holds a group's monitoring times, reads and writes them as a file section, and adds them to a
 * checksum. The constructor ties each key to a member, and Load fills the members through those
 * maps, then sorts the list by group number. Save works the other way round: it takes the number
 * from the list position first.
 */
#include "facilities/DFMGroup.h"

namespace {
const QString kSectionHeader = QStringLiteral("[DFMGroup]");
const QString kGroupNoKey = QStringLiteral("GroupNo:");
const QString kActiveTimesKey = QStringLiteral("ActiveTimes:");
const QString kInactiveTimesKey = QStringLiteral("InactiveTimes:");
}  // namespace

CDDFMGroup::CDDFMGroup()
    : m_activeTimes(kTimeSets, kDefaultActiveTime), m_inactiveTimes(kTimeSets, kDefaultInactiveTime) {
  m_byteFields.insert(kGroupNoKey, &m_groupNo);
  m_arrayFields.insert(kActiveTimesKey, &m_activeTimes);
  m_arrayFields.insert(kInactiveTimesKey, &m_inactiveTimes);
}

QString CDDFMGroup::GetSectionHeader() { return kSectionHeader; }

std::uint8_t CDDFMGroup::TimeOf(const ByteArray& times, int k) {
  return k >= 0 && std::size_t(k) < times.size() ? times[k] : 0;
}

bool CDDFMGroup::SetTime(ByteArray& times, int k, std::uint8_t value) {
  if (k < 0 || k >= kMaxTimes) return false;
  // Setting entry 6 of a four-entry array grows it to seven; entries 4 and 5 become 0, not 255.
  if (times.size() <= std::size_t(k)) times.resize(k + 1, 0);
  times[k] = value;
  return true;
}

int CDDFMGroup::Load(TextLineFile& file) {
  const int result = LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadByteField(line, m_byteFields) ||
               LoadByteArrayField(line, m_arrayFields, kMaxTimes, true, false);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
  // A failed read leaves the taken mark and the list order as they were.
  if (result != 0) return result;
  m_taken = 1;
  SortByGroupNo();
  return 0;
}

int CDDFMGroup::Save(TextLineFile& file) {
  // Renewed before writing, because the stored number can lag behind the group's place after the
  // list changes.
  m_groupNo = PositionOf(this);
  return SaveSection(file, kClassName, kSectionHeader, [this](TextLineFile& out) {
    WriteNumberField(out, kGroupNoKey, m_groupNo);
    WriteByteArrayField(out, kActiveTimesKey, m_activeTimes, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kInactiveTimesKey, m_inactiveTimes, ElementStyle::BlankBefore);
  });
}

void CDDFMGroup::CalculateCrc(std::uint8_t* crc) {
  AddByteToCrc(crc, &m_groupNo);
  for (const std::uint8_t& time : m_activeTimes) AddByteToCrc(crc, &time);
  for (const std::uint8_t& time : m_inactiveTimes) AddByteToCrc(crc, &time);
}
