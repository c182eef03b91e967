// SPDX-License-Identifier: MIT
// The controls around a level, played through the real scenes: Restart (the pause card's
// and the restart key), the back key
// (Escape, a phone's back) on every screen, the level number in play, a tap on a locked
// level, and Next after a replay.
#include "E2EKit.h"
#include "pieces/TimeBoost.h"
#include "platform/Audio.h"
#include "platform/UI.h"

namespace tw::e2e {
namespace {

using PlayControlsTest = E2ETest;

TEST_F(PlayControlsTest, RestartPutsTheBallBackAndFillsTheClock) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  const std::size_t pieces = game().Get("Level").ChildCount();
  const Vec3 start = Balls()[0]->Position();
  Roll(0, 1);         // up, away from the exit
  game().Frames(80);  // 1.6 s: the ball has moved, the clock has ticked
  ASSERT_LT(Clock().Time(), 30);
  ASSERT_GT(Balls()[0]->Position().y, start.y + 0.1f);
  Roll(0);
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Restart"));
  EXPECT_FALSE(game().IsShown("UI/Pause"));
  EXPECT_EQ(game().engine().TimeScale(), 1);
  EXPECT_TRUE(game().IsShown("UI/ReturnMenu"));
  EXPECT_EQ(Controller().CurrentLevel(), 0);
  EXPECT_EQ(Clock().Time(), 30);
  game().Frames(1);  // the old board goes at the end of the restart's frame
  EXPECT_EQ(game().Get("Level").ChildCount(), pieces);
  ASSERT_EQ(Balls().size(), 1u);
  EXPECT_EQ(Balls()[0]->Position(), start);
  EXPECT_EQ(Controller().BallsLeft(), 1);
  // The restarted level plays to its end and counts, timed from the restart.
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_LT(Controller().LastRun().seconds, 3.0);
}

TEST_F(PlayControlsTest, RestartDuringTheLastSecondStartsOverInsteadOfCounting) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  Roll(0);
  game().PressPause();
  ASSERT_TRUE(game().Click("UI/Pause/Card/Restart"));
  game().Frames(100);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_EQ(Controller().BallsLeft(), 1);
  EXPECT_EQ(Stored("level"), 0);
}

TEST_F(PlayControlsTest, TheRestartKeyStartsOverOnlyWhileALevelIsInPlay) {
  Start(1);
  game().PressRestart();
  EXPECT_TRUE(game().IsShown("SelectLevel")) << "the level grid: nothing to restart";
  EXPECT_EQ(game().Get("Level").ChildCount(), 0u);

  ASSERT_TRUE(game().Click("0"));
  const Vec3 start = Balls()[0]->Position();
  Roll(0, 1);  // up, away from the exit
  game().Frames(80);
  Roll(0);
  ASSERT_LT(Clock().Time(), 30);
  game().PressRestart();
  EXPECT_EQ(Clock().Time(), 30) << "in play: a full clock";
  game().Frames(1);
  ASSERT_EQ(Balls().size(), 1u);
  EXPECT_EQ(Balls()[0]->Position(), start) << "and the ball back at its start";

  Roll(0, 1);
  game().Frames(20);
  Roll(0);
  game().PressPause();
  const int paused = Clock().Time();
  const Vec3 pausedAt = Balls()[0]->Position();
  game().PressRestart();
  game().Frames(1);
  EXPECT_TRUE(game().IsShown("UI/Pause")) << "paused: the card's Restart is the way";
  EXPECT_EQ(Balls()[0]->Position(), pausedAt);
  EXPECT_EQ(Clock().Time(), paused);
  ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
  game().PressRestart();
  game().Frames(1);
  EXPECT_EQ(Balls()[0]->Position(), start) << "resumed, the key works again";

  // In the second after the last ball went in, a restart takes the win back.
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  Roll(0);
  game().PressRestart();
  game().Frames(100);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_EQ(Controller().BallsLeft(), 1);
  EXPECT_EQ(Stored("level"), 0) << "the level does not count";

  // Once the result shows, the level is over: the key changes nothing.
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  game().PressRestart();
  game().Frames(2);
  EXPECT_TRUE(game().IsShown("LevelComplete"));
  EXPECT_EQ(game().Get("Level").ChildCount(), 0u) << "no board comes back under the panel";
  EXPECT_EQ(Stored("level"), 1);
}

TEST_F(PlayControlsTest, TheBackKeyClosesThePanelOnTopAndNeverLeavesTheGame) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  game().PressPause();
  EXPECT_TRUE(game().IsShown("UI/Pause")) << "in play it pauses";
  EXPECT_EQ(game().engine().TimeScale(), 0);
  game().PressPause();
  EXPECT_FALSE(game().IsShown("UI/Pause")) << "the pause card closes: play goes on";
  EXPECT_EQ(game().engine().TimeScale(), 1);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  game().PressPause();
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_TRUE(game().IsShown("SelectLevel")) << "a finished level gives way to the list";
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 1);
  game().PressPause();
  game().Frames(1);
  ASSERT_EQ(game().engine().scenes().ActiveIndex(), 0) << "the list goes home";

  // The front screen: each panel closes, the bare screen stays.
  for (const char* open : {"Play", "HowToPlay"}) {
    ASSERT_TRUE(game().Click(open));
    const char* panel = std::string(open) == "Play" ? "SelectAGame" : "Info";
    ASSERT_TRUE(game().IsShown(panel));
    game().PressPause();
    EXPECT_FALSE(game().IsShown(panel)) << panel;
  }
  for (int i = 0; i < 3; ++i) game().PressPause();
  game().Frames(1);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);
  EXPECT_TRUE(game().IsShown("Front"));
}

