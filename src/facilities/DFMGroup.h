#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigItem.h"
#include "datamodel/NumberedSets.h"
#include "datamodel/ValueRange.h"

// One detector fault monitoring group, section "[DFMGroup]": for each of the
// four time sets A to D the longest allowed active state of a detector (in
// minutes) and the longest allowed inactive state (in hours); 255 means no
// monitoring of that state in that set. Once made, the list always holds
// eight groups, numbered by their place in it. An input line names its group
// by number.
class CDDFMGroup : public CDConfigItem, public NumberedSets<CDDFMGroup, 8> {
 public:
  static constexpr const char* kClassName = "CDDFMGroup";
  static constexpr int kGroups = 8;
  static constexpr int kTimeSets = 4;
  // An active or inactive monitoring time, in minutes; 255 (a blank box)
  // disables the monitoring of that state.
  static constexpr ValueRange kTimeRange{1, 254, 255};
  // The most values a line of the file gives an array.
  static constexpr int kMaxTimes = 32;
  static constexpr std::uint8_t kDefaultActiveTime = 30;
  static constexpr std::uint8_t kDefaultInactiveTime = 18;

  CDDFMGroup();

  static QString GetSectionHeader();
  // The group at list index n; null without a list or past its end. A
  // negative n raises the invalid-argument error.
  static CDDFMGroup* GetAt(int n) { return GetSet(n); }
  // Puts each group at the place of its number (see NumberedSets).
  static int SortByGroupNo() { return SortBySetNumber(); }

  void CalculateCrc(std::uint8_t* crc) override;
  // Reads the group; at its end the group counts as taken and the list is sorted.
  int Load(TextLineFile& file) override;
  // Writes the group under the number of its place in the list.
  int Save(TextLineFile& file) override;

  std::uint8_t GetGroupNo() const { return m_groupNo; }
  std::uint8_t GetSetNumber() const { return m_groupNo; }
  bool IsLoaded() const { return m_taken != 0; }

  const ByteArray& GetActiveTimes() const { return m_activeTimes; }
  const ByteArray& GetInactiveTimes() const { return m_inactiveTimes; }
  // Time set k, or 0 when the array has no entry k.
  std::uint8_t GetActiveTime(int k) const { return TimeOf(m_activeTimes, k); }
  std::uint8_t GetInactiveTime(int k) const { return TimeOf(m_inactiveTimes, k); }
  // Sets time set k, growing the array when needed. False (nothing stored)
  // for k outside 0 to 31: a file gives back no more than 32 values.
  bool SetActiveTime(int k, std::uint8_t value) { return SetTime(m_activeTimes, k, value); }
  bool SetInactiveTime(int k, std::uint8_t value) { return SetTime(m_inactiveTimes, k, value); }

 private:
  static std::uint8_t TimeOf(const ByteArray& times, int k);
  static bool SetTime(ByteArray& times, int k, std::uint8_t value);

  std::uint8_t m_groupNo = 0;
  // 1 once a section has been read into the group.
  std::uint8_t m_taken = 0;
  ByteArray m_activeTimes;
  ByteArray m_inactiveTimes;
  ByteFieldMap m_byteFields;
  ByteArrayFieldMap m_arrayFields;
};
