// SPDX-License-Identifier: MIT
// Mode two played through the real scenes: the key opens the exit, a teleport locks it.
#include "E2EKit.h"

namespace tw::e2e {
namespace {

using KeysGameTest = E2ETest;

TEST_F(KeysGameTest, TheKeyOpensTheExitAndTheLevelEndsThroughIt) {
  Start(2);
  ASSERT_TRUE(game().Click("0"));
  // Both pieces exist from the start and are only switched active or inactive, so these pointers
  // stay good for the whole run; the exit is found here while still inactive.
  SceneObject* exit = Piece<Exit>();
  SceneObject* key = Piece<Key>();
  ASSERT_TRUE(exit && key);
  EXPECT_FALSE(exit->ActiveSelf());
  EXPECT_TRUE(key->ActiveSelf());
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return exit->ActiveSelf(); }, 20));
  EXPECT_FALSE(key->ActiveSelf());
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  // Winning level 0 raises the stored progress to 1, the value the next test writes by hand to
  // reach button "1".
  EXPECT_EQ(Stored("levels"), 1);
  EXPECT_EQ(Stored("level"), 0);
  EXPECT_TRUE(Reported(TiltwickResources::achievement_first_ii));
}

TEST_F(KeysGameTest, ATeleportLocksTheExitAgainAndPutsTheKeyBack) {
  Start(2);
  // Progress is stored before the restart, so that the scene started next comes up with level 1
  // open to the click.
  game().engine().prefs().SetInt("levels", 1);
  Restart();
  Start(2);
  ASSERT_TRUE(game().Click("1"));
  SceneObject* exit = Piece<Exit>();
  SceneObject* key = Piece<Key>();
  SceneObject* target = Piece<TeleportExit>();
  SceneObject* ball = Balls()[0];
  ASSERT_TRUE(exit && key && target);
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return exit->ActiveSelf(); }, 20)) << "the key opens it";
  // The push from Roll(1) is still on, so the ball rolls from the key into the teleport without
  // further input.
  ASSERT_TRUE(game().RunUntil([&] { return !exit->ActiveSelf(); }, 20)) << "the teleport locks it";
  EXPECT_TRUE(key->ActiveSelf());
  EXPECT_LT((ball->Position() - target->Position()).Magnitude(), 1.0f);
  EXPECT_FALSE(game().IsShown("LevelComplete"));
  EXPECT_EQ(Controller().BallsLeft(), 1);
}

TEST_F(KeysGameTest, AMapWithoutKeyOrExitLeavesTheLastLevelsPiecesAlone) {
  Start(2);
  game().engine().prefs().SetInt("levels", 2);
  Restart();
  Start(2);
  // Level 1 leaves its key and exit remembered by the decoder; then comes a map with none.
  ASSERT_TRUE(game().Click("1"));
  // Handles rather than raw pointers: they turn false once the pieces are destroyed, where a
  // pointer would keep its stale address.
  ObjectHandle oldExit(Piece<Exit>());
  ObjectHandle oldKey(Piece<Key>());
  ASSERT_TRUE(LeaveByLevelsIcon());
  game().Frames(1);
  EXPECT_FALSE(oldExit);
  EXPECT_FALSE(oldKey);
  ASSERT_TRUE(game().Click("2"));
  SceneObject* ball = Balls()[0];
  SceneObject* target = Piece<TeleportExit>();
  Roll(1);
  ASSERT_TRUE(game().RunUntil(
      [&] { return (ball->Position() - target->Position()).Magnitude() < 1.0f; }, 3));
  // With no exit to win by, the run goes on after the teleport until the clock ends it.
  ASSERT_TRUE(ShownWithin("OutOfTime", 4));
}

TEST_F(KeysGameTest, RunningOutOfTimeShowsNoFloatingText) {
  Start(2);
  ASSERT_TRUE(game().Click("0"));
  // One second left, so the loss comes within the 3 second wait whatever the map's own limit.
  Clock().SetTime(1);
  ASSERT_TRUE(ShownWithin("OutOfTime", 3));
  EXPECT_EQ(game().Find("TimeUpText(Clone)"), nullptr);
  EXPECT_EQ(Stored("levels"), 0);
}

}  // namespace
}  // namespace tw::e2e
