#pragma once

#include <array>
#include <cstddef>

#include "datamodel/ValueRange.h"

class CDSiteData;

// The ranges of the numeric fields of the site data ("[Site Data]:",
// CDSiteData), for the screens that edit them, both importers and the
// translation.
namespace SiteDataRanges {

// A mode's priority level: 1 (highest) to 13; 0 is no level.
inline constexpr ValueRange kPriorityLevelRange{1, 13, 0};
// The modes that have a priority level, in the order they claim it.
enum PriorityMode : int {
  kPriorityPT,
  kPriorityEV,
  kPriorityHC,
  kPriorityMC,
  kPriorityUTC,
  kPriorityMOVA,
  kPriorityMSO,
  kPrioritySelFTVA,
  kPriorityCLF,
  kPriorityBP,
  kPriorityVA,
  kPriorityLRT,
  kPriorityFT,
  kPriorityModes
};
// The name of each mode in the lines about its level (string ids).
inline constexpr std::array<int, kPriorityModes> kPriorityModeNameIds{
    42239, 42240, 42241, 42242, 42243, 42302, 42244, 42245, 42246, 42247, 42248, 42397, 42249};
struct ModeLevel {
  bool on = false;
  int level = 0;
};
enum class LevelCheck { kFree, kNotSet, kTaken };
// A mode that is on needs a level from 1 to 13 that no mode before it that is
// on holds: kNotSet for any other level, kTaken for the level of an earlier
// mode. A mode that is off is kFree whatever its level.
constexpr std::array<LevelCheck, kPriorityModes> CheckPriorityLevels(
    const std::array<ModeLevel, kPriorityModes>& modes) {
  std::array<LevelCheck, kPriorityModes> checks{};
  std::array<bool, kPriorityLevelRange.high + 1> taken{};
  for (std::size_t m = 0; m < modes.size(); ++m) {
    if (!modes[m].on) continue;
    const int level = modes[m].level;
    if (!kPriorityLevelRange.Contains(level))
      checks[m] = LevelCheck::kNotSet;
    else if (taken[static_cast<std::size_t>(level)])
      checks[m] = LevelCheck::kTaken;
    else
      taken[static_cast<std::size_t>(level)] = true;
  }
  return checks;
}
// The stored levels, each mode on as the site data's flags say: the selected
// FT or VA mode with manual control, CLF with either CLF flag, fixed time
// always.
std::array<ModeLevel, kPriorityModes> PriorityModeLevels(const CDSiteData& site);

// The flash on and off times, in milliseconds, in steps of 20 ms.
inline constexpr ValueRange kFlashTimeRange{200, 1260, kNoNone, 20};
// The switched signs a controller takes: 32 with firmware 47514, else 8.
inline constexpr ValueRange kSwitchedSignsRange{0, 8};
inline constexpr ValueRange kSwitchedSigns47514Range{0, 32};
constexpr ValueRange SwitchedSignsRange(bool firmware47514) {
  return firmware47514 ? kSwitchedSigns47514Range : kSwitchedSignsRange;
}
// The most any controller takes, for a reader that does not know the
// firmware yet (an import).
inline constexpr ValueRange kWidestSwitchedSignsRange = kSwitchedSigns47514Range;

}  // namespace SiteDataRanges
