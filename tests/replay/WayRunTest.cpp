// SPDX-License-Identifier: MIT
#include "replay/WayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Inspect.h"
#include "platform/Engine.h"
#include "replay/RunPlayback.h"
#include "scenes/BoardDecoder.h"
#include "scenes/LevelPack.h"

namespace tw {
namespace {

// A board drawn top row first: '#' wall, 'B' ball, 'E' exit, 'T' time boost, 'K' key,
// 'P' teleport, 'X' teleport exit. Keys mode when it has a key.
struct Drawn {
  CellGrid grid;
  std::vector<Vec2> balls;  // places as the recorder takes them
};

Drawn Draw(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  Drawn d{CellGrid(w, h), {}};
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      const CellPos c{x, h - 1 - r};
      switch (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]) {
        case '#':
          d.grid.Block(c);
          break;
        case 'B':
          d.balls.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
          break;
        case 'E':
          d.grid.AddPiece(PieceKind::EXIT, c);
          break;
        case 'T':
          d.grid.AddPiece(PieceKind::TIME_BOOST, c);
          break;
        case 'P':
          d.grid.AddPiece(PieceKind::TELEPORT, c);
          break;
        case 'X':
          d.grid.AddPiece(PieceKind::TELEPORT_EXIT, c);
          break;
        case 'K':
          d.grid.AddPiece(PieceKind::KEY, c);
          d.grid.SetKeyMode(true);
          break;
        default:
          break;
      }
    }
  }
  return d;
}

std::string Kinds(const RunRecording& run) {
  std::string s;
  for (const RunEvent& e : run.events) s += "BKTE"[static_cast<int>(e.kind)];
  return s;
}

struct WayCase {
  const char* name;
  std::vector<std::string> rows;
  std::string events;  // B boost, K key, T teleport, E exit, in order
  Vec2 end;            // where the last ball ends, in cells
};

class WayRunCases : public ::testing::TestWithParam<WayCase> {};

TEST_P(WayRunCases, RollsToTheExitTakingWhatLiesOnTheWay) {
  const WayCase& c = GetParam();
  const Drawn d = Draw(c.rows);
  const auto run = WayRun(d.grid, d.balls, d.grid.KeyMode() ? Mode::TWO : Mode::ONE, 77);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->mapChecksum, 77u);
  EXPECT_EQ(Kinds(*run), c.events);
  const int last = static_cast<int>(run->balls.size()) - 1;
  const Vec2 end = RunPlaceAt(*run, last, run->Seconds() + 1);
  EXPECT_NEAR(end.x, c.end.x, 1e-4);
  EXPECT_NEAR(end.y, c.end.y, 1e-4);
  // Along the corridors, one cell at a time: never through a wall, never a slide across the
  // board but at a teleport's jump.
  for (std::size_t b = 0; b < run->balls.size(); ++b) {
    const auto& track = run->balls[b];
    for (std::size_t i = 0; i < track.size(); ++i) {
      const CellPos cell{static_cast<int>(std::lround(track[i].x)),
                         static_cast<int>(std::lround(track[i].y))};
      EXPECT_FALSE(d.grid.Blocked(cell)) << c.name << " ball " << b << " sample " << i;
      if (i == 0) continue;
      const float step = (track[i] - track[i - 1]).Magnitude();
      bool jump = false;
      for (const RunEvent& e : run->events) {
        jump |= e.kind == RunEventKind::TELEPORT && e.sample == static_cast<int>(i);
      }
      if (!jump) {
        EXPECT_LT(step, 0.5f) << c.name << " ball " << b << " sample " << i;
      }
    }
  }
  // A well-formed run: it writes and reads back as the recorder's do.
  RunRecording back;
  std::string error;
  EXPECT_TRUE(DecodeRun(EncodeRun(*run), back, error)) << error;
}

const WayCase kWayCases[] = {
    {"Straight", {".......", ".B...E.", "......."}, "E", {5, 1}},
    {"RoundAWall", {"..B....", "####...", ".E.....", "......."}, "E", {1, 1}},
    {"BoostOnTheWay", {".......", ".B.T.E.", "......."}, "BE", {5, 1}},
    {"BoostOffTheWayStays", {"...T...", ".B...E.", "......."}, "E", {5, 1}},
    // The exit beside the ball is locked: the key at the far end first.
    {"KeyBeforeExit", {".......", "EB...K.", "......."}, "KE", {0, 1}},
    // Walled in with a teleport: the jump goes to the exit the way continues from.
    {"Teleport", {"X#.....", "##.....", "BP#..XE", "###...."}, "TE", {6, 1}},
    // Two balls, one after the other.
    {"TwoBalls", {".B..E..", ".......", ".B...E."}, "EE", {5, 0}},
};

