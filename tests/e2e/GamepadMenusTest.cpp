// SPDX-License-Identifier: MIT
// The whole game with a gamepad only: from the front screen to a level and its pause
// panel, through the real scenes, with the focus where a player would look for it.
#include "E2EKit.h"

namespace tw::e2e {
namespace {

using GamepadMenusTest = E2ETest;

TEST_F(GamepadMenusTest, FromTheFrontScreenToAPausedLevelAndBack) {
  Start(0);
  game().Navigate(NavDirection::DOWN);
  EXPECT_EQ(game().Focused(), "Play") << "the first move shows the focus on Play";
  game().PressSubmit();
  ASSERT_TRUE(game().IsShown("SelectAGame"));
  game().Frames(1);
  EXPECT_EQ(game().Focused(), "Classic") << "the panel the press opened takes the focus";
  game().Navigate(NavDirection::DOWN);
  EXPECT_EQ(game().Focused(), "Keys");
  game().Navigate(NavDirection::UP);
  game().PressSubmit();
  ASSERT_TRUE(game().WaitForScene(1));
  game().Frames(2);

  game().Navigate(NavDirection::RIGHT);
  EXPECT_EQ(game().Focused(), "0") << "the level grid starts at the level to play";
  game().PressSubmit();
  ASSERT_TRUE(game().IsShown("UI/ReturnMenu")) << "A plays the level";
  game().Navigate(NavDirection::UP);
  EXPECT_EQ(game().Focused(), "") << "in play the stick steers: the controls take no focus";

  game().PressPause();  // Start, as P
  ASSERT_TRUE(game().IsShown("UI/Pause"));
  EXPECT_EQ(game().engine().TimeScale(), 0);
  game().Navigate(NavDirection::DOWN);
  EXPECT_EQ(game().Focused(), "Resume");
  // Resume at the bottom of the card, Restart over it.
  game().Navigate(NavDirection::UP);
  EXPECT_EQ(game().Focused(), "Restart");
  game().Navigate(NavDirection::DOWN);
  game().PressSubmit();
  EXPECT_FALSE(game().IsShown("UI/Pause"));
  EXPECT_EQ(game().engine().TimeScale(), 1) << "Resume pressed with A";
}

}  // namespace
}  // namespace tw::e2e
