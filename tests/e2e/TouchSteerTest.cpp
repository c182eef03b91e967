// SPDX-License-Identifier: MIT
// Steering by touch through the real scene and the real SDL input backend: a drag on the
// board (the mouse's or a finger's) pushes the ball as a tilt of its size would, a press on
// a button is the button's, the settings choose tilt, touch or both, and a touch screen
// without a motion sensor steers by touch and says so.
#include <cmath>
#include <cstdlib>
#include <string>

#include "E2EKit.h"
#include "platform/UI.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"
#include "play/TouchSteer.h"
#include "scenes/SettingsPanel.h"
#include "support/SdlEvents.h"

namespace tw::e2e {
namespace {

using sdl_events::Finger;

class TouchSteerTest : public E2ETest {
 protected:
  // A window on SDL's dummy display, a level of mode one in play, and the SDL backend in
  // charge of the input from then on.
  void PlayInAWindow() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (!video || std::string(video) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    driver_ = std::make_unique<GameDriver>((root_ / "data").string(), 540, 960, false);
    game().Boot(1);
    game().Frames(2);
    ASSERT_TRUE(game().Click("0"));
    game().engine().systems().input = game().platform().input();
    Frame();
  }
  void TearDown() override {
    if (driver_) game().engine().systems().input = nullptr;
    E2ETest::TearDown();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) game().engine().Frame(Engine::kFixedDeltaTime);
  }
  Vec2 Push() { return Balls().at(0)->GetComponent<Ball>()->PrevAcceleration(); }

  // Window points per canvas unit of the stick's canvas.
  float WindowPerUnit() {
    const Camera& cam = game().engine().mainCamera();
    Vec2 a = game().platform().video().WindowToView(0, 0);
    Vec2 b = game().platform().video().WindowToView(100, 0);
    float viewPerWindow = (b.x - a.x) / 100.0f;
    float unit =
        game().Get("TouchSteer").GetComponent<Canvas>()->ScaleFor(cam.pixelWidth, cam.pixelHeight);
    return unit / viewPerWindow;
  }
  // A drag with the mouse from the board's middle by `push` of the stick's reach (y up).
  void MouseDrag(Vec2 push) {
    float k = TouchSteer::kRadius * WindowPerUnit();
    ASSERT_TRUE(sdl_events::PushMouseButton(kX, kY, true));
    Frame();
    ASSERT_TRUE(sdl_events::PushMouseMotion(kX + static_cast<int>(std::lround(push.x * k)),
                                            kY - static_cast<int>(std::lround(push.y * k)), true));
    Frame(3);
  }
  void MouseUp() {
    ASSERT_TRUE(sdl_events::PushMouseButton(kX, kY, false));
    Frame(2);
  }
  void SetSteering(Steering steering) {
    PlayerSettings s = game().engine().settings();
    s.steering = static_cast<int>(steering);
    ApplyPlayerSettings(game().engine(), s);
  }

