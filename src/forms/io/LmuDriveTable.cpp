#include "forms/io/LmuDriveTable.h"

#include <algorithm>

#include "datamodel/Phases.h"
#include "datamodel/SiteData.h"
#include "foundation/StringTable.h"
#include "foundation/TextFormat.h"

namespace {

constexpr int kNoDriveText = 40067;       // " "
constexpr int kFirstPhaseLetter = 40321;  // "A", then to "F2"
constexpr int kRedText = 40355;           // "Red"
constexpr int kAmberText = 40356;         // "Amber"
constexpr int kGreenText = 40357;         // "Green"
constexpr int kSwitchedSignText = 40358;  // "S%d"
constexpr int kMaxPhases = 32;
constexpr int kEntriesPerPhase = 4;

}  // namespace

LmuDriveTable::LmuDriveTable(int realPhases, int switchedSigns)
    : m_realPhases(std::clamp(realPhases, 0, kMaxPhases)),
      m_switchedSigns(std::clamp(switchedSigns, 0, 255)) {
  m_entries << LoadText(kNoDriveText);
  const QString dash = QStringLiteral("-");
  for (int p = 0; p < m_realPhases; ++p) {
    const QString letter = LoadText(kFirstPhaseLetter + p);
    m_entries << letter << letter + dash + LoadText(kRedText) << letter + dash + LoadText(kAmberText)
              << letter + dash + LoadText(kGreenText);
  }
  const QString sign = LoadText(kSwitchedSignText);
  for (int s = 1; s <= m_switchedSigns; ++s) m_entries << FormatText(sign, {s});
}

LmuDriveTable LmuDriveTable::Current() {
  const CDSiteData* site = CDSiteData::GetPointer();
  return LmuDriveTable(CDPhases::NumRealPhases(), site ? site->GetNoSwitchedSigns() : 0);
}

int LmuDriveTable::EntryOf(std::uint8_t drive) const {
  const int value = static_cast<std::int8_t>(drive);
  const int phaseEntries = kEntriesPerPhase * m_realPhases;
  if (value == 0) return 0;
  if (value > 0) return value <= phaseEntries ? value : -1;
  return -value <= m_switchedSigns ? phaseEntries - value : -1;
}

std::optional<std::uint8_t> LmuDriveTable::DriveOf(int entry) const {
  const int phaseEntries = kEntriesPerPhase * m_realPhases;
  if (entry < 0 || entry >= m_entries.size()) return std::nullopt;
  const int value = entry <= phaseEntries ? entry : phaseEntries - entry;
  if (value > 127 || value < -128) return std::nullopt;
  return static_cast<std::uint8_t>(static_cast<std::int8_t>(value));
}
