#pragma once

#include <cstdint>

#include "datamodel/ConfigItem.h"

// The phase, stage and stream arrays report an index outside them as a
// developer message (shown when the phase-structure debug flag is set) that
// names the index and the array's upper bound, and the caller goes on.

// Shows `format` with the index and the upper bound as its two %d values.
void ReportIndexOutside(const char* format, int index, int upperBound);

// The entry at `index`, or `missing` after reporting `format`.
std::uint8_t ReadEntry(const ByteArray& array, std::uint8_t index, const char* format,
                       std::uint8_t missing = 255);

// Stores `value` at `index` and returns 0, or reports `format` and returns 1.
int WriteEntry(ByteArray& array, std::uint8_t index, std::uint8_t value, const char* format);
