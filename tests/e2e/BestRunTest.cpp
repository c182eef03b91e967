// SPDX-License-Identifier: MIT
// The best run through the real scenes: a win keeps its run beside the records, the next
// play races its ghost (which touches nothing), the panel says how the win stood against
// the best, and the run can be watched from the panel and from the grid, with its clock,
// pause, restart and the back key, never counting as a win.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "E2EKit.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "pieces/TimeBoost.h"
#include "platform/Physics.h"
#include "platform/PlayerSettings.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "play/GhostBall.h"
#include "replay/BestRuns.h"
#include "replay/RunPlayback.h"

namespace tw::e2e {
namespace {

class BestRunTest : public E2ETest {
 protected:
  // 0 puts a time boost on the way to the exit; 1 is open once 0 is won.
  std::vector<AsciiLevel> ClassicPack() const override {
    return {{{"........", "........", ".BT..E..", "........", "........"}, 30},
            {{"........", "........", ".B..E...", "........", "........"}, 30}};
  }
  std::string TextOf(const char* path) { return game().Get(path).GetComponent<Text>()->text; }
  // Opens a level from the grid, waits `still` frames, then rolls right to the exit.
  void Win(const char* level, int still) {
    Roll(0);
    ASSERT_TRUE(game().Click(level));
    game().Frames(still);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 40));
    Roll(0);
  }
  std::vector<SceneObject*> Ghosts() {
    std::vector<SceneObject*> ghosts;
    SceneObject& level = game().Get("Level");
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
      SceneObject& child = level.Child(i);
      if (child.GetComponent<GhostBall>() && !child.IsDestroyPending()) ghosts.push_back(&child);
    }
    return ghosts;
  }
  fs::path RunFile(int level) const {
    return root_ / "data" / BestRuns::FileName(Mode::ONE, level);
  }
};

TEST_F(BestRunTest, AWinKeepsItsRunAndTheNextPlayRacesItsGhost) {
  Start(1);
  Win("0", 25);
  EXPECT_TRUE(fs::exists(RunFile(0)));
  EXPECT_LT(fs::file_size(RunFile(0)), 400u) << "a short run is a few hundred bytes";
  EXPECT_TRUE(game().IsShown("LevelComplete/WatchBest"));
  EXPECT_EQ(TextOf("LevelComplete/Against"), "") << "nothing to beat on a first win";
  const int first = Stored("classic.0.bestMs");

  Start(1);  // the game again, from its files
  Roll(0);
  ASSERT_TRUE(game().Click("0"));
  game().Frames(1);
  std::vector<SceneObject*> ghosts = Ghosts();
  ASSERT_EQ(ghosts.size(), 1u);
  SceneObject& ghost = *ghosts[0];
  EXPECT_FALSE(ghost.GetComponent<Rigidbody2D>()) << "no body";
  EXPECT_FALSE(ghost.GetComponent<CircleCollider2D>()) << "no collider";
  const auto* picture = ghost.GetComponent<SpriteRenderer>();
  ASSERT_TRUE(picture);
  EXPECT_LT(picture->color.a, 0.6f) << "see-through";
  EXPECT_LT(picture->sortingOrder, Balls()[0]->GetComponent<SpriteRenderer>()->sortingOrder)
      << "drawn under the real ball, so it never hides it";
  // It follows the run from the level's start: still while the first win stood still.
  const Vec3 start = ghost.Position();
  game().Frames(10);
  EXPECT_EQ(ghost.Position().x, start.x);
  Roll(1);  // no waiting this time: faster than the run kept
  ASSERT_TRUE(ShownWithin("LevelComplete", 40));
  const int second = Stored("classic.0.bestMs");
  ASSERT_LT(second, first);
  EXPECT_EQ(TextOf("LevelComplete/Against"), FormatTimeAgainst(second, first));
  EXPECT_NE(TextOf("LevelComplete/Against").find("faster"), std::string::npos);
  EXPECT_EQ(BestRuns(game().engine().prefs().FilePath().substr(
                         0, game().engine().prefs().FilePath().rfind('/')))
                .Get(Mode::ONE, 0, Controller().LastRecording()->mapChecksum)
                ->timeMs,
            second)
      << "the faster run replaced the one kept";
}

TEST_F(BestRunTest, TheGhostTakesNoPiecesAndTheSettingTurnsItOff) {
  Start(1);
  Win("0", 0);  // a time boost on the way
  Start(1);
  Roll(0);
  ASSERT_TRUE(game().Click("0"));
  SceneObject* boost = Piece<TimeBoost>();
  ASSERT_TRUE(boost);
  const int limit = Clock().Time();
  game().Frames(150);  // the ghost rolls over the boost and into the exit; the ball stays
  ASSERT_EQ(Ghosts().size(), 1u);
  EXPECT_TRUE(boost->GetComponent<TimeBoost>()->inPlay) << "the ghost took nothing";
  EXPECT_LT(Clock().Time(), limit) << "and added no time";
  EXPECT_TRUE(game().IsShown("UI/ReturnMenu")) << "and won nothing";
  EXPECT_LT(Ghosts()[0]->GetComponent<SpriteRenderer>()->color.a, 0.01f) << "it faded once in";

  PlayerSettings off = game().engine().settings();
  off.ghost = false;
  ApplyPlayerSettings(game().engine(), off);
  game().PressRestart();
  game().Frames(1);
  EXPECT_TRUE(Ghosts().empty());
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  game().Frames(1);
  EXPECT_TRUE(Ghosts().empty()) << "kept off in the next game";
}