TEST_F(PlayControlsTest, TheBackKeyLeavesTheOutOfTimePanelForTheList) {
  Start(1);
  game().engine().prefs().SetInt("level", 1);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("1"));  // no exit, 3 seconds
  ASSERT_TRUE(ShownWithin("OutOfTime", 5));
  game().PressPause();
  EXPECT_FALSE(game().IsShown("OutOfTime"));
  EXPECT_TRUE(game().IsShown("SelectLevel"));
}

TEST_F(PlayControlsTest, ThePlayedLevelsNumberIsShownInPlay) {
  Start(1);
  game().engine().prefs().SetInt("level", 3);
  Restart();
  Start(1);
  for (int level : {2, 0}) {
    ASSERT_TRUE(game().Click(std::to_string(level)));
    game().Frames(1);
    ASSERT_TRUE(game().IsShown("UI/ReturnMenu/LevelNumber"));
    EXPECT_EQ(game().Get("UI/ReturnMenu/LevelNumber").GetComponent<Text>()->text,
              "Level " + std::to_string(level + 1));
    ASSERT_TRUE(LeaveByLevelsIcon());
  }
}

TEST_F(PlayControlsTest, TappingALockedLevelShakesItWithASoftKnockAndStartsNothing) {
  Start(1);
  ASSERT_TRUE(IsLocked("2"));
  SceneObject& button = game().Get("2");
  const AudioSource& knock = *game().Get("LockedSound").GetComponent<AudioSource>();
  ASSERT_TRUE(game().Click(button));
  EXPECT_EQ(knock.playCount(), 1);
  EXPECT_TRUE(button.GetComponent<LockedNudge>()->Shaking());
  EXPECT_TRUE(game().IsShown("SelectLevel"));
  EXPECT_FALSE(game().IsShown("UI/ReturnMenu"));
  EXPECT_FALSE(game().Get("Level").ActiveSelf());
  // It wobbles, then comes to rest where it was.
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    game().Frames(1);
    widest = std::max(widest, std::fabs(button.GetComponent<RectTransform>()->anchoredPosition.x));
  }
  EXPECT_GT(widest, 4.0f);
  EXPECT_FALSE(button.GetComponent<LockedNudge>()->Shaking());
  EXPECT_EQ(button.GetComponent<RectTransform>()->anchoredPosition.x, 0);
}

TEST_F(PlayControlsTest, NextAfterAReplayPlaysTheLevelAfterTheOneJustPlayed) {
  Start(1);
  game().engine().prefs().SetInt("level", 3);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  ASSERT_TRUE(game().Click("LevelComplete/Next"));
  EXPECT_EQ(Controller().CurrentLevel(), 1) << "not the highest open level, 3";
  EXPECT_TRUE(game().IsShown("UI/ReturnMenu"));
}

// Boards with a ball resting beside a time boost: the boost's trigger must stay on its own
// cell while the piece spins, so a ball next to it never collects it.
class BoostNeighbourTest : public E2ETest {
 protected:
  std::vector<AsciiLevel> ClassicPack() const override {
    return {
        {{"........", "...T....", "...B....", "........", "........"}, 30},  // below
        {{"........", "........", "...TB...", "........", "........"}, 30},  // right
        {{"........", "........", "..BT....", "........", "........"}, 30},  // left
        {{"........", "...B....", "...T....", "........", "........"}, 30},  // above
    };
  }
};

TEST_F(BoostNeighbourTest, ABallInTheNextCellNeverCollectsASpinningBoost) {
  Start(1);
  game().engine().prefs().SetInt("level", 4);
  Restart();
  Start(1);
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(game().Click(std::to_string(level)));
    SceneObject* boost = Piece<TimeBoost>();
    ASSERT_NE(boost, nullptr);
    // Two whole turns: the first starts with the level, the next 4 s later.
    game().Frames(250);
    EXPECT_TRUE(boost->GetComponent<TimeBoost>()->inPlay);
    EXPECT_LE(Clock().Time(), 30) << "no bonus seconds";
    ASSERT_TRUE(LeaveByLevelsIcon());
  }
  // Rolled into its own cell, the boost is still collected.
  ASSERT_TRUE(game().Click("1"));
  Roll(-1);
  ASSERT_TRUE(game().RunUntil([&] { return Clock().Time() > 30; }, 5));
}

}  // namespace
}  // namespace tw::e2e