INSTANTIATE_TEST_SUITE_P(Boards, WayRunCases, ::testing::ValuesIn(kWayCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WayRun, PausesAtEachTurnAndTakesAPersonsTime) {
  // Right 4 cells, down 2, left 4: three straights, two turns.
  const Drawn d = Draw({".B...", "####.", ".....", "E...."});
  const auto run = WayRun(d.grid, d.balls, Mode::ONE, 1);
  ASSERT_TRUE(run);
  const double rolling = 1.5 * (3 + 3 + 4) / kWayCellsPerSecond;
  EXPECT_NEAR(run->Seconds(), rolling + 2 * kWayTurnSeconds, 0.002);
  // At the first corner it stands a moment, as a person takes in the turn.
  const double corner = 1.5 * 3 / kWayCellsPerSecond;
  const Vec2 a = RunPlaceAt(*run, 0, corner + 0.01);
  const Vec2 b = RunPlaceAt(*run, 0, corner + kWayTurnSeconds - 0.06);
  EXPECT_NEAR(a.x, 4, 0.02);
  EXPECT_NEAR(b.x, 4, 0.02);
  EXPECT_NEAR(b.y, 3, 0.02);
}

TEST(WayRun, TheSecondBallWaitsForTheFirstToBeIn) {
  const Drawn d = Draw({".B..E..", ".......", ".B...E."});
  const auto run = WayRun(d.grid, d.balls, Mode::ONE, 1);
  ASSERT_TRUE(run);
  const double firstIn = RunBallInSeconds(*run, 0);
  EXPECT_GT(firstIn, 0);
  EXPECT_EQ(RunPlaceAt(*run, 1, firstIn - 0.05).x, d.balls[1].x) << "still at its start";
  EXPECT_GT(RunPlaceAt(*run, 1, firstIn + 0.5).x, d.balls[1].x);
}

TEST(WayRun, ABallWithNoWayStaysAndABoardWithoutBallsHasNone) {
  const Drawn shut = Draw({"###..", "#B#.E", "###.."});
  const auto run = WayRun(shut.grid, shut.balls, Mode::ONE, 1);
  ASSERT_TRUE(run);
  EXPECT_TRUE(run->events.empty());
  EXPECT_EQ(RunPlaceAt(*run, 0, 3).x, shut.balls[0].x);
  EXPECT_EQ(WayRun(shut.grid, {}, Mode::ONE, 1), nullptr);
}

// The way of every shipped level reaches its exit, every ball, and well within the level's
// clock: a way slower than the clock would show the player a way that loses. With
// TILTWICK_PRINT_WAY_TIMES=1 it prints each level's way time against its par and limit.
TEST(WayRun, TheWayOfEveryShippedLevelReachesTheExitWithinItsClock) {
  const bool print = std::getenv("TILTWICK_PRINT_WAY_TIMES") != nullptr;
  for (const bool keys : {false, true}) {
    LevelPack pack;
    std::string error;
    ASSERT_TRUE(LoadLevelPack(PackDirectory(keys), pack, error)) << error;
    Engine engine;
    SetBoardCamera(engine, ScreenSize{});
    const Mode mode = keys ? Mode::TWO : Mode::ONE;
    const BoardDecoder decoder(engine, mode);
    double share = 0;
    double worst = 0;
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
      const auto map = pack.maps.Get(i, error);
      ASSERT_TRUE(map) << error;
      const CellGrid board = decoder.Decode(*map);
      engine.Frame(0);
      std::vector<Vec2> places;
      for (CellPos c : board.PiecesOf(PieceKind::BALL)) {
        places.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
      }
      const auto run = WayRun(board, places, mode, 0);
      ASSERT_TRUE(run) << i;
      int in = 0;
      for (const RunEvent& e : run->events) in += e.kind == RunEventKind::EXIT ? 1 : 0;
      EXPECT_EQ(in, static_cast<int>(places.size())) << (keys ? "keys " : "classic ") << i + 1;
      const LevelEntry& level = pack.levels[i];
      const double ofLimit = run->Seconds() / level.timeLimit;
      EXPECT_LT(ofLimit, 0.8) << (keys ? "keys " : "classic ") << i + 1;
      share += ofLimit;
      worst = std::max(worst, ofLimit);
      if (print) {
        std::printf("%s %2zu: way %5.1f s, par %3d s, limit %3d s\n", keys ? "keys" : "classic",
                    i + 1, run->Seconds(), level.par, level.timeLimit);
      }
    }
    if (print) {
      std::printf("%s: the way takes %.0f%% of the limit on average, %.0f%% at most\n",
                  keys ? "keys" : "classic", 100 * share / pack.levels.size(), 100 * worst);
    }
  }
}

}  // namespace
}  // namespace tw
