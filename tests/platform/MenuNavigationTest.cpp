// SPDX-License-Identifier: MIT
// Menus without a pointer: focus moved by directions, pressed by submit, kept on what a
// press could reach; and the repeat of a held direction, all through real frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MenuNavigation.h"
#include "platform/UI.h"

namespace tw {
namespace {

// Time is fed in by hand, so the test does not depend on a clock. The first update gets 0 so that
// `t` equals the time the repeat has seen since the press.
TEST(DirectionRepeat, OneStepAtOnceThenAfterAPauseThenSteadily) {
  DirectionRepeat repeat;
  const auto down = std::optional<NavDirection>(NavDirection::DOWN);
  int steps = 0;
  std::vector<float> at;
  float t = 0;
  for (int frame = 0; frame < 60; ++frame) {  // one second at 60 frames
    if (repeat.Update(down, frame == 0 ? 0 : 1.0f / 60)) at.push_back(t);
    t += 1.0f / 60;
  }
  steps = static_cast<int>(at.size());
  ASSERT_GE(steps, 3);
  EXPECT_FLOAT_EQ(at[0], 0) << "the first step is at once";
  // A step can fall only on a frame, so it may come up to one frame after the delay has run out.
  EXPECT_NEAR(at[1], DirectionRepeat::kFirstDelay, 1.0f / 60 + 1e-4f);
  EXPECT_NEAR(at[2] - at[1], DirectionRepeat::kInterval, 1.0f / 60 + 1e-4f);
  // One step at the press, one after the first delay, then one for each whole interval that fits
  // before the last frame, at 59/60 s.
  EXPECT_EQ(steps, 1 + 1 + static_cast<int>((59.0f / 60 - at[1]) / DirectionRepeat::kInterval));

  EXPECT_FALSE(repeat.Update(std::nullopt, 0.02f)) << "let go: nothing";
  EXPECT_EQ(repeat.Update(down, 0.02f), down) << "pressed again: at once";
  EXPECT_EQ(repeat.Update(NavDirection::LEFT, 0.02f), NavDirection::LEFT)
      << "another direction: at once";
  // Five seconds cover many intervals but give one step; the rest are dropped, not saved up for
  // the next update.
  EXPECT_EQ(repeat.Update(NavDirection::LEFT, 5.0f), NavDirection::LEFT);
  EXPECT_FALSE(repeat.Update(NavDirection::LEFT, 0.01f)) << "a long stall gives one step";
}

// Each axis is measured by itself, not the stick's length: {0.45, 0.3} is about 0.54 long yet
// gives nothing. Positive y is up, and a NaN reading gives no direction.
TEST(StickDirection, TheFurtherAxisPastHalfTravel) {
  struct Case {
    Vec2 stick;
    std::optional<NavDirection> expected;
  };
  const Case cases[] = {
      {{0, 0}, std::nullopt},
      {{0.45f, 0.3f}, std::nullopt},
      {{0.6f, 0.2f}, NavDirection::RIGHT},
      {{-0.9f, 0.5f}, NavDirection::LEFT},
      {{0.3f, 0.7f}, NavDirection::UP},
      {{-0.5f, -0.8f}, NavDirection::DOWN},
      {{NAN, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StickDirection(c.stick), c.expected) << c.stick.x << ", " << c.stick.y;
  }
}

// A 540 x 960 screen under a 1080 x 1920 canvas (a canvas unit is half a pixel), laid out
// like the game's screens: a wide button above a row of two, and a panel that can cover
// them with its own two buttons.
struct MenuNavigationTest : ::testing::Test {
  // Holds input until the next poll, hands it to the engine and forgets it, so whatever a test
  // queues lasts exactly one frame.
  struct Feed : InputBackend {
    std::optional<NavDirection> move;
    bool submit = false;
    std::vector<Vec2> presses;
    bool Poll(Engine& target, float) override {
      if (move) target.input().NoteNavigation(*move);
      if (submit) target.input().NoteSubmitPressed();
      for (Vec2 p : presses) target.input().AddPointerPress(p);
      move.reset();
      submit = false;
      presses.clear();
      return true;
    }
  };
  // Runs the real pointer dispatcher and focus navigator. The pointer goes first, so the navigator
  // works on the menu as this frame's press left it.
  struct Hooks : UISystem {
    PointerDispatcher pointer;
    FocusNavigator navigator;
    void DeliverPointer(Engine& target) override {
      pointer.DeliverPointer(target);
      navigator.Deliver(target);
    }
    const SceneObject* FocusedButton() const override { return navigator.Focused(); }
  };

  Engine engine;
  Feed feed;
  Hooks hooks;
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  // Names of the pressed buttons in order, whether pressed by pointer or by submit.
  std::vector<std::string> clicks;

  void SetUp() override {
    engine.systems().input = &feed;
    engine.systems().ui = &hooks;
    canvas = &engine.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    // Positions are offsets from the canvas centre with y upwards, so Play sits above the row.
    // Left and Right are each 190 units off its middle, with a gap of 20 between them.
    MakeButton("Play", {0, 200}, {760, 150}, canvas);
    MakeButton("Left", {-190, 0}, {360, 120}, canvas);
    MakeButton("Right", {190, 0}, {360, 120}, canvas);
    Button& hud = MakeButton("Hud", {-400, 800}, {124, 124}, canvas);
    // This button and the disabled one lie above Play, where a move up would find them if focus
    // did not skip both kinds.
    hud.navigable = false;
    Button& off = MakeButton("Off", {400, 800}, {124, 124}, canvas);
    off.interactable = false;

    panel = &engine.CreateObject("panel");
    panel->SetParent(canvas, false);
    panel->AddComponent<RectTransform>().Stretch();
    panel->AddComponent<UIImage>();  // the shade over the screen: blocks what is under it
    MakeButton("Yes", {0, 100}, {600, 136}, panel);
    // Marked to take focus first although Yes is higher, so the tests can tell the mark from the
    // topmost-button choice.
    MakeButton("No", {0, -100}, {600, 136}, panel).focusFirst = true;
    panel->SetActive(false);
  }

  // The handler records the button's name; a test that sets its own onClick replaces that record.
  Button& MakeButton(const std::string& name, Vec2 pos, Vec2 size, SceneObject* parent) {
    SceneObject& obj = engine.CreateObject(name);
    obj.SetParent(parent, false);
    obj.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, pos, size);
    obj.AddComponent<UIImage>();
    Button& button = obj.AddComponent<Button>();
    button.onClick = [this](SceneObject& self) { clicks.push_back(self.name); };
    return button;
  }

  // An empty string stands for no focus, so tests can compare names without checking for null.
  std::string Focused() const {
    const SceneObject* f = hooks.FocusedButton();
    return f ? f->name : "";
  }
  // Queues one move, runs one frame and returns the focus that results.
  std::string Move(NavDirection d) {
    feed.move = d;
    engine.Frame(0.02f);
    return Focused();
  }
  void Submit() {
    feed.submit = true;
    engine.Frame(0.02f);
  }
};

// The first move only shows focus: down lands on Play, not on the row below it. From Play, Left
// and Right are equally near, and Left is taken.
TEST_F(MenuNavigationTest, FocusAppearsWithTheFirstMoveAndFollowsTheDirections) {
  engine.Frame(0.02f);
  EXPECT_EQ(Focused(), "") << "no focus before the player navigates";
  EXPECT_EQ(Move(NavDirection::DOWN), "Play") << "the first move shows focus at the top";
  EXPECT_EQ(Move(NavDirection::DOWN), "Left");
  EXPECT_EQ(Move(NavDirection::RIGHT), "Right");
  EXPECT_EQ(Move(NavDirection::RIGHT), "Right") << "nothing further right: it stays";
  EXPECT_EQ(Move(NavDirection::DOWN), "Right") << "nothing below";
  EXPECT_EQ(Move(NavDirection::UP), "Play");
  EXPECT_EQ(Move(NavDirection::UP), "Play") << "neither the hud button nor a disabled one";
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

// Without a focus, submit shows one and presses nothing, so the player sees what the next submit
// will press.
TEST_F(MenuNavigationTest, SubmitPressesTheFocusedButtonOnly) {
  Submit();
  EXPECT_TRUE(clicks.empty()) << "the first submit only shows the focus";
  EXPECT_EQ(Focused(), "Play");
  Submit();
  Move(NavDirection::DOWN);
  Submit();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Left"}));
}

TEST_F(MenuNavigationTest, APanelOverTheScreenHoldsTheFocus) {
  Move(NavDirection::DOWN);
  Move(NavDirection::DOWN);
  ASSERT_EQ(Focused(), "Left");
  panel->SetActive(true);
  // Left is still active but covered, so it loses the focus. The move is spent on starting again
  // and does not also step up to Yes.
  EXPECT_EQ(Move(NavDirection::UP), "No") << "covered: focus starts again, where it is marked";
  EXPECT_EQ(Move(NavDirection::UP), "Yes");
  EXPECT_EQ(Move(NavDirection::UP), "Yes") << "the covered buttons cannot be reached";
  panel->SetActive(false);
  // No frame has run since the panel was hidden, so the navigator must look at the button's
  // present state when asked, not at what its last frame stored.
  EXPECT_EQ(Focused(), "") << "its button gone, nothing shows focus";
  EXPECT_EQ(Move(NavDirection::LEFT), "Play");
}

TEST_F(MenuNavigationTest, APressThatOpensAPanelTakesTheFocusToIt) {
  SceneObject* shown = panel;
  for (const auto& child : canvas->Children()) {
    if (child->name == "Left") {
      // Captures a copy of the pointer, as the handler runs later, from within a frame.
      child->GetComponent<Button>()->onClick = [shown](SceneObject&) { shown->SetActive(true); };
    }
  }
  Move(NavDirection::DOWN);
  Move(NavDirection::DOWN);
  Submit();
  // The submit's frame opens the panel; this one, with no input queued, gives focus time to settle
  // there.
  engine.Frame(0.02f);
  EXPECT_EQ(Focused(), "No") << "without another move";
}

TEST_F(MenuNavigationTest, UsingThePointerTakesTheFocusAway) {
  Move(NavDirection::DOWN);
  ASSERT_EQ(Focused(), "Play");
  // A canvas unit is half a pixel here, so Play's 200 units above the centre are 100 pixels above
  // the screen's middle at {270, 480}.
  feed.presses.push_back({270, 480 + 100});  // the middle of Play, in screen pixels
  engine.Frame(0.02f);
  // One entry shows that the pointer pressed Play and that the focus on it did not press it a
  // second time.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(Focused(), "");
}

}  // namespace
}  // namespace tw
