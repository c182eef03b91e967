// SPDX-License-Identifier: MIT
// Pointer presses reach the topmost active button under them, through a real frame: the
// press comes from an input backend's Poll, as the app's does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace tw {
namespace {

// Hands queued presses to the engine during the frame's input phase (Input::BeginFrame
// clears presses added before the frame).
struct QueuedPresses : InputBackend {
  std::vector<Vec2> queued;
  bool Poll(Engine& engine, float) override {
    for (Vec2 p : queued) engine.input().AddPointerPress(p);
    queued.clear();
    return true;
  }
};

// A 540 x 960 screen (the camera's default) under a canvas laid out for 1080 x 1920: one
// canvas unit is half a pixel.
struct PointerTest : ::testing::Test {
  Engine engine;
  QueuedPresses presses;
  PointerDispatcher dispatcher;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    engine.systems().input = &presses;
    engine.systems().ui = &dispatcher;
    canvas = &engine.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
  }

  // A centred element at (x, y) canvas units from the middle, w x h canvas units.
  SceneObject& Element(const std::string& name, Vec2 pos, Vec2 size,
                       SceneObject* parent = nullptr) {
    SceneObject& obj = engine.CreateObject(name);
    obj.SetParent(parent ? parent : canvas, false);
    obj.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, pos, size);
    obj.AddComponent<UIImage>();
    return obj;
  }
  Button& MakeButton(const std::string& name, Vec2 pos, Vec2 size, std::vector<std::string>* log,
                     SceneObject* parent = nullptr) {
    SceneObject& obj = Element(name, pos, size, parent);
    Button& button = obj.AddComponent<Button>();
    button.onClick = [log](SceneObject& self) { log->push_back(self.name); };
    return button;
  }
  // Presses at screen pixels (origin bottom-left) during one frame.
  void Press(Vec2 screen) {
    presses.queued.push_back(screen);
    engine.Frame(0.02f);
  }
};

// Button "low" spans screen x 180..280, "high" (drawn later) 230..330; both y 430..530.
TEST_F(PointerTest, TheTopmostButtonTakesTheClick) {
  std::vector<std::string> log;
  MakeButton("low", {-80, 0}, {200, 200}, &log);
  MakeButton("high", {20, 0}, {200, 200}, &log);
  struct Case {
    Vec2 press;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {{245, 480}, {"high"}},  // where they overlap
      {{190, 480}, {"low"}},
      {{300, 480}, {"high"}},
      {{245, 600}, {}},  // above both
  };
  for (const Case& c : cases) {
    log.clear();
    Press(c.press);
    EXPECT_EQ(log, c.clicked) << "press at " << c.press.x << "," << c.press.y;
  }
}

TEST_F(PointerTest, ACanvasSortedHigherIsOnTopWhateverItsPlaceInTheScene) {
  std::vector<std::string> log;
  SceneObject& overlay = engine.CreateObject("overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  MakeButton("on overlay", {0, 0}, {200, 200}, &log, &overlay);
  // The base canvas's button comes later in the scene but draws underneath.
  MakeButton("on base", {0, 0}, {200, 200}, &log);
  Press({270, 480});
  EXPECT_EQ(log, std::vector<std::string>{"on overlay"});
}

TEST_F(PointerTest, ABlockingImageOverAButtonSwallowsThePress) {
  std::vector<std::string> log;
  MakeButton("button", {0, 0}, {200, 200}, &log);
  UIImage& cover = *Element("cover", {0, 0}, {100, 100}).GetComponent<UIImage>();
  Press({270, 480});  // under the cover
  EXPECT_TRUE(log.empty());
  Press({225, 440});  // on the button, clear of the cover
  EXPECT_EQ(log, std::vector<std::string>{"button"});
  log.clear();
  cover.blocksPointer = false;  // decoration that lets presses through
  Press({270, 480});
  EXPECT_EQ(log, std::vector<std::string>{"button"});
}

TEST_F(PointerTest, HiddenButtonsAreNotHit) {
  std::vector<std::string> log;
  MakeButton("below", {0, 0}, {200, 200}, &log);
  Button& hidden = MakeButton("hidden", {0, 0}, {200, 200}, &log);
  hidden.gameObject().SetActive(false);
  SceneObject& panel = engine.CreateObject("closed panel");
  panel.SetParent(canvas, false);
  MakeButton("in closed panel", {0, 0}, {200, 200}, &log, &panel);
  panel.SetActive(false);
  Press({270, 480});
  EXPECT_EQ(log, std::vector<std::string>{"below"});

  // Shown again, it is on top once more; a button that is shown but not interactable
  // takes the press and does nothing.
  log.clear();
  hidden.gameObject().SetActive(true);
  Press({270, 480});
  EXPECT_EQ(log, std::vector<std::string>{"hidden"});
  log.clear();
  hidden.interactable = false;
  Press({270, 480});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(hidden.clickCount(), 1);
}

TEST_F(PointerTest, EveryPressOfAFrameIsDelivered) {
  std::vector<std::string> log;
  MakeButton("left", {-200, 0}, {100, 100}, &log);
  MakeButton("right", {200, 0}, {100, 100}, &log);
  presses.queued = {{170, 480}, {370, 480}, {170, 480}};
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"left", "right", "left"}));
  engine.Frame(0.02f);  // presses do not linger into the next frame
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace tw
