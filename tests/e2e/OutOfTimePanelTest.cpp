// SPDX-License-Identifier: MIT
// The out-of-time panel as it is drawn: from the first frame it shows, the rising
// "Time's up!" is gone from over it and every tile of the grid under it has its number.
#include <string>

#include "E2EKit.h"
#include "platform/UI.h"

namespace tw::e2e {
namespace {

using OutOfTimePanelTest = E2ETest;

TEST_F(OutOfTimePanelTest, ThePanelShowsCleanlyFromItsFirstFrame) {
  Start(1);
  game().engine().prefs().SetInt("level", 1);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("1"));  // no exit, 3 seconds
  ASSERT_TRUE(game().RunUntil([&] { return Clock().Time() == 0; }, 4));
  game().Frames(1);
  ASSERT_NE(game().Find("TimeUpText(Clone)"), nullptr) << "the floating text rises";
  ASSERT_TRUE(game().RunUntil([&] { return game().IsShown("OutOfTime"); }, 1.1f));
  // The frame that shows the panel: what it draws.
  EXPECT_FALSE(game().IsShown("TimeUpText(Clone)")) << "the text rises over the panel";
  const SceneObject& grid = game().Get("OutOfTime");
  int tiles = 0;
  for (int i = 0; i < 4; ++i) {
    SceneObject* tile = game().Find(std::to_string(i));
    ASSERT_NE(tile, nullptr) << i;
    const Text* caption = tile->GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr) << i;
    EXPECT_EQ(caption->text, std::to_string(i + 1)) << "tile " << i << " without its number";
    ++tiles;
  }
  EXPECT_EQ(tiles, 4);
  EXPECT_TRUE(grid.ActiveInHierarchy());
}

}  // namespace
}  // namespace tw::e2e
