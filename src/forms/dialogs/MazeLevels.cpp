/*
 * Keeps the maze levels as text drawings and turns them into bit masks, one for passages and one
 * for coins in each row. The first use of All() converts every drawing and keeps the result until
 * the program ends. Level() picks from that same array, so references from either one stay valid
 * and later calls convert nothing.
 */
#include "forms/dialogs/MazeLevels.h"

#include <algorithm>

namespace {

// Drawn as they are seen from above: '#' wall, '.' floor, 'o' floor with a coin.
struct LevelDrawing {
  const char* title;
  // Each drawing needs kSize rows of kSize characters, because FromDrawing() reads that whole
  // square without checking: a row left out would be a null pointer, and a shorter one would be
  // read past its end.
  const char* rows[MazeLevel::kSize];
};

// clang-format off
const LevelDrawing kDrawings[MazeLevels::kCount] = {
    {"Into the Maze",
     {
         "################",
         "#..o.....#.....#",
         "#.####.#.#.###.#",
         "#.#..o.#...#o..#",
         "#.#.####.###.#.#",
         "#...#....#...#.#",
         "###.#.##.#.###.#",
         "#o..#..#...#..o#",
         "#.####.#####.#.#",
         "#......#...#.#.#",
         "#.####.#.#.#.#.#",
         "#.#o...#.#...#.#",
         "#.#.####.#####.#",
         "#.#..o.....o...#",
         "#..........#...#",
         "################",
     }},
    {"Long Corridors",
     {
         "################",
         "#o.............#",
         "#.############.#",
         "#.#o.........#.#",
         "#.#.########.#.#",
         "#.#.#o.....#.#.#",
         "#.#.#.####.#.#.#",
         "#.#.#.#o.#.#.#.#",
         "#.#.#.#....#.#o#",
         "#.#.#.####.#.#.#",
         "#.#........#.#.#",
         "#.#.########.#.#",
         "#......o.....#.#",
         "#.############.#",
         "#......o......o#",
         "################",
     }},
    {"The Cellars",
     {
         "################",
         "#...#...#...#.o#",
         "#.#.#.#.#.#.#.##",
         "#o#...#...#...##",
         "#.############.#",
         "#..............#",
         "##.#.#.#.#.#.#.#",
         "#o.#o#.#.#o#.#o#",
         "##.#.#.#.#.#.#.#",
         "#..............#",
         "#.####.##.####.#",
         "#.#o.#.##.#..#.#",
         "#.#..#....#.o#.#",
         "#.##.######.##.#",
         "#..............#",
         "################",
     }},
    {"Crossroads",
     {
         "################",
         "#o.....#......o#",
         "#.####.#.####..#",
         "#.#..........#.#",
         "#.#.###.####.#.#",
         "#...#o....o#...#",
         "###.#.####.#.###",
         "#o..#.#..#.#..o#",
         "#.###.#..#.###.#",
         "#.....#..#.....#",
         "#.#####.##.###.#",
         "#.#o.........#.#",
         "#.#.###.####.#.#",
         "#...#.....o#...#",
         "#.....#........#",
         "################",
     }},
    {"The Last Hall",
     {
         "################",
         "#o#o#o#o#o#o#o.#",
         "#.#.#.#.#.#.#.##",
         "#..............#",
         "#.############.#",
         "#.#..........#.#",
         "#.#.########.#.#",
         "#.#.#......#.#.#",
         "#.#.#.####.#.#.#",
         "#...#.#o.#.#...#",
         "###.#.#..#.###.#",
         "#...#.##.#.....#",
         "#.###....#####.#",
         "#.#...##.....#.#",
         "#...#....#.....#",
         "################",
     }},
};
// clang-format on

MazeLevel FromDrawing(const LevelDrawing& drawing) {
  MazeLevel level;
  level.title = drawing.title;
  for (int y = 0; y < MazeLevel::kSize; ++y) {
    for (int x = 0; x < MazeLevel::kSize; ++x) {
      const char cell = drawing.rows[y][x];
      // Bit x stands for column x, so the leftmost column is the lowest bit. The row
      // "#..o.....#.....#" gives passages 0x7DFE (columns 1 to 8 and 10 to 14) and coins 0x0008
      // (column 3).
      const auto bit = static_cast<std::uint16_t>(1u << x);
      // Anything but a wall can be walked on, so a coin's cell sets its bit in both masks.
      if (cell != '#') level.passages[y] |= bit;
      if (cell == 'o') level.coins[y] |= bit;
    }
  }
  return level;
}

}  // namespace

const std::array<MazeLevel, MazeLevels::kCount>& MazeLevels::All() {
  // The language runs this initialiser once, even when several threads make the first call
  // together.
  static const std::array<MazeLevel, kCount> levels = [] {
    std::array<MazeLevel, kCount> built;
    for (int i = 0; i < kCount; ++i) built[i] = FromDrawing(kDrawings[i]);
    return built;
  }();
  return levels;
}

// An index out of range is clamped, not refused: -1 gives the first level and kCount the last.
const MazeLevel& MazeLevels::Level(int index) { return All()[std::clamp(index, 0, kCount - 1)]; }
