/*
 * Holds two arrays of per-flag bytes and one clearance byte, and moves them between memory, the
 * section's text lines and the checksum. The constructor ties each key to its member, so Load
 * finds the target by key, while Save and CalculateCrc name the members themselves in a fixed
 * order.
 */
#include "facilities/FaultFlags.h"

#include <algorithm>

namespace {
const QString kSectionHeader = QStringLiteral("[FaultFlagCombinations]");
constexpr const char* kClassName = "CDFaultFlags";
// The key's spelling is the file's.
const QString kFlagsToSetKey = QStringLiteral("FlagsToSetConditioing:");
const QString kFlagsToActivateKey = QStringLiteral("FlagsToActivate:");
const QString kClearanceKey = QStringLiteral("AutoSCClearance:");
}  // namespace

CDFaultFlags::CDFaultFlags() : m_flagsToSet(kFlags, 0), m_flagsToActivate(kFlags, 0) {
  // The maps hold the addresses of this object's own members, so a member-by-member copy would
  // still load into the original.
  m_arrayFields.insert(kFlagsToSetKey, &m_flagsToSet);
  m_arrayFields.insert(kFlagsToActivateKey, &m_flagsToActivate);
  m_flagFields.insert(kClearanceKey, &m_autoSCClearance);
}

QString CDFaultFlags::GetSectionHeader() { return kSectionHeader; }

void CDFaultFlags::CopyFlags(ByteArray& flags, const ByteArray& values) {
  // Clearing comes first, so 3 given values leave entries 3 to 63 at 0; values must therefore be a
  // different array from flags.
  flags.assign(kFlags, 0);
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), kFlags), flags.begin());
}

bool CDFaultFlags::SetFlag(ByteArray& flags, int n, std::uint8_t value) {
  if (n < 0 || n >= kFlags) return false;
  // An array of 10 entries set at n = 12 grows to 13, with entries 10 and 11 at 0.
  if (flags.size() <= std::size_t(n)) flags.resize(n + 1, 0);
  flags[n] = value;
  return true;
}

std::uint8_t CDFaultFlags::FlagOf(const ByteArray& flags, int n) {
  return n >= 0 && std::size_t(n) < flags.size() ? flags[n] : 0;
}

int CDFaultFlags::Load(TextLineFile& file) {
  return LoadSection(
      file, kClassName,
      [this](const QString& line) {
        return LoadByteArrayField(line, m_arrayFields, kFlags, true, false) ||
               LoadFlagField(line, m_flagFields);
      },
      UnmatchedLine::UserMessage, UnmatchedWording::ClassFirst);
}

int CDFaultFlags::Save(TextLineFile& file) {
  return SaveSection(file, kClassName, kSectionHeader, [this](TextLineFile& out) {
    WriteByteArrayField(out, kFlagsToSetKey, m_flagsToSet, ElementStyle::BlankBefore);
    WriteByteArrayField(out, kFlagsToActivateKey, m_flagsToActivate, ElementStyle::BlankBefore);
    out.WriteString(kClearanceKey + u' ' + QString::number(m_autoSCClearance) + u'\n');
  });
}

void CDFaultFlags::CalculateCrc(std::uint8_t* crc) {
  for (const std::uint8_t& flag : m_flagsToSet) AddByteToCrc(crc, &flag);
  for (const std::uint8_t& flag : m_flagsToActivate) AddByteToCrc(crc, &flag);
  // The clearance flag counts only when set.
  if (m_autoSCClearance != 0) AddByteToCrc(crc, &m_autoSCClearance);
}
