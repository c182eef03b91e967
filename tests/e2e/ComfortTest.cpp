// SPDX-License-Identifier: MIT
// The Comfort settings through the real scenes: reduced motion keeps the board and its texts
// still (no turning time boost, no ball gliding and shrinking into the exit, no rising text),
// following the device's wish unless the player chose.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "E2EKit.h"
#include "menu/FloatUp.h"
#include "pieces/TimeBoost.h"
#include "platform/PlayerSettings.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"

namespace tw::e2e {
namespace {

class ComfortTest : public E2ETest {
 protected:
  // The Motion row pressed until it shows `shown`, from the front screen's settings.
  void ChooseMotion(const std::string& shown) {
    ASSERT_TRUE(game().Click("Settings"));
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Comfort"));
    Text& value = *game().Get("SettingsPanel/Card/Motion/Choice/Value").GetComponent<Text>();
    for (int i = 0; i < 3 && value.text != shown; ++i) {
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Motion/Choice"));
    }
    ASSERT_EQ(value.text, shown);
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  }
  SceneObject* Floating() {
    for (const auto& root : game().engine().Roots()) {
      if (SceneObject* hit = WithFloatUp(*root)) return hit;
    }
    return nullptr;
  }
  static SceneObject* WithFloatUp(SceneObject& obj) {
    if (obj.ActiveInHierarchy() && obj.GetComponent<FloatUp>()) return &obj;
    for (const auto& child : obj.Children()) {
      if (SceneObject* hit = WithFloatUp(*child)) return hit;
    }
    return nullptr;
  }
};

TEST_F(ComfortTest, ReducedMotionKeepsTheBoardAndItsTextsStill) {
  struct Case {
    const char* choice;
    bool deviceWish;
    bool still;
  } cases[] = {
      {"Off", true, false},             // the player's choice overrules the device
      {"On", false, true},              // and the other way
      {"Like the device", true, true},  // prefers-reduced-motion, or the desktop's own
      {"Like the device", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + (c.deviceWish ? ", the device asks" : ""));
    Start(0);
    game().engine().device().prefersReducedMotion = c.deviceWish;
    ChooseMotion(c.choice);
    EXPECT_EQ(MotionReduced(game().engine()), c.still);
    game().engine().prefs().SetInt("level", 3);
    ASSERT_TRUE(game().Click("Play"));
    ASSERT_TRUE(game().Click("Classic"));
    ASSERT_TRUE(game().WaitForScene(1));
    game().Frames(2);
    game().engine().device().prefersReducedMotion = c.deviceWish;

    // Level 3: the time boost turns every few seconds, unless the screen keeps still.
    ASSERT_TRUE(game().Click("3"));
    SceneObject* boost = Piece<TimeBoost>();
    ASSERT_NE(boost, nullptr);
    float turned = 0;
    for (int i = 0; i < 300; ++i) {  // five seconds: a turn comes every four
      game().Frames(1);
      float z = std::fmod(std::fabs(boost->LocalEulerAngles().z), 360.0f);
      turned = std::max(turned, std::min(z, 360 - z));
    }
    EXPECT_EQ(turned > 1, !c.still) << "the boost turned by " << turned << " degrees";

    // Rolled into the exit: the ball glides to its middle and shrinks there, or, still,
    // stays where it met the exit and goes when the glide would have ended.
    Roll(1);
    SceneObject* ball = Balls().at(0);
    ASSERT_TRUE(game().RunUntil([&] { return !ball->GetComponent<Ball>()->inPlay; }, 20));
    Vec3 met = ball->Position();
    Vec3 size = ball->LocalScale();
    game().Frames(6);  // a tenth of a second into the glide
    EXPECT_EQ(ball->Position() == met, c.still);
    game().Frames(12);  // and into the shrinking
    EXPECT_EQ(ball->LocalScale() == size, c.still);
    Roll(0);
    ASSERT_TRUE(ShownWithin("LevelComplete", 5));

    // Level 1 runs out of time: "Time's up!" rises as it fades, or fades where it is.
    ASSERT_TRUE(game().Click("LevelComplete/Home"));
    game().Frames(2);
    Start(1);
    game().engine().device().prefersReducedMotion = c.deviceWish;
    ASSERT_TRUE(game().Click("1"));
    ASSERT_TRUE(game().RunUntil([&] { return Floating() != nullptr; }, 5));
    SceneObject* text = Floating();
    Vec3 from = text->Position();
    game().Frames(10);
    EXPECT_EQ(text->Position() == from, c.still)
        << "from " << from.y << " to " << text->Position().y;
  }
}

// Every screen and panel, drawn by the real text backend with the larger text on: no label
// runs out of its place that did not already at the normal size (a label drawn wider than
// its rectangle is counted by the renderer), and the text did grow.
TEST_F(ComfortTest, EveryPanelFitsAtTheLargerText) {
  struct Screen {
    const char* name;
    int scene;
    std::vector<const char*> presses;
  } screens[] = {
      {"front", 0, {}},
      {"settings, general", 0, {"Settings", "SettingsPanel/Card/Tabs/General"}},
      {"settings, controls", 0, {"Settings", "SettingsPanel/Card/Tabs/Controls"}},
      {"settings, comfort", 0, {"Settings", "SettingsPanel/Card/Tabs/Comfort"}},
      {"how to play", 0, {"HowToPlay"}},
      {"about", 0, {"About"}},
      {"achievements", 0, {"Achievements"}},
      {"modes", 0, {"Play"}},
      {"level grid", 1, {}},
      {"in play", 1, {"0"}},
      {"paused", 1, {"0", "UI/ReturnMenu/Pause"}},
      {"settings over the pause", 1, {"0", "UI/ReturnMenu/Pause", "UI/Pause/Card/Settings"}},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    int heights[2] = {0, 0};
    int tooWide[2] = {0, 0};
    for (bool larger : {false, true}) {
      Start(screen.scene);
      PlayerSettings s = game().engine().settings();
      s.largerText = larger;
      ApplyPlayerSettings(game().engine(), s);
      for (const char* press : screen.presses) ASSERT_TRUE(game().Click(press)) << press;
      game().engine().RequestRender();
      game().Frames(1);
      SdlVideo::Stats stats = game().platform().video().LastFrameStats();
      tooWide[larger] = stats.textsTooWide;
      heights[larger] = stats.textPixels;
    }
    EXPECT_LE(tooWide[1], tooWide[0]) << "labels out of their place at the larger text";
    EXPECT_GT(heights[1], heights[0]) << "the larger text is larger";
  }
}

}  // namespace
}  // namespace tw::e2e
