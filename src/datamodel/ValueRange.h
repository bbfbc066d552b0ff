#pragma once

#include <climits>
#include <cstdint>

// A field that has no value meaning "none".
inline constexpr long long kNoNone = LLONG_MIN;

// The values a stored number may take. A data object names the range of
// each of its numeric fields once, beside its field table, and every screen
// that edits the field, both importers and the translation read that one
// constant, so that all of them check the same limits.
//
// low to high in steps of step (a time of 0.2 s steps holds its tenths as
// 0, 2, 4, 6 or 8), and the one value outside them that means "none" (a
// blank box: 255 for no stage, 0 for no move), kNoNone when the field has none.
struct ValueRange {
  long long low = 0;
  long long high = 0;
  long long none = kNoNone;
  long long step = 1;

  constexpr bool Contains(long long value) const {
    return value >= low && value <= high && (step <= 1 || (value - low) % step == 0);
  }
  constexpr bool IsNone(long long value) const { return none != kNoNone && value == none; }
  // A value the field may hold: one of its range, or its "none".
  constexpr bool Allows(long long value) const { return Contains(value) || IsNone(value); }
  constexpr bool HasNone() const { return none != kNoNone; }
  // The same range with a value that means "none".
  constexpr ValueRange OrNone(long long noneValue) const { return {low, high, noneValue, step}; }
  constexpr bool operator==(const ValueRange&) const = default;
};

// What a byte field can hold.
inline constexpr ValueRange kByteRange{0, 255};
// What a 16-bit unsigned field can hold.
inline constexpr ValueRange kUnsigned16Range{0, 65535};
// The stored "none" of a stage, phase or stream reference held in a byte.
inline constexpr long long kNoReference = 255;
// The whole seconds and the tenths of a time kept in steps of 0.2 s, up to
// 31.8 s: the controller holds such a time as seconds x 8 + tenths / 2.
inline constexpr ValueRange kFifthSecondsRange{0, 31};
inline constexpr ValueRange kFifthTenthsRange{0, 8, kNoNone, 2};
