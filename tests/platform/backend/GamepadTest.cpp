// SPDX-License-Identifier: MIT
// Gamepads through the real SDL backend, on SDL's virtual joystick driver: buttons that
// press, go back and pause, the d-pad moving menu focus, hot-plug, and mappings read from
// SDL_GAMECONTROLLERCONFIG for a device SDL does not know.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/MenuNavigation.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "support/SdlEvents.h"

namespace tw {
namespace {

// Every test drives a real Platform and SdlInput with a virtual device. A change to the device
// shows up only after Frame() has run, so the tests go in the order change, Frame, then read in().
// Start and Stop are separate from SetUp and TearDown so that a test can restart the backend under
// a different environment.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }
  void Start() {
    std::string error;
    platform_ = Platform::Create({}, error);
    ASSERT_TRUE(platform_) << error;
    input_ = SdlInput::Create(engine(), platform_->video(), false);
  }
  // input_ was built on the engine and video that platform_ owns, so it goes first. Resetting an
  // empty pointer does nothing, which makes a second Stop harmless.
  void Stop() {
    input_.reset();
    platform_.reset();
  }
  Engine& engine() { return platform_->engine(); }
  const Input& in() { return engine().input(); }
  void Frame(float seconds = 0.02f) { engine().Frame(seconds); }

  // Members are destroyed in reverse order, so keeping platform_ above input_ gives the same order
  // as Stop.
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<SdlInput> input_;
};

TEST_F(GamepadTest, APressesBGoesBackAsEscapeStartPausesAsPAndYRestartsAsR) {
  using B = sdl_events::Button;
  sdl_events::VirtualGamepad pad;
  ASSERT_TRUE(pad.IsAttached());
  // Lets the backend take in the new device before any button is pressed.
  Frame();
  struct Case {
    B button;
    bool submits;
    bool pauses;
    bool restarts;
  };
  for (Case c : {Case{B::A, true, false, false}, Case{B::B, false, true, false},
                 Case{B::START, false, true, false}, Case{B::Y, false, false, true}}) {
    pad.SetButton(c.button, true);
    Frame();
    EXPECT_EQ(in().SubmitPressed(), c.submits) << static_cast<int>(c.button);
    EXPECT_EQ(in().PausePressed(), c.pauses) << static_cast<int>(c.button);
    EXPECT_EQ(in().RestartPressed(), c.restarts) << static_cast<int>(c.button);
    Frame();
    EXPECT_FALSE(in().SubmitPressed() || in().PausePressed() || in().RestartPressed())
        << "held is one press";
    // The release gets a frame of its own, so the next button starts with nothing held.
    pad.SetButton(c.button, false);
    Frame();
  }
  ASSERT_TRUE(sdl_events::PushKey(sdl_events::Key::RETURN, true));
  Frame();
  EXPECT_TRUE(in().SubmitPressed()) << "Return presses like A";
}

TEST_F(GamepadTest, AHeldDpadStepsOnceThenRepeats) {
  sdl_events::VirtualGamepad pad;
  Frame();
  pad.SetButton(sdl_events::Button::DPAD_DOWN, true);
  Frame(0.05f);
  EXPECT_EQ(in().Navigation(), NavDirection::DOWN);
  // Time is counted from the first step: seven frames of 0.05 s make 0.35 s without a step, and
  // the eighth reaches 0.40 s and steps. The first pause therefore ends after 0.35 s and by 0.40
  // s.
  int steps = 0;
  for (int i = 0; i < 7; ++i) {  // 0.35 s more: still inside the first pause
    Frame(0.05f);
    steps += in().Navigation().has_value();
  }
  EXPECT_EQ(steps, 0);
  Frame(0.05f);
  EXPECT_EQ(in().Navigation(), NavDirection::DOWN) << "repeats after the pause";
  // The d-pad is let go and the stick pushed within one frame. The new direction steps at once
  // instead of waiting out a pause, and x at -0.9 outweighs y at 0.1, giving LEFT.
  pad.SetButton(sdl_events::Button::DPAD_DOWN, false);
  pad.SetLeftStick(-0.9f, 0.1f);
  Frame(0.05f);
  EXPECT_EQ(in().Navigation(), NavDirection::LEFT) << "the stick navigates too";
}

TEST_F(GamepadTest, PullingThePadOutIsReportedLikeLosingFocus) {
  {
    // The pad lives only in this block; leaving it unplugs the device, and the next Frame()
    // notices.
    sdl_events::VirtualGamepad pad;
    Frame();
    ASSERT_EQ(input_->GamepadCount(), 1);
    EXPECT_FALSE(in().FocusLost());
  }
  Frame();
  EXPECT_EQ(input_->GamepadCount(), 0);
  EXPECT_TRUE(in().FocusLost()) << "a level in play pauses";
  sdl_events::VirtualGamepad again;
  Frame();
  EXPECT_EQ(input_->GamepadCount(), 1) << "plugged back in";
}

TEST_F(GamepadTest, AMappingFromTheEnvironmentMakesAnUnknownDeviceAGamepad) {
  std::string guid;
  {
    // This device is attached only to learn its GUID, which the mapping line must begin with; it
    // is gone again before the backend restarts.
    sdl_events::VirtualGamepad probe(sdl_events::Pad::RAW_JOYSTICK);
    ASSERT_TRUE(probe.IsAttached());
    guid = probe.Guid();
    Frame();
    EXPECT_EQ(input_->GamepadCount(), 0) << "no mapping: not a gamepad";
  }
  Stop();
  // As a line of the community database, whose GUIDs carry no name checksum (characters
  // 4 to 7): the sticks' axes swapped, A on button 3.
  ASSERT_EQ(guid.size(), 32u);
  guid.replace(4, 4, "0000");
  std::string mapping = guid + ",Test pad,a:b3,b:b1,start:b2,leftx:a1,lefty:a0,platform:Linux,";
  // Set while no backend is running, because the mapping is read during Start(). Once that returns
  // the variable can be unset, which keeps it from later tests, and a pad attached afterwards is
  // still mapped.
  ASSERT_EQ(setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1), 0);
  Start();
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  sdl_events::VirtualGamepad pad(sdl_events::Pad::RAW_JOYSTICK);
  Frame();
  ASSERT_EQ(input_->GamepadCount(), 1) << "mapped from SDL_GAMECONTROLLERCONFIG";
  pad.SetRawAxis(1, 1.0f);
  pad.SetRawButton(3, true);
  Frame();
  EXPECT_NEAR(in().GetAxis("Horizontal"), 1.0f, 1e-3f) << "raw axis 1 is the stick's x";
  EXPECT_TRUE(in().SubmitPressed()) << "raw button 3 is A";
}

}  // namespace
}  // namespace tw
