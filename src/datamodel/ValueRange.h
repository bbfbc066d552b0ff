#pragma once

#include <cstdint>

// The values a stored number may take. A data object names the range of
// each of its numeric fields once, beside its field table, and every screen
// that edits the field, both importers and the translation read that one
// constant, so that all of them check the same limits.
struct ValueRange {
  long long low = 0;
  long long high = 0;

  constexpr bool Contains(long long value) const { return value >= low && value <= high; }
};

// What a byte field can hold.
inline constexpr ValueRange kByteRange{0, 255};
// What a 16-bit unsigned field can hold.
inline constexpr ValueRange kUnsigned16Range{0, 65535};
