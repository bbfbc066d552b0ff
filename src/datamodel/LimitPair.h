#pragma once

#include <algorithm>

#include "datamodel/ValueRange.h"

// A pair of limits (the lowest and highest value the controller's handset
// may set) keeps its low end at or below its high end; both ends equal is a
// valid pair. Each end has its own field's range besides, which refuses a
// value beyond the field (a blank box holding the largest int, a negative
// number) on its own: InOrder only compares the ends, as a screen does. The
// ranges give the values of the field that the other end leaves an end, as
// the importers and the translation check and name them.
namespace LimitPair {

constexpr bool InOrder(long long low, long long high) { return low <= high; }
// The values the low end may take while the high end holds high.
constexpr ValueRange LowEndRange(const ValueRange& field, long long high) {
  return {field.low, std::min(field.high, high)};
}
// The values the high end may take while the low end holds low.
constexpr ValueRange HighEndRange(const ValueRange& field, long long low) {
  return {std::max(field.low, low), field.high};
}

}  // namespace LimitPair
