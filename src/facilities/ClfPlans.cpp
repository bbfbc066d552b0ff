/*
 * Holds the cableless linking plans: per-plan byte arrays, a flat table of group offsets, and
 * single values for base time, base date, re-entry and limits. Tables of keys and member pointers
 * drive the constructor, the checksum and saving, and the constructor fills the key maps that Load
 * searches. A new table row therefore takes effect in all of these at once, and its position
 * affects both the file and the checksum.
 */
#include "facilities/ClfPlans.h"

#include "datamodel/StorableText.h"
#include "facilities/IndexedLine.h"

namespace {

const QString kHeader = QStringLiteral("[ClfPlans]");
const QString kGroupOffsetKey = QStringLiteral("Group Offset:");
const QString kBaseTimeKey = QStringLiteral("Base Time:");
const QString kBaseDateKey = QStringLiteral("Base Date:");
const QString kReentryReqKey = QStringLiteral("Reentry Req:");
constexpr const char* kClassName = "CDClfPlans";

struct PlanArray {
  const char* key;
  ByteArray CDClfPlans::*member;
  // The value each plan starts with; for later plans it is also the value the checksum leaves out.
  std::uint8_t fill;
  bool countedWhenZero;  // the smoothing factors count only when set
};

// In file order; the checksum takes a plan's entries in this order too.
const PlanArray kPlanArrays[] = {
    {"Offset (mins):", &CDClfPlans::m_offsetMins, 0, true},
    {"Offset (secs):", &CDClfPlans::m_offsetSecs, 0, true},
    {"Cycle Time:", &CDClfPlans::m_cycleTime, 0, true},
    {"Entry Point:", &CDClfPlans::m_entryPoint, CDClfPlans::kNotSet, true},
    {"Exit Point:", &CDClfPlans::m_exitPoint, CDClfPlans::kNotSet, true},
    {"Smooth Slow:", &CDClfPlans::m_smoothSlow, 0, false},
    {"Smooth Fast:", &CDClfPlans::m_smoothFast, 0, false},
    {"Set:", &CDClfPlans::m_set, 0, true},
};

struct SingleByte {
  const char* key;
  std::uint8_t CDClfPlans::*member;
};

// Kept apart from the limits because they take another place: in the checksum these come before
// the plans and the limits after them, and in the file the re-entry flag and base texts lie
// between the two groups.
const SingleByte kReentryBytes[] = {
    {"Reentry Time (mins):", &CDClfPlans::m_reentryMins},
    {"Reentry Time (secs):", &CDClfPlans::m_reentrySecs},
};

// In file and checksum order.
const SingleByte kLimits[] = {
    {"OffsetMinMinutes:", &CDClfPlans::m_offsetMinMinutes},
    {"OffsetMinSeconds:", &CDClfPlans::m_offsetMinSeconds},
    {"OffsetMaxMinutes:", &CDClfPlans::m_offsetMaxMinutes},
    {"OffsetMaxSeconds:", &CDClfPlans::m_offsetMaxSeconds},
    {"GroupOffsetMin:", &CDClfPlans::m_groupOffsetMin},
    {"GroupOffsetMax:", &CDClfPlans::m_groupOffsetMax},
};

}  // namespace

const QString CDClfPlans::kNoBaseDate = QStringLiteral("xx/xx/xx");

bool CDClfPlans::UsesGroups(int plan) const {
  for (int group = 0; group < kGroups; ++group) {
    const std::size_t at = std::size_t(plan) * kGroups + group;
    // The bound check makes a plan number outside the table yield false instead of reading past
    // the end.
    if (at < m_groupOffsets.size() && UsesGroup(m_groupOffsets[at])) return true;
  }
  return false;
}

CDClfPlans::CDClfPlans() : m_groupOffsets(std::size_t(kPlans) * kGroups, kNotSet) {
  for (const PlanArray& array : kPlanArrays) {
    // The array is sized and filled before use, one entry per plan. The maps keep addresses of
    // this object's own members, so they are valid only as long as the object stays where it is;
    // assigning new contents to a member does not disturb them.
    this->*array.member = ByteArray(kPlans, array.fill);
    m_arrayFields.insert(QLatin1String(array.key), &(this->*array.member));
  }
  for (const SingleByte& field : kReentryBytes)
    m_byteFields.insert(QLatin1String(field.key), &(this->*field.member));
  for (const SingleByte& field : kLimits)
    m_byteFields.insert(QLatin1String(field.key), &(this->*field.member));
  m_flagFields.insert(kReentryReqKey, &m_reentryReq);
  m_textFields.insert(kBaseTimeKey, &m_baseTime);
  m_textFields.insert(kBaseDateKey, &m_baseDate);
}

