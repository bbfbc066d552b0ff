#pragma once

#include <array>
#include <cstdint>

// The five levels of the hidden maze game. Bit x of row y is column x of
// row y; row 0 is the far (north) side. The border is wall, every level
// starts at column 1, row 14, and each holds 8 coins on floor reachable
// from the start.
struct MazeLevel {
  static constexpr int kSize = 16;
  std::array<std::uint16_t, kSize> passages{};  // bit set: floor
  std::array<std::uint16_t, kSize> coins{};     // bit set: a coin lies there at the start
  const char* title = "";
};

class MazeLevels {
 public:
  static constexpr int kCount = 5;
  static const std::array<MazeLevel, kCount>& All();
  // The level of an index, the last one for an index past it (and the first below 0).
  static const MazeLevel& Level(int index);
};
