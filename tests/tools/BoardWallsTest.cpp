// SPDX-License-Identifier: MIT
// Walls as the decoder makes them, and the share of them two boards have in common: what
// keeps a Keys board from being a Classic board again.
#include "BoardWalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Rows from the top, '#' a wall pixel, anything else floor.
Image Board(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows.front().size());
  Image map = Image::Filled(w, h, Color::White());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] == '#') {
        map.SetPixel(x, y, Color::Black());
      }
    }
  }
  return map;
}

TEST(BoardWalls, ARunOfTwoOrMoreIsOneWallAndALonePixelNone) {
  const std::vector<WallRun> runs =
      WallRuns(Board({"......", ".####.", "......", ".#..#.", ".#...."}));
  // The row of four across; the two up the left; the lone pixel makes none.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (WallRun{1, 0, 2, false}));
  EXPECT_EQ(runs[1], (WallRun{1, 3, 4, true}));
}

TEST(BoardWalls, SharedWallsCountsTheSameWallsInTheSamePlaces) {
  const Image a = Board({"......", ".####.", "......", ".#..#.", ".#..#."});
  struct Case {
    const char* what;
    Image b;
    double share;
  };
  const Case cases[] = {
      {"the same board", a, 1.0},
      {"the long wall moved a row", Board({".####.", "......", "......", ".#..#.", ".#..#."}), 0.5},
      {"the long wall cut short", Board({"......", ".###..", "......", ".#..#.", ".#..#."}), 0.5},
      {"no walls", Board({"......", "......", "......", "......", "......"}), 0.0},
      {"another size", Board({".....", ".####", ".....", ".#..#", ".#..#"}), 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SharedWalls(a, c.b), c.share) << c.what;
  EXPECT_DOUBLE_EQ(SharedWalls(Board({"......", "......"}), a), 0.0) << "a board without walls";
}

}  // namespace
}  // namespace tw
