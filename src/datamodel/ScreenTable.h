#pragma once

#include <array>
#include <cstdint>

// One row of the fixed tree of edit screens. Entry 0 of the navigator is the
// root; these rows are entries 1 to 99, in tree order.
struct ScreenRow {
  int titleId;             // string-table number of the title
  std::uint8_t level;      // depth in the tree, 0 at the top
  bool heading;            // a group heading, never shown as a form
  std::uint16_t screenId;  // form type 1 to 84; headings 100 to 116 and 120
  std::int32_t threshold;  // lowest complexity level at which the screen applies
  std::uint32_t mask;      // feature-mask bits, any one of which makes it apply
};

inline constexpr int kScreenRowCount = 99;

// The rows in table order.
extern const std::array<ScreenRow, kScreenRowCount> kScreenTable;