  static constexpr int kX = 270;  // on the board, in window points
  static constexpr int kY = 480;
};

TEST_F(TouchSteerTest, AMouseDragPushesAsATiltOfItsSize) {
  PlayInAWindow();
  if (IsSkipped()) return;
  // The push of a tilt of this size on a phone: twice the reading, full at 30 degrees.
  struct Case {
    Vec2 drag;  // of the stick's reach
    Vec2 push;
  } cases[] = {
      {{0.5f, 0}, {0.5f, 0}},
      {{0, -1}, {0, -1}},
      {{-0.3f, 0.4f}, {-0.3f, 0.4f}},
      {{2, 0}, {1, 0}},  // past the edge: a full tilt, no more
      {{0.9f, 0.9f}, {0.7071f, 0.7071f}},
  };
  for (const Case& c : cases) {
    MouseDrag(c.drag);
    Vec2 push = Push();
    EXPECT_NEAR(push.x, c.push.x, 0.02f) << c.drag.x << ", " << c.drag.y;
    EXPECT_NEAR(push.y, c.push.y, 0.02f) << c.drag.x << ", " << c.drag.y;
    EXPECT_TRUE(game().IsShown("TouchSteer/Ring")) << "the stick shows under the finger";
    MouseUp();
    EXPECT_EQ(Push(), (Vec2{})) << "let go: the ball rolls on its own";
    EXPECT_FALSE(game().IsShown("TouchSteer/Ring"));
  }
}

TEST_F(TouchSteerTest, AFingerDragSteersAndAPressOnAButtonIsTheButtons) {
  PlayInAWindow();
  if (IsSkipped()) return;
  ASSERT_TRUE(sdl_events::PushFinger(Finger::DOWN, 0.5f, 0.5f));
  Frame();
  // Fingers come as fractions of the window, whose size is the view's in window points.
  Vec2 a = game().platform().video().WindowToView(0, 0);
  Vec2 b = game().platform().video().WindowToView(100, 0);
  float windowWidth =
      static_cast<float>(game().engine().mainCamera().pixelWidth) * 100.0f / (b.x - a.x);
  float dx = 0.5f * TouchSteer::kRadius * WindowPerUnit() / windowWidth;
  ASSERT_TRUE(sdl_events::PushFinger(Finger::MOTION, 0.5f + dx, 0.5f));
  Frame(3);
  EXPECT_NEAR(Push().x, 0.5f, 0.02f);
  EXPECT_NEAR(Push().y, 0, 0.02f);
  ASSERT_TRUE(sdl_events::PushFinger(Finger::UP, 0.5f + dx, 0.5f));
  Frame(2);
  EXPECT_EQ(Push(), (Vec2{}));

  // The pause button: it pauses, and no stick starts under it.
  const Camera& cam = game().engine().mainCamera();
  ScreenRect pause =
      RectOnScreen(game().Get("UI/ReturnMenu/Pause"), cam.pixelWidth, cam.pixelHeight);
  float perView = 1.0f /
                  (game().platform().video().WindowToView(100, 0).x -
                   game().platform().video().WindowToView(0, 0).x) *
                  100.0f;
  int x = static_cast<int>((pause.x + pause.width / 2) * perView);
  int y = static_cast<int>((static_cast<float>(cam.pixelHeight) - pause.y - pause.height / 2) *
                           perView);
  ASSERT_TRUE(sdl_events::PushMouseButton(x, y, true));
  Frame();
  ASSERT_TRUE(sdl_events::PushMouseMotion(x + 60, y, true));
  Frame(2);
  EXPECT_TRUE(game().IsShown("UI/Pause"));
  EXPECT_FALSE(game().IsShown("TouchSteer/Ring"));
  EXPECT_FALSE(game().engine().input().TouchSteer());
  ASSERT_TRUE(sdl_events::PushMouseButton(x + 60, y, false));
  Frame();
}

// What steers under each choice, on a device with a sensor and on one without.
TEST_F(TouchSteerTest, TheSettingChoosesTiltTouchOrBothAndNoSensorMeansTouch) {
  PlayInAWindow();
  if (IsSkipped()) return;
  Input& input = game().engine().input();
  struct Case {
    Steering steering;
    bool sensor;
    bool tiltSteers;
    bool touchSteers;
  } cases[] = {
      {Steering::TILT_AND_TOUCH, true, true, true}, {Steering::TILT, true, true, false},
      {Steering::TOUCH, true, false, true},         {Steering::TILT_AND_TOUCH, false, false, true},
      {Steering::TILT, false, false, true},  // no sensor: touch, whatever was chosen
      {Steering::TOUCH, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.steering)) + (c.sensor ? " sensor" : ""));
    SetSteering(c.steering);
    if (c.sensor) {
      input.OverrideDesktopDevelopment(false);
    } else {
      input.ClearOverrides();
    }
    input.SetSensorAcceleration({0.2f, 0, -0.98f});  // a tilt to the right
    Frame(2);
    EXPECT_NEAR(Push().x, c.tiltSteers ? 0.4f : 0.0f, 1e-3f) << "tilt alone";
    MouseDrag({0, 0.5f});  // a drag up
    EXPECT_NEAR(Push().y, c.touchSteers ? 0.5f : 0.0f, 0.02f) << "while dragging";
    EXPECT_NEAR(Push().x, c.touchSteers ? 0.0f : (c.tiltSteers ? 0.4f : 0.0f), 0.02f)
        << "the drag, not the tilt, while the finger is down";
    MouseUp();
  }
}

// A touch screen without a sensor says at the start of a level that a drag steers, unless
// the player chose touch already; with a sensor it has nothing to say.
TEST_F(TouchSteerTest, ATouchScreenWithoutASensorSaysItSteersByTouch) {
  struct Case {
    bool touchScreen;
    bool sensor;
    Steering steering;
    bool said;
  } cases[] = {
      {true, false, Steering::TILT_AND_TOUCH, true},
      {true, false, Steering::TILT, true},
      {true, false, Steering::TOUCH, false},
      {true, true, Steering::TILT_AND_TOUCH, false},
      {false, false, Steering::TILT_AND_TOUCH, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.steering)) + (c.sensor ? " sensor" : "") +
                 (c.touchScreen ? " touch screen" : ""));
    Start(1);
    Input& input = game().engine().input();
    input.SetTouchScreen(c.touchScreen);
    if (c.sensor) input.OverrideDesktopDevelopment(false);
    PlayerSettings s = game().engine().settings();
    s.steering = static_cast<int>(c.steering);
    ApplyPlayerSettings(game().engine(), s);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    EXPECT_EQ(game().IsShown("TouchSteer/Notice"), c.said);
    if (!c.said) continue;
    EXPECT_EQ(game().Get("TouchSteer/Notice/Text").GetComponent<Text>()->text,
              "No motion sensor: drag on the board to steer");
    game().Frames(static_cast<int>(TouchSteer::kNoticeSeconds / Engine::kFixedDeltaTime) + 2);
    EXPECT_FALSE(game().IsShown("TouchSteer/Notice")) << "said for a few seconds";
    ASSERT_TRUE(LeaveByLevelsIcon());
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    EXPECT_TRUE(game().IsShown("TouchSteer/Notice")) << "and again at the next level";
  }
}

// The settings row goes round the three choices, says the one in force, and keeps it.
TEST_F(TouchSteerTest, TheSteeringRowGoesRoundTheChoicesAndIsKept) {
  Start(0);
  ASSERT_TRUE(game().Click("Settings"));
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Controls"));
  Text& value = *game().Get("SettingsPanel/Card/Steering/Choice/Value").GetComponent<Text>();
  EXPECT_EQ(value.text, "Tilt and touch");
  const struct {
    Steering steering;
    const char* shown;
  } round[] = {{Steering::TILT, "Tilt"},
               {Steering::TOUCH, "Touch"},
               {Steering::TILT_AND_TOUCH, "Tilt and touch"},
               {Steering::TILT, "Tilt"}};
  for (const auto& step : round) {
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Steering/Choice"));
    EXPECT_EQ(value.text, step.shown);
    EXPECT_EQ(game().engine().input().Tuning().steering, step.steering);
  }
  Restart();
  Start(0);
  EXPECT_EQ(game().engine().input().Tuning().steering, Steering::TILT) << "kept";
}

}  // namespace
}  // namespace tw::e2e
