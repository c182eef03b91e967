// SPDX-License-Identifier: MIT
// How far a place is along the corridors: what the out-of-time card tells a player, and how
// soon a ball can reach a piece a hint is about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/CellGrid.h"

namespace tw {
namespace {

// Rows from the top, '#' a wall; anything else is floor.
CellGrid Board(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  CellGrid grid(static_cast<int>(rows[0].size()), h);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
      if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] == '#') {
        grid.Block({x, h - 1 - row});
      }
    }
  }
  return grid;
}

struct DistanceCase {
  const char* what;
  std::vector<std::string> rows;
  CellPos start;
  std::vector<CellPos> goals;
  int steps;
};

TEST(StepsToNearest, CountsTheWalkNotTheCrowsDistance) {
  const std::vector<std::string> hairpin = {
      ".....",  // y = 2
      "####.",  // y = 1: the wall between start and goal
      ".....",  // y = 0
  };
  const DistanceCase cases[] = {
      {"round the end of a wall", hairpin, {0, 0}, {{0, 2}}, 10},
      {"the nearer of two goals", hairpin, {0, 0}, {{0, 2}, {3, 0}}, 3},
      {"already there", hairpin, {2, 2}, {{2, 2}}, 0},
      {"walled off", {".#.", ".#.", ".#."}, {0, 0}, {{2, 0}}, -1},
      {"nowhere to go", hairpin, {0, 0}, {}, -1},
      {"from off the board", hairpin, {9, 9}, {{0, 2}}, -1},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_EQ(StepsToNearest(Board(c.rows), c.start, c.goals), c.steps) << c.what;
  }
}

// The whole field from one cell: every cell's steps as StepsToNearest counts them to it.
TEST(StepsFrom, GivesEveryCellTheStepsOfItsWalk) {
  const std::vector<std::vector<std::string>> boards = {
      {".....", "####.", "....."},
      {".#.", ".#.", ".#."},
      {"..#..", ".#...", "...#."},
  };
  for (const auto& rows : boards) {
    const CellGrid grid = Board(rows);
    for (CellPos start : {CellPos{0, 0}, CellPos{2, 2}}) {
      const std::vector<int> steps = StepsFrom(grid, start);
      ASSERT_EQ(steps.size(), grid.CellCount());
      for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
          const int expected = grid.Blocked({x, y}) || grid.Blocked(start)
                                   ? -1
                                   : StepsToNearest(grid, start, {{x, y}});
          EXPECT_EQ(steps[grid.Index({x, y})], expected) << rows[0] << " " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw
