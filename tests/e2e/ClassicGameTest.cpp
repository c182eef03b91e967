// SPDX-License-Identifier: MIT
// Mode one played through the real scenes, buttons, physics and clock.
#include "E2EKit.h"

namespace tw::e2e {
namespace {

using ClassicGameTest = E2ETest;

TEST_F(ClassicGameTest, TheFrontScreenOpensEachMode) {
  Start(0);
  for (auto [mode, scene] : {std::pair{"Classic", 1}, std::pair{"Keys", 2}}) {
    ASSERT_TRUE(game().Click("Play"));
    ASSERT_TRUE(game().IsShown("SelectAGame"));
    ASSERT_TRUE(game().Click(mode));
    // The assets load on a worker thread: on a quick machine the new scene may already have
    // replaced the front screen, loading screen and all, at the end of the tap's frame.
    EXPECT_TRUE(game().IsShown("Loading") || game().engine().scenes().ActiveIndex() == scene);
    ASSERT_TRUE(game().WaitForScene(scene)) << mode;
    game().Frames(2);
    EXPECT_TRUE(game().IsShown("SelectLevel")) << mode;
    EXPECT_NE(game().Find("0"), nullptr) << "the level grid of " << mode;
    ASSERT_TRUE(game().Click("SelectLevel/Home"));
    game().Frames(1);
    EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);
  }
}

TEST_F(ClassicGameTest, CompletingALevelStoresProgressAndOpensTheNext) {
  Start(1);
  EXPECT_TRUE(IsLocked("1")) << "level 2 starts locked";
  ASSERT_TRUE(game().Click("0"));
  EXPECT_TRUE(game().IsShown("UI/ReturnMenu"));
  EXPECT_EQ(Clock().Time(), 30);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_EQ(Stored("levels"), 0);
  EXPECT_TRUE(Reported(TiltwickResources::achievement_first));
  EXPECT_FALSE(Reported(TiltwickResources::achievement_first_ii));
  EXPECT_FALSE(game().IsShown("UI/ReturnMenu"));
  EXPECT_EQ(game().Get("Level").ChildCount(), 0u) << "the board is cleared";
  // The grid after the level: 0 done, 1 open (and playable), 2 locked.
  game().Frames(1);
  EXPECT_NE(game().Get("0").FindChild("Check"), nullptr);
  EXPECT_FALSE(IsLocked("1"));
  EXPECT_TRUE(IsLocked("2"));
}

TEST_F(ClassicGameTest, RunningOutOfTimeStoresNothingAndSaysSo) {
  Start(1);
  game().engine().prefs().SetInt("level", 1);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("1"));  // no exit, 3 seconds
  ASSERT_TRUE(game().RunUntil([&] { return Clock().Time() == 0; }, 4));
  game().Frames(1);
  EXPECT_NE(game().Find("TimeUpText(Clone)"), nullptr) << "the floating text rises";
  EXPECT_FALSE(game().IsShown("OutOfTime")) << "the panel follows a second later";
  ASSERT_TRUE(ShownWithin("OutOfTime", 1.1f));
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_TRUE(game().services().CallsOf(RecordingServices::CallKind::SHOW_INTERSTITIAL).empty());
}

TEST_F(ClassicGameTest, TwoBallsEndTheLevelOnlyWhenBothAreIn) {
  Start(1);
  game().engine().prefs().SetInt("level", 2);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("2"));
  std::vector<SceneObject*> balls = Balls();
  ASSERT_EQ(balls.size(), 2u);
  // The top ball's exit is nearer: it is drawn in first and the level goes on.
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() < 2; }, 20));
  EXPECT_EQ(Controller().BallsLeft(), 1);
  game().Frames(100);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_EQ(Stored("level"), 3);
}

TEST_F(ClassicGameTest, ATimeBoostAddsItsSeconds) {
  Start(1);
  game().engine().prefs().SetInt("level", 3);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("3"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Clock().Time() > 30; }, 10));
  EXPECT_EQ(Clock().Time(), 35);
}

TEST_F(ClassicGameTest, PauseFreezesTheClockTheBallAndTheEndOfLevelWait) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  game().Frames(12);  // rolling, short of the exit
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  EXPECT_TRUE(game().IsShown("UI/Pause"));
  SceneObject* ball = Balls()[0];
  Vec3 where = ball->Position();
  int seconds = Clock().Time();
  game().Frames(300);
  EXPECT_EQ(ball->Position(), where);
  EXPECT_EQ(Clock().Time(), seconds);
  game().PressPause();  // Escape resumes
  EXPECT_FALSE(game().IsShown("UI/Pause"));
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  // The second before the menu: pausing holds it too.
  game().PressPause();
  EXPECT_TRUE(game().IsShown("UI/Pause"));
  game().Frames(200);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  ASSERT_TRUE(ShownWithin("LevelComplete", 1.1f));
}

TEST_F(ClassicGameTest, LeavingDuringTheLastSecondDoesNotCountTheLevel) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  ASSERT_TRUE(LeaveByLevelsIcon());
  EXPECT_TRUE(game().IsShown("SelectLevel"));
  EXPECT_FALSE(game().IsShown("OutOfTime"));
  game().Frames(100);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_EQ(Stored("level"), 0);
}

TEST_F(ClassicGameTest, TheBallReachingTheExitAfterTimeRanOutDoesNotCount) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  GameView& view = Controller();
  SceneObject* ball = Balls()[0];
  // Hold the ball still until the clock runs out, then put it on the exit half a second on.
  Clock().SetTime(1);
  ASSERT_TRUE(game().RunUntil([&] { return Clock().Time() == 0; }, 31));
  game().Frames(25);
  ball->SetPosition(Piece<Exit>()->Position());
  ASSERT_TRUE(game().RunUntil([&] { return view.BallsLeft() == 0; }, 0.3f));
  ASSERT_TRUE(ShownWithin("OutOfTime", 1));
  game().Frames(100);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_EQ(Stored("level"), 0);
}

TEST_F(ClassicGameTest, ReturnsFromPlayAndPauseKeepOneTweenEnginePerMode) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Levels"));
  ASSERT_TRUE(game().Click("LeaveLevel/Card/Leave"));
  EXPECT_TRUE(game().IsShown("SelectLevel"));
  EXPECT_FALSE(game().IsShown("UI/Pause"));
  EXPECT_EQ(game().engine().TimeScale(), 1);
  ASSERT_TRUE(game().Click("0"));
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Home"));
  ASSERT_TRUE(game().Click("LeaveLevel/Card/Leave"));
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);
  EXPECT_EQ(game().engine().TimeScale(), 1);
  EXPECT_EQ(TweenerObjects(), 0);  // the tween engine went with the mode scene
  // Classic again, then keys: each mode scene has its own tween engine, exactly one.
  for (int scene : {1, 2, 1}) {
    game().engine().scenes().Load(scene);
    game().Frames(2);
    ASSERT_TRUE(game().Click("0"));
    EXPECT_EQ(TweenerObjects(), 1);
    EXPECT_NE(Tweener::Find(game().engine()), nullptr);
    ASSERT_TRUE(LeaveByLevelsIcon());
    ASSERT_TRUE(game().Click("SelectLevel/Home"));
    game().Frames(1);
    EXPECT_EQ(TweenerObjects(), 0);
  }
}

TEST_F(ClassicGameTest, ProgressSurvivesARestartOfTheGame) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Restart();
  Start(1);
  EXPECT_NE(game().Get("0").FindChild("Check"), nullptr);
  EXPECT_FALSE(IsLocked("1"));
  EXPECT_EQ(Stored("level"), 1);
}

}  // namespace
}  // namespace tw::e2e
