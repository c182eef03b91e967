// SPDX-License-Identifier: MIT
// The bot wins ordinary mazes through the real mode scene: perfect mazes (corridors and
// walls one cell wide, made by the recursive backtracker) from small to the largest board,
// in both modes, by keyboard-strength axes and by tilt. Teleports make it plan again where
// it lands, and in mode two the relock sends it back for the key. The human model steers
// the same routes as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Maze.h"
#include "autoplay/PlayMap.h"
#include "platform/Image.h"

namespace tw {
namespace {

// A perfect maze with the ball and the exit at the two ends of its longest path, and in
// mode two the key in the dead end farthest off that path.
Image PerfectMaze(int columns, int rows, unsigned seed, bool withKey) {
  std::mt19937 rng(seed);
  Maze maze(columns, rows, 1);
  maze.CarveBacktracker(rng);
  auto farthest = [&](Room from) {
    std::vector<int> d = maze.Distances(from);
    Room best = from;
    for (int k = 0; k < maze.RoomCount(); ++k) {
      if (d[static_cast<std::size_t>(k)] > d[static_cast<std::size_t>(maze.Index(best))]) {
        best = maze.RoomAt(k);
      }
    }
    return best;
  };
  const Room ball = farthest({0, 0});
  const Room exit = farthest(ball);
  Image map = maze.Draw();
  DrawPiece(map, maze.PixelOf(ball), PieceKind::BALL);
  DrawPiece(map, maze.PixelOf(exit), PieceKind::EXIT);
  if (withKey) {
    const std::vector<Room> path = maze.Path(ball, exit);
    Room key = ball;
    int bestOff = -1;
    for (Room d : maze.DeadEnds()) {
      if (d == ball || d == exit) continue;
      int off = 1 << 30;
      for (Room p : path)
        off = std::min(off, maze.Distances(p)[static_cast<std::size_t>(maze.Index(d))]);
      if (off > bestOff) {
        bestOff = off;
        key = d;
      }
    }
    DrawPiece(map, maze.PixelOf(key), PieceKind::KEY);
  }
  return map;
}

struct MazeCase {
  Mode mode;
  int columns;
  int rows;
  PlayInput input;
  unsigned seed;
};

void PrintTo(const MazeCase& c, std::ostream* os) {
  *os << c.columns * 2 << "x" << c.rows * 2 << " mode " << (c.mode == Mode::TWO ? "two" : "one")
      << (c.input == PlayInput::TILT ? " tilt" : " keys") << " seed " << c.seed;
}

class BotPlaysMaze : public ::testing::TestWithParam<MazeCase> {};

TEST_P(BotPlaysMaze, Wins) {
  const MazeCase& c = GetParam();
  const Image map = PerfectMaze(c.columns, c.rows, c.seed, c.mode == Mode::TWO);
  PlayOptions options;
  options.mode = c.mode;
  options.input = c.input;
  options.maxSeconds = 400;
  const PlayResult result = PlayMapHeadless(map, options);
  EXPECT_TRUE(result.won) << result.detail;
  // Ordinary progress: a few seconds a room at worst, nothing like wandering.
  EXPECT_LT(result.seconds, 1.5 * c.columns * c.rows) << result.seconds;
  EXPECT_EQ(result.stats.stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Mazes, BotPlaysMaze,
                         ::testing::Values(MazeCase{Mode::ONE, 5, 9, PlayInput::KEYS, 1},
                                           MazeCase{Mode::ONE, 9, 16, PlayInput::KEYS, 2},
                                           MazeCase{Mode::ONE, 14, 24, PlayInput::KEYS, 3},
                                           MazeCase{Mode::ONE, 14, 24, PlayInput::TILT, 4},
                                           MazeCase{Mode::TWO, 5, 9, PlayInput::KEYS, 5},
                                           MazeCase{Mode::TWO, 9, 16, PlayInput::KEYS, 6},
                                           MazeCase{Mode::TWO, 14, 24, PlayInput::KEYS, 7},
                                           MazeCase{Mode::TWO, 14, 24, PlayInput::TILT, 8},
                                           MazeCase{Mode::TWO, 8, 14, PlayInput::TILT, 9}));

// Two bands with no way between them but a teleport: the bot must take it, notice the
// jump and plan again from where it lands. In mode two the key lies beyond the teleport,
// since the teleport locks the exit again.
TEST(BotTeleports, TakesTheOnlyWayOnAndPlansAgainWhereItLands) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    std::mt19937 rng(11);
    Maze maze(6, 10, 1);
    for (int k = 0; k < maze.RoomCount(); ++k)
      maze.SetRegion(maze.RoomAt(k), maze.RoomAt(k).j < 5 ? 0 : 1);
    maze.CarveBacktracker(rng);
    Image map = maze.Draw();
    DrawPiece(map, maze.PixelOf({0, 0}), PieceKind::BALL);
    DrawPiece(map, maze.PixelOf({5, 4}), PieceKind::TELEPORT);
    DrawPiece(map, maze.PixelOf({0, 5}), PieceKind::TELEPORT_EXIT);
    DrawPiece(map, maze.PixelOf({5, 9}), PieceKind::EXIT);
    if (mode == Mode::TWO) DrawPiece(map, maze.PixelOf({0, 9}), PieceKind::KEY);
    PlayOptions options;
    options.mode = mode;
    const PlayResult result = PlayMapHeadless(map, options);
    EXPECT_TRUE(result.won) << result.detail;
    EXPECT_EQ(result.stats.teleports, 1);
    // A plan at the start, one after the jump, and in mode two one after the key.
    EXPECT_EQ(result.stats.plans, mode == Mode::TWO ? 3 : 2);
  }
}

// The human model plays the bot's route as a person would: it still wins, more slowly,
// and the same seed gives the same run.
TEST(HumanModel, WinsMoreSlowlyThanTheBotAndRepeats) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    SCOPED_TRACE(mode == Mode::TWO ? "mode two" : "mode one");
    const Image map = PerfectMaze(7, 12, 11, mode == Mode::TWO);
    PlayOptions options;
    options.mode = mode;
    const PlayResult bot = PlayMapHeadless(map, options);
    ASSERT_TRUE(bot.won) << bot.detail;
    options.human.enabled = true;
    const PlayResult human = PlayMapHeadless(map, options);
    ASSERT_TRUE(human.won) << human.detail;
    EXPECT_GT(human.seconds, 1.2 * bot.seconds);
    EXPECT_LT(human.seconds, 4 * bot.seconds);
    EXPECT_DOUBLE_EQ(PlayMapHeadless(map, options).seconds, human.seconds);
    const PlayResult mean = PlayHumanModel(map, options);
    ASSERT_TRUE(mean.won) << mean.detail;
    EXPECT_GT(mean.seconds, bot.seconds);
  }
}

}  // namespace
}  // namespace tw
