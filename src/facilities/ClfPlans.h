#pragma once

#include <QString>
#include <cstdint>

#include "datamodel/ConfigInstances.h"
#include "datamodel/ConfigItem.h"
#include "datamodel/LimitPair.h"
#include "datamodel/ValueRange.h"

// The cableless linking plans, section "[ClfPlans]": the base time and
// date, the re-entry time, 16 plans (offset, cycle time, entry and exit
// points, influence set, smoothing factors and 32 group offsets each) and
// the limits of the plan and group offsets. The screens, the build, the
// merge and the importer use the members directly: a plan's entry of a
// 16-entry array by plan, a group offset at plan x 32 + group.
class CDClfPlans : public CDConfigItem, public ConfigSingleton<CDClfPlans> {
 public:
  static constexpr int kPlans = 16;
  static constexpr int kGroups = 32;
  // Plans from here on count in the checksum only where they differ from the defaults.
  static constexpr int kFirstLaterPlan = 8;
  // The handset limits of the group offsets, and of the offset time in
  // minutes and seconds.
  static constexpr ValueRange kGroupOffsetLimitRange = kByteRange;
  static constexpr ValueRange kOffsetMinutesLimitRange = kByteRange;
  static constexpr ValueRange kOffsetSecondsLimitRange{0, 59};
  // The handset limits keep their minimum at or below their maximum
  // (LimitPair): the group offsets as stored, the plan offsets as seconds
  // (minutes x 60 + seconds). The ranges give the values each end may take
  // while the other holds its value.
  static constexpr bool LimitsInOrder(long long min, long long max) { return LimitPair::InOrder(min, max); }
  static constexpr ValueRange GroupOffsetMinRange(long long max) {
    return LimitPair::LowEndRange(kGroupOffsetLimitRange, max);
  }
  static constexpr ValueRange GroupOffsetMaxRange(long long min) {
    return LimitPair::HighEndRange(kGroupOffsetLimitRange, min);
  }
  static constexpr long long OffsetSeconds(long long minutes, long long seconds) {
    return minutes * 60 + seconds;
  }
  static constexpr ValueRange kOffsetLimitSecondsRange{
      kOffsetMinutesLimitRange.low * 60 + kOffsetSecondsLimitRange.low,
      kOffsetMinutesLimitRange.high * 60 + kOffsetSecondsLimitRange.high};
  static constexpr ValueRange OffsetMinLimitRange(long long maxSeconds) {
    return LimitPair::LowEndRange(kOffsetLimitSecondsRange, maxSeconds);
  }
  static constexpr ValueRange OffsetMaxLimitRange(long long minSeconds) {
    return LimitPair::HighEndRange(kOffsetLimitSecondsRange, minSeconds);
  }
  static constexpr std::uint8_t kNotSet = 255;  // a group not used, an entry or exit point not set
  // A group offset from here on (254, or 255 for a blank box) leaves the group out of its plan.
  static constexpr std::uint8_t kFirstUnusedOffset = 254;
  // A plan's cycle time, in seconds: 0 is no cycle time, which only a plan
  // without a group in it may have. The CLF plans screen and the translation
  // ask this.
  static constexpr ValueRange CycleTimeRange(bool groupsUsed) {
    return groupsUsed ? ValueRange{1, kByteRange.high} : kByteRange;
  }
  // Whether a stored group offset puts its group in the plan.
  static constexpr bool UsesGroup(long long offset) { return offset < kFirstUnusedOffset; }
  // Whether the plan's stored group offsets put a group in it.
  bool UsesGroups(int plan) const;
  static const QString kNoBaseDate;  // "xx/xx/xx"

  static QString GetSectionHeader();

  void CalculateCrc(std::uint8_t* crc) override;
  int Load(TextLineFile& file) override;
  // A line keyed by its place (its first number) stands for that place.
  QString LineIdentity(const QString& line) const override;
  int Save(TextLineFile& file) override;

  QString GetBaseTime() const { return m_baseTime; }
  QString GetBaseDate() const { return m_baseDate; }
  // The base time as "HH:mm:ss", the date day first or "xx/xx/xx"; a text
  // that could break the section (a line break, "**EOO") is refused: false.
  bool SetBaseTime(const QString& time);
  bool SetBaseDate(const QString& date);

  // Plan p's group g at p x 32 + g.
  ByteArray m_groupOffsets;
  // One entry per plan.
  ByteArray m_offsetMins;
  ByteArray m_offsetSecs;
  ByteArray m_cycleTime;  // 0 = none given
  ByteArray m_entryPoint;
  ByteArray m_exitPoint;
  ByteArray m_smoothSlow;  // the screen allows 0-150
  ByteArray m_smoothFast;  // the screen allows 0-80
  ByteArray m_set;         // the influence set of the plan
  std::uint8_t m_reentryMins = 0;
  std::uint8_t m_reentrySecs = 0;
  std::uint8_t m_reentryReq = 0;  // 1 = re-entry required
  QString m_baseTime = QStringLiteral("00:00:00");
  QString m_baseDate = kNoBaseDate;
  std::uint8_t m_offsetMinMinutes = 0;
  std::uint8_t m_offsetMinSeconds = 0;
  std::uint8_t m_offsetMaxMinutes = 255;
  std::uint8_t m_offsetMaxSeconds = 59;
  std::uint8_t m_groupOffsetMin = 0;
  std::uint8_t m_groupOffsetMax = 255;

 private:
  friend class ConfigSingleton<CDClfPlans>;
  CDClfPlans();

  StringFieldMap m_textFields;
  ByteFieldMap m_flagFields;
  ByteArrayFieldMap m_arrayFields;
  ByteFieldMap m_byteFields;
};
