// SPDX-License-Identifier: MIT
// The mode scenes' UI as built for the game: the grid clear of every panel's header at the
// smallest supported window, and the bindings of the panels and the in-play controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/LockedNudge.h"
#include "menu/MenuTestKit.h"
#include "platform/SceneLoader.h"
#include "scenes/LevelNumber.h"

namespace tw::testing {
namespace {

// Lays out the real mode UI on a headless engine and checks two things: that no grid or page-bar
// button touches a panel's header, and that the buttons do what they should. The layout tests
// store progress, raise each panel in turn, and compare screen rectangles on every page of the
// grid. The binding tests share a fixture with six levels, find buttons by name and click them,
// then read the menu, the game and the time scale. Both need stored progress in place before the
// engine's first frame, when the menu reads it.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Climbs the parent chain, so an object counts as under itself; a null object or ancestor gives
// false.
bool Under(const SceneObject* obj, const SceneObject* ancestor) {
  for (; obj; obj = obj->Parent()) {
    if (obj == ancestor) return true;
  }
  return false;
}

void GridStaysClearOfThePanels(Mode mode, int width, int height) {
  MenuEngine e;
  // With 20 stored, levels 0 to 19 are completed and 20 is open. Winning 20 below then opens 21,
  // which is the one lost.
  e.engine.prefs().SetInt(MenuView::ProgressKey(mode), 20);
  ModeRig rig(e.engine, mode, 60);
  e.engine.RunFrames(1);
  MenuView& menu = rig.menu();
  using Style = std::pair<const char*, int>;
  // The level also selects the panel: -1 keeps the level list of the first frame, 20 is won and 21
  // is lost.
  for (auto [style, level] : {Style{"init", -1}, Style{"complete", 20}, Style{"outoftime", 21}}) {
    SCOPED_TRACE(style);
    if (level == 20) menu.EndOfLevel(20, true);
    if (level == 21) menu.EndOfLevel(21, false);
    const SceneObject* panel =
        level < 0 ? menu.selectLevel.Get()
                  : (level == 20 ? menu.levelComplete.Get() : menu.outOfTime.Get());
    // Every page of the grid, with the bar that turns them; the levels of all pages
    // together are every level.
    std::size_t levels = 0;
    ASSERT_EQ(menu.PageCount(), 2);
    for (int page = 0; page < menu.PageCount(); ++page) {
      SCOPED_TRACE(page);
      menu.ShowPage(page);
      std::vector<ScreenRect> header;
      std::vector<ScreenRect> grid;
      for (const UIElement& el : LayoutUI(e.engine, width, height)) {
        if (el.object == panel) continue;  // its backdrop fills the screen
        // Only direct children of the container count as levels, so a button's own caption or
        // image isn't counted again.
        const bool onGrid = el.object->Parent() == menu.buttonContainer.Get();
        if (onGrid) ++levels;
        if (onGrid || Under(el.object, menu.pageBar.Get())) {
          if (el.object->GetComponent<Button>()) grid.push_back(el.rect);
        }
        bool content = el.object->GetComponent<Text>() || el.object->GetComponent<Button>();
        if (content && Under(el.object, panel)) header.push_back(el.rect);
      }
      // With either list empty the loops below would check nothing and still pass.
      ASSERT_FALSE(header.empty());
      ASSERT_FALSE(grid.empty());
      for (const ScreenRect& b : grid) {
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.width, static_cast<float>(width));
        EXPECT_LE(b.y + b.height, static_cast<float>(height));
        // Big enough to hit with a finger: at least 7 mm on a phone-sized window.
        EXPECT_GE(b.height, static_cast<float>(height) * 0.038f);
        // Rectangles that merely share an edge pass, because Overlap compares strictly.
        for (const ScreenRect& h : header) EXPECT_FALSE(Overlap(b, h));
      }
    }
    // Thirty buttons from each of the two pages; a button laid out on both would push the sum past
    // 60.
    EXPECT_EQ(levels, 60u);
  }
}

TEST(MenuLayoutTest, GridClearsEveryHeaderAtTheSmallestWindow) {
  GridStaysClearOfThePanels(Mode::ONE, 540, 960);
  GridStaysClearOfThePanels(Mode::TWO, 540, 960);
}

TEST(MenuLayoutTest, GridClearsEveryHeaderOnAWiderScreen) {
  GridStaysClearOfThePanels(Mode::ONE, 1080, 1920);
  GridStaysClearOfThePanels(Mode::TWO, 1200, 1920);
}

class MenuBindingsTest : public ::testing::Test, public MenuEngine {
 protected:
  MenuBindingsTest() {
    SceneDefinition front;
    front.build = [](Engine& en, const SceneAssets&) { en.CreateObject("FrontScreen"); };
    engine.scenes().Register(0, front);
    // The rig member is already built when this body runs, but its menu hasn't had a frame yet, so
    // it starts with levels 0 and 1 completed and 2 open.
    engine.prefs().SetInt("level", 2);
    engine.RunFrames(1);
  }
  // A button by name under `under`, pressed as the player would.
  void Press(const ObjectHandle& under, const std::string& name) {
    // A failed ASSERT here leaves only Press, and the calling test goes on.
    SceneObject* b = Find(*under, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_NE(b->GetComponent<Button>(), nullptr) << name;
    b->GetComponent<Button>()->Click();
  }
  // Depth first, the first match wins, and `under` itself isn't tried. Names repeat, such as
  // "Levels" in both the pause panel and the in-play controls, so the starting object decides
  // which is found.
  static SceneObject* Find(const SceneObject& under, const std::string& name) {
    for (const auto& child : under.Children()) {
      if (child->name == name) return child.get();
      if (SceneObject* f = Find(*child, name)) return f;
    }
    return nullptr;
  }
  int Clicks() {
    return rig.ui.canvas->FindChild("ClickSound")->GetComponent<AudioSource>()->playCount();
  }

  ModeRig rig{engine, Mode::ONE, 6};
};

TEST_F(MenuBindingsTest, InPlayControlsPauseResumeAndReturn) {
  MenuView& menu = rig.menu();
  menu.PlayLevel(*menu.LevelButton(1));
  engine.RunFrames(1);

  Press(rig.ui.returnMenu, "Pause");
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_TRUE(rig.ui.pauseMenu->ActiveSelf());
  Press(rig.ui.pauseMenu, "Resume");
  EXPECT_EQ(engine.TimeScale(), 1);
  EXPECT_FALSE(rig.ui.pauseMenu->ActiveSelf());

  Press(rig.ui.returnMenu, "Pause");
  Press(rig.ui.pauseMenu, "Levels");
  Press(rig.ui.canvas, "Leave");
  // Leaving from the pause panel must also undo the pause, or the next level would start with time
  // stopped.
  EXPECT_EQ(engine.TimeScale(), 1);
  EXPECT_TRUE(menu.selectLevel->ActiveSelf());
  EXPECT_FALSE(menu.outOfTime->ActiveSelf());
  EXPECT_EQ(menu.LevelButtons().size(), 6u);

  menu.PlayLevel(*menu.LevelButton(0));
  Press(rig.ui.returnMenu, "Levels");
  Press(rig.ui.canvas, "Leave");
  EXPECT_TRUE(menu.selectLevel->ActiveSelf());
  // Five presses on the way out through the pause panel and two on the direct way; PlayLevel is
  // called without a button and adds none.
  EXPECT_EQ(Clicks(), 7);  // every press clicked
}

TEST_F(MenuBindingsTest, HomeButtonsGoToTheFrontScreen) {
  Press(rig.menu().selectLevel, "Home");
  engine.RunFrames(1);
  EXPECT_NE(engine.FindRoot("FrontScreen"), nullptr);
  EXPECT_EQ(engine.scenes().ActiveIndex(), 0);
}

TEST_F(MenuBindingsTest, NextPlaysTheLevelAfterTheOneJustPlayedAndRetryThatOne) {
  MenuView& menu = rig.menu();
  menu.LevelButton(0)->GetComponent<Button>()->Click();  // replay a completed level
  menu.EndOfLevel(0, false);
  Press(menu.outOfTime, "Retry");
  EXPECT_EQ(rig.game->CurrentLevel(), 0);
  // The level was already 0 before Retry, so the emptied grid is what shows that play began again.
  EXPECT_TRUE(menu.LevelButtons().empty());

  menu.EndOfLevel(0, true);
  Press(menu.levelComplete, "Next");
  // After a replay of level 0, the next level is 1, not the highest open one (2).
  EXPECT_EQ(rig.game->CurrentLevel(), 1);
}

TEST_F(MenuBindingsTest, NextAfterTheLastLevelShowsTheLevelList) {
  MenuView& menu = rig.menu();
  // Level 5 is the last of six, so Next has no level 6 to start.
  menu.EndOfLevel(5, true);
  Press(menu.levelComplete, "Next");
  EXPECT_FALSE(menu.levelComplete->ActiveSelf());
  EXPECT_TRUE(menu.selectLevel->ActiveSelf());
  EXPECT_EQ(menu.LevelButtons().size(), 6u);
}

TEST_F(MenuBindingsTest, EachButtonShowsItsLevelNumberFromOne) {
  engine.RunFrames(1);  // the clones' captions are written once they are named
  for (int i = 0; i < 6; ++i) {
    SceneObject* button = rig.menu().LevelButton(i);
    ASSERT_NE(button, nullptr);
    const Text* caption = button->GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, std::to_string(i + 1));
  }
  // A name that is no level index, or a negative one, gives an empty caption.
  EXPECT_EQ(LevelNumber::CaptionFor("Level(Clone)"), "");
  EXPECT_EQ(LevelNumber::CaptionFor("-1"), "");
}

TEST_F(MenuBindingsTest, EveryButtonCarriesTheClick) {
  std::vector<const SceneObject*> buttons;
  // The walk never asks whether an object is active, so buttons on hidden panels are checked too.
  // The two templates are added as starting points because grid buttons are copied from them.
  std::vector<const SceneObject*> stack{rig.ui.canvas.Get(), rig.menu().completeLevelBtn.Get(),
                                        rig.menu().incompleteLevelBtn.Get()};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (o->GetComponent<Button>()) buttons.push_back(o);
    for (const auto& c : o->Children()) stack.push_back(c.get());
  }
  ASSERT_GE(buttons.size(), 10u);
  for (const SceneObject* b : buttons) {
    // A locked level knocks instead.
    if (auto* nudge = b->GetComponent<LockedNudge>()) {
      ASSERT_TRUE(nudge->sound) << b->name;
      EXPECT_NE(nudge->sound->clip, nullptr) << b->name;
      // Carrying both components would give a locked level the ordinary click as well as its
      // knock.
      EXPECT_EQ(b->GetComponent<ButtonClick>(), nullptr) << b->name;
      continue;
    }
    auto* click = b->GetComponent<ButtonClick>();
    ASSERT_NE(click, nullptr) << b->name;
    ASSERT_TRUE(click->click) << b->name;
    EXPECT_NE(click->click->clip, nullptr) << b->name;
  }
}

}  // namespace
}  // namespace tw::testing
