// SPDX-License-Identifier: MIT
// Every screen and panel on a 360 CSS pixel wide phone (1080 screen pixels at three to a
// CSS pixel), 640 and 780 tall: each button a press reaches is at least 44 x 44 CSS px,
// 8 px clear of its neighbours, and every label is drawn at 12 px or more (as the renderer
// fits it), in the layout's own rectangles (the ones the pointer is matched against).
#include <algorithm>
#include <iostream>

#include "E2EKit.h"
#include "platform/LayoutSurvey.h"
#include "platform/PlayerSettings.h"
#include "platform/UI.h"
#include "platform/backend/LocalServices.h"
#include "scenes/EditorScene.h"

namespace tw::e2e {
namespace {

constexpr float kPhoneRatio = 3;  // screen pixels to a CSS pixel

struct Phone {
  const char* name;
  int width;
  int height;
};
constexpr Phone kPhones[] = {{"360x640", 1080, 1920}, {"360x780", 1080, 2340}};

// Sixty levels, as a shipped mode has: the grid must offer every one of them.
std::vector<AsciiLevel> SixtyLevels(const std::vector<AsciiLevel>& some) {
  std::vector<AsciiLevel> levels;
  for (int i = 0; i < 60; ++i) levels.push_back(some[static_cast<std::size_t>(i) % some.size()]);
  return levels;
}

class ThumbTargetsTest : public E2ETest, public ::testing::WithParamInterface<Phone> {
 protected:
  std::vector<AsciiLevel> ClassicPack() const override { return SixtyLevels(ClassicLevels()); }

  GameDriver& StartOn(int scene, bool larger = false) {
    driver_.reset();
    driver_ = std::make_unique<GameDriver>((root_ / "data").string(), GetParam().width,
                                           GetParam().height);
    driver_->Boot(scene);
    driver_->engine().prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
    driver_->engine().prefs().SetInt("level", 12);  // some done, one open, the rest locked
    PlayerSettings s = driver_->engine().settings();
    s.largerText = larger;
    ApplyPlayerSettings(driver_->engine(), s);
    driver_->Frames(2);
    return *driver_;
  }

  // The screen as it is now, held to the floor.
  void Check(const std::string& where) {
    Engine& engine = game().engine();
    const Camera& cam = engine.mainCamera();
    // Labels as the renderer draws them: at the larger text, and fitted to their places.
    LayoutSurvey survey =
        SurveyLayout(LayoutUI(engine, cam.pixelWidth, cam.pixelHeight), cam.pixelWidth,
                     cam.pixelHeight, engine.systems().renderer, engine.settings().largerText);
    EXPECT_FALSE(survey.targets.empty()) << where << ": nothing to press";
    // The editor's board is a surface painted by a drag and zoomed to the size of its
    // cells, not a set of targets.
    survey.targets.erase(std::remove_if(survey.targets.begin(), survey.targets.end(),
                                        [](const SurveyedTarget& t) {
                                          return t.path.find("/Viewport/Board/") !=
                                                 std::string::npos;
                                        }),
                         survey.targets.end());
    for (const std::string& line : Shortfalls(survey, PhoneFloor(kPhoneRatio))) {
      ADD_FAILURE() << GetParam().name << ", " << where << ": " << line;
    }
    ++screens_;
  }
  void ClickAndCheck(const char* button, const std::string& where) {
    ASSERT_TRUE(game().Click(button)) << button;
    game().Frames(1);
    Check(where);
  }