TEST_F(BestRunTest, WatchingPlaysTheRunWithItsClockAndNeverCountsAsAWin) {
  Start(1);
  Win("0", 10);
  const double seconds = Controller().LastRun().seconds;
  const int best = Stored("classic.0.bestMs");
  ASSERT_TRUE(game().Click("LevelComplete/WatchBest"));
  EXPECT_TRUE(Controller().Watching());
  EXPECT_TRUE(game().IsShown("WatchBanner"));
  EXPECT_EQ(TextOf("WatchBanner/Line"),
            "Best run  " + FormatLevelTime(static_cast<int>(std::lround(seconds * 1000))));
  EXPECT_TRUE(Ghosts().empty()) << "no ghost over the run itself";
  SceneObject* boost = Piece<TimeBoost>();
  ASSERT_TRUE(boost);
  const int limit = Clock().Time();
  // The run plays: the boost is taken where it was and gives its seconds to the clock.
  ASSERT_TRUE(game().RunUntil([&] { return !boost->GetComponent<TimeBoost>()->inPlay; }, 5));
  EXPECT_GT(Clock().Time(), limit);
  ASSERT_TRUE(
      game().RunUntil([&] { return !Controller().Watching(); }, static_cast<float>(seconds) + 3));
  EXPECT_TRUE(game().IsShown("SelectLevel")) << "back to the level list";
  EXPECT_FALSE(game().IsShown("WatchBanner"));
  EXPECT_EQ(Stored("classic.0.bestMs"), best);
  EXPECT_EQ(Stored("level"), 1) << "a watch opens nothing";
}

TEST_F(BestRunTest, AWatchedRunPausesRestartsAndTheBackKeyLeavesIt) {
  Start(1);
  Win("0", 30);
  ASSERT_TRUE(game().Click("LevelComplete/WatchBest"));
  SceneObject* ball = Balls()[0];
  game().Frames(40);
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  const Vec3 paused = ball->Position();
  game().Frames(50);
  EXPECT_EQ(ball->Position().x, paused.x) << "paused, the run waits";
  ASSERT_TRUE(game().Click("UI/Pause/Card/Restart"));
  EXPECT_TRUE(Controller().Watching()) << "Restart starts the run again, still watched";
  game().Frames(1);
  EXPECT_LT(Balls()[0]->Position().x, paused.x) << "from the start";
  game().PressPause();  // the back key: straight out
  EXPECT_FALSE(Controller().Watching());
  EXPECT_TRUE(game().IsShown("SelectLevel"));
  EXPECT_FALSE(game().IsShown("UI/Pause"));
}

TEST_F(BestRunTest, TheGridsWatchSwitchWatchesALevelsRunOrSaysItHasNone) {
  Start(1);
  Win("0", 0);
  Start(1);
  ASSERT_TRUE(game().Click("SelectLevel/Watch"));
  EXPECT_TRUE(game().IsShown("SelectLevel/WatchHint"));
  EXPECT_FALSE(game().IsShown("SelectLevel/Hint"));
  ASSERT_TRUE(game().Click("1"));  // open, never won
  EXPECT_FALSE(Controller().Watching());
  game().Frames(1);
  EXPECT_EQ(TextOf("SelectLevel/WatchHint"), "Level 2 has no best run yet");
  ASSERT_TRUE(game().Click("0"));
  EXPECT_TRUE(Controller().Watching());
  ASSERT_TRUE(game().RunUntil([&] { return !Controller().Watching(); }, 5));
  // The switch is off again: a tap plays.
  game().Frames(1);
  ASSERT_TRUE(game().Click("0"));
  EXPECT_FALSE(Controller().Watching());
  EXPECT_TRUE(game().IsShown("UI/ReturnMenu"));
}

// The list's Watch switch is there only while a level has a best run to watch: not for a new
// player, and not once the only run kept turns out damaged and is set aside.
TEST_F(BestRunTest, TheGridsWatchSwitchIsThereOnlyWhileALevelHasABestRun) {
  Start(1);
  EXPECT_FALSE(game().IsShown("SelectLevel/Watch")) << "a new player has nothing to watch";
  Win("0", 0);
  Start(1);
  EXPECT_TRUE(game().IsShown("SelectLevel/Watch"));
  {
    std::ofstream damaged(RunFile(0), std::ios::binary | std::ios::trunc);
    damaged << "TWRN\x01 not a run";
  }
  Start(1);
  EXPECT_FALSE(game().IsShown("SelectLevel/Watch")) << "the damaged run is no run";
  EXPECT_TRUE(fs::exists(RunFile(0).string() + ".corrupt")) << "set aside";
  EXPECT_TRUE(game().IsShown("0")) << "the level plays on";
}

}  // namespace
}  // namespace tw::e2e
