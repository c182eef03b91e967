// SPDX-License-Identifier: MIT
// A level is the same maze on every screen: the cells the solver, the hints and the panels
// read back from the decoded board (walls by what the ball hits, pieces by their places) are
// the map's own on a phone, a small window and a large one alike, and no piece stands in a
// wall; and a ball that never moved is as far from the exit when the time runs out on any
// of them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ShippedPack.h"

#include "clock/TimeCounter.h"
#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "menu/Hints.h"
#include "platform/Engine.h"
#include "play/GameView.h"
#include "scenes/BoardLevel.h"
#include "scenes/LevelPack.h"
#include "solver/BoardReader.h"
#include "support/GameDriver.h"

namespace tw {
namespace {

std::string Picture(const CellGrid& grid) {
  std::ostringstream out;
  for (int y = grid.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < grid.Width(); ++x) out << (grid.Blocked({x, y}) ? '#' : '.');
    out << '\n';
  }
  return out.str();
}

TEST(BoardReadsAlike, EveryShippedLevelReadsTheSameMazeOnEveryScreen) {
  const int screens[][2] = {{1080, 1920}, {540, 960}, {360, 640}, {270, 480}, {1920, 1080}};
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    const LevelPack pack = ShippedPack(mode);
    std::vector<std::string> first(pack.maps.size());
    for (const auto& screen : screens) {
      Engine engine;
      FitBoardCamera(engine.mainCamera(), screen[0], screen[1]);
      const BoardTemplates templates = CreateBoardTemplates(engine, mode);
      for (std::size_t i = 0; i < pack.maps.size(); ++i) {
        SCOPED_TRACE(pack.levels[i].map + " on " + std::to_string(screen[0]) + "x" +
                     std::to_string(screen[1]));
        BoardLevel level = DecodeBoard(engine, mode, templates, *pack.maps[i]);
        const CellGrid grid = ReadBoard(level.root, level.decoder);
        for (const auto& piece : grid.Pieces()) {
          EXPECT_FALSE(grid.Blocked(piece.cell))
              << "a piece at " << piece.cell.x << "," << piece.cell.y << " reads as a wall";
        }
        const std::string picture = Picture(grid);
        if (first[i].empty()) first[i] = picture;
        EXPECT_EQ(picture, first[i]);
        engine.Destroy(level.root);
        engine.Frame(0);
      }
    }
  }
}

TEST(BoardReadsAlike, ATimeOutMeasuresTheSameWayLeftOnEveryScreen) {
  const int screens[][2] = {{1080, 1920}, {540, 960}, {360, 640}};
  constexpr int kLevels = 8;
  std::vector<int> first;
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen[0]) + "x" + std::to_string(screen[1]));
    GameDriver game({}, screen[0], screen[1]);
    game.Boot(0);
    game.engine().prefs().SetInt("level", kLevels);
    game.engine().prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
    std::vector<int> left;
    for (int i = 0; i < kLevels; ++i) {
      SCOPED_TRACE("classic level " + std::to_string(i + 1));
      game.engine().scenes().Load(1);
      ASSERT_TRUE(game.WaitForScene(1));
      game.Frames(2);
      ASSERT_TRUE(game.Click(std::to_string(i)));
      game.Frames(2);
      game.Get("Clock").GetComponent<TimeCounter>()->SetTime(1);
      ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("OutOfTime"); }, 4));
      left.push_back(game.Get("Level").GetComponent<GameView>()->LastRun().cellsLeft);
      EXPECT_GT(left.back(), 0) << "the ball that never moved is some way from the exit";
    }
    if (first.empty()) first = left;
    EXPECT_EQ(left, first);
  }
}

}  // namespace
}  // namespace tw
