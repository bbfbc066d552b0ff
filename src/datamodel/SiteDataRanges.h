#pragma once

#include "datamodel/ValueRange.h"

// The ranges of the numeric fields of the site data ("[Site Data]:",
// CDSiteData), for the screens that edit them, both importers and the
// translation.
namespace SiteDataRanges {

// A mode's priority level: 1 (highest) to 13; 0 is no level.
inline constexpr ValueRange kPriorityLevelRange{1, 13, 0};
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