  int screens_ = 0;
};

TEST_P(ThumbTargetsTest, EveryScreenHasThumbSizedTargetsAndReadableText) {
  for (bool larger : {false, true}) {
    SCOPED_TRACE(larger ? "larger text" : "normal text");
    // The front screen and its panels; Settings shows each of its sections in turn.
    StartOn(0, larger);
    Check("front screen");
    ClickAndCheck("Settings", "settings");
    for (const char* tab : {"Controls", "Comfort"}) {
      ClickAndCheck((std::string("SettingsPanel/Card/Tabs/") + tab).c_str(),
                    std::string("settings, ") + tab);
    }
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
    ClickAndCheck("About", "about");
    ASSERT_TRUE(game().Click("AboutPanel/Card/Close"));
    ClickAndCheck("HowToPlay", "how to play");
    ASSERT_TRUE(game().Click("Info/Card/Close"));
    ClickAndCheck("Play", "choose a mode");

    // Classic: the level grid, play, pause, the way out, the panels at a level's end.
    StartOn(1, larger);
    Check("classic levels");
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    Check("classic play");
    ClickAndCheck("UI/ReturnMenu/Levels", "leave this level?");
    ASSERT_TRUE(game().Click("LeaveLevel/Card/Stay"));
    ClickAndCheck("UI/ReturnMenu/Pause", "paused");
    ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
    game().Frames(1);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 20));
    Roll(0);
    game().Frames(1);
    Check("level complete");
    StartOn(1, larger);
    ASSERT_TRUE(game().Click("1"));
    ASSERT_TRUE(ShownWithin("OutOfTime", 6));
    game().Frames(1);
    Check("out of time");

    // The editor with its tools, and its own levels.
    StartOn(kEditorScene, larger);
    game().Frames(2);
    Check("editor");
    ClickAndCheck("Mine", "my levels");

    // Keys.
    StartOn(2, larger);
    Check("keys levels");
  }
  std::cout << GetParam().name << ": " << screens_ << " screens measured\n";
}

// Sixty levels on two pages: a finger turns to the second, keys and a gamepad get there
// through the page bar under the grid, and a tap in the gap between two levels plays none.
TEST_P(ThumbTargetsTest, EveryLevelIsReachedByATapAndByTheKeysAndAGapTakesNoTap) {
  StartOn(1);
  ASSERT_TRUE(game().IsShown("0"));
  EXPECT_FALSE(game().IsShown("30")) << "the second page waits";
  SceneObject& first = game().Get("0");
  SceneObject& second = game().Get("1");
  const Vec2 a = game().CentreOf(first);
  const Vec2 b = game().CentreOf(second);
  game().PointerDown({(a.x + b.x) / 2, a.y});
  game().PointerUp();
  game().Frames(1);
  EXPECT_TRUE(game().IsShown("UI/SelectLevel")) << "a tap between two levels played one";
  EXPECT_EQ(
      first.GetComponent<Button>()->clickCount() + second.GetComponent<Button>()->clickCount(), 0);

  // By the keys: down the first page to the bar under it, Next, and back up into the
  // second page's levels.
  std::string focused;
  for (int i = 0; i < 12 && focused != "Next"; ++i) {
    game().Navigate(NavDirection::DOWN);
    if (game().Focused() == focused) game().Navigate(NavDirection::RIGHT);
    focused = game().Focused();
  }
  ASSERT_EQ(focused, "Next");
  game().PressSubmit();
  game().Frames(1);
  EXPECT_EQ(game().Focused(), "Next") << "focus stays on the turn pressed";
  EXPECT_TRUE(game().IsShown("59"));
  EXPECT_FALSE(game().IsShown("0"));
  game().Navigate(NavDirection::UP);
  const std::string upInto = game().Focused();
  ASSERT_FALSE(upInto.empty());
  EXPECT_GE(std::stoi(upInto), 54) << upInto << ": up from the bar reaches the last row";
  // And a finger turns back.
  ASSERT_TRUE(game().Click("LevelPages/Previous"));
  EXPECT_TRUE(game().IsShown("0"));
  EXPECT_FALSE(game().IsShown("59"));
}

INSTANTIATE_TEST_SUITE_P(Phones, ThumbTargetsTest, ::testing::ValuesIn(kPhones),
                         [](const auto& phone) { return std::string(phone.param.name).substr(4); });

}  // namespace
}  // namespace tw::e2e