QString CDClfPlans::GetSectionHeader() { return kHeader; }

bool CDClfPlans::SetBaseTime(const QString& time) {
  // Refused text leaves the previous value in place, and the caller learns of it from the false
  // result.
  if (!IsStorableLineText(time)) return false;
  m_baseTime = time;
  return true;
}

bool CDClfPlans::SetBaseDate(const QString& date) {
  if (!IsStorableLineText(date)) return false;
  m_baseDate = date;
  return true;
}

// Works plan by plan, each plan's array values followed by its group offsets, whereas the file is
// written array by array. The order of the calls is part of the result, so moving one changes the
// checksum of unchanged data.
void CDClfPlans::CalculateCrc(std::uint8_t* crc) {
  AddStringToCrc(crc, m_baseTime);
  // The placeholder date adds nothing, so a configuration without a base date has the same
  // checksum as if the field did not exist.
  if (m_baseDate != kNoBaseDate) AddStringToCrc(crc, m_baseDate);
  AddByteToCrc(crc, &m_reentryReq);
  for (const SingleByte& field : kReentryBytes) AddByteToCrc(crc, &(this->*field.member));
  for (int plan = 0; plan < kPlans; ++plan) {
    const bool always = plan < kFirstLaterPlan;
    for (const PlanArray& array : kPlanArrays) {
      const std::uint8_t& value = (this->*array.member)[plan];
      // In the earlier plans a zero cycle time counts but a zero smoothing factor does not. From
      // kFirstLaterPlan on, only a value that differs from its fill counts: an entry point of
      // kNotSet is left out, while an entry point of 0 is included.
      if (always ? (array.countedWhenZero || value != 0) : value != array.fill) AddByteToCrc(crc, &value);
    }
    for (int group = 0; group < kGroups; ++group) {
      const std::uint8_t& offset = m_groupOffsets[std::size_t(plan) * kGroups + group];
      if (always || offset != kNotSet) AddByteToCrc(crc, &offset);
    }
  }
  for (const SingleByte& field : kLimits) AddByteToCrc(crc, &(this->*field.member));
}

QString CDClfPlans::LineIdentity(const QString& line) const {
  const QString key = KeyOf(line);
  // The group offset key occurs once per plan, so the key alone would not tell those lines apart;
  // the other keys are written once.
  return key == kGroupOffsetKey ? RepeatedByPlace(line) : key;
}

int CDClfPlans::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        // The loaders are tried in turn until one accepts the line, and a line that none accepts
        // is handled as UnmatchedLine::DeveloperMessage directs.
        return LoadStringField(line, m_textFields) || LoadFlagField(line, m_flagFields) ||
               LoadByteArrayField(line, m_arrayFields, kPlans, true, false) ||
               LoadByteField(line, m_byteFields) ||
               LoadIndexedLine(line, kGroupOffsetKey, m_groupOffsets, kPlans);
      },
      UnmatchedLine::DeveloperMessage);
}

int CDClfPlans::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kHeader, [this](TextLineFile& out) {
    // Group offsets take one line per plan, while each array below takes a single line holding the
    // values of all plans.
    for (int plan = 0; plan < kPlans; ++plan)
      out.WriteString(IndexedLine(kGroupOffsetKey, m_groupOffsets, plan));
    for (const PlanArray& array : kPlanArrays)
      WriteByteArrayField(out, QLatin1String(array.key), this->*array.member);
    for (const SingleByte& field : kReentryBytes)
      WriteNumberField(out, QLatin1String(field.key), this->*field.member);
    WriteNumberField(out, kReentryReqKey, m_reentryReq);
    WriteStringField(out, kBaseTimeKey, m_baseTime);
    WriteStringField(out, kBaseDateKey, m_baseDate);
    for (const SingleByte& field : kLimits)
      WriteNumberField(out, QLatin1String(field.key), this->*field.member);
  });
}
