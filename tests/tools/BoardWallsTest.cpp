// SPDX-License-Identifier: MIT
// Walls as the decoder makes them, and the share of them two boards have in common: what
// keeps a Keys board from being a Classic board again.
#include "BoardWalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextMap.h"

namespace tw {
namespace {

TEST(BoardWalls, ARunOfTwoOrMoreIsOneWallAndALonePixelNone) {
  const std::vector<WallRun> runs =
      WallRuns(MapFromText({"......", ".####.", "......", ".#..#.", ".#...."}));
  // The row of four across; the two up the left; the lone pixel makes none.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (WallRun{1, 0, 2, false}));
  EXPECT_EQ(runs[1], (WallRun{1, 3, 4, true}));
}

TEST(BoardWalls, SharedWallsCountsTheSameWallsInTheSamePlaces) {
  const Image a = MapFromText({"......", ".####.", "......", ".#..#.", ".#..#."});
  struct Case {
    const char* what;
    Image b;
    double share;
  };
  const Case cases[] = {
      {"the same board", a, 1.0},
      {"the long wall moved a row", MapFromText({".####.", "......", "......", ".#..#.", ".#..#."}),
       0.5},
      {"the long wall cut short", MapFromText({"......", ".###..", "......", ".#..#.", ".#..#."}),
       0.5},
      {"no walls", MapFromText({"......", "......", "......", "......", "......"}), 0.0},
      {"another size", MapFromText({".....", ".####", ".....", ".#..#", ".#..#"}), 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SharedWalls(a, c.b), c.share) << c.what;
  EXPECT_DOUBLE_EQ(SharedWalls(MapFromText({"......", "......"}), a), 0.0)
      << "a board without walls";
}

}  // namespace
}  // namespace tw
