// SPDX-License-Identifier: MIT
// The SDL input backend: the rule for keyboard control, sensor units, the stick's dead zone,
// and the backend end to end with events in SDL's own queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"
#include "support/SdlEvents.h"

namespace tw {
namespace {

constexpr float kTolerance = 1e-5f;

TEST(KeyboardControl, OnlyTiltWithASensorTakesTheKeyboardAway) {
  struct Case {
    bool tiltRequested;
    bool sensorPresent;
    bool keyboard;
  };
  // The four cases cover every combination of the two flags.
  for (Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, true},
                 Case{true, true, false}}) {
    EXPECT_EQ(SdlInput::KeyboardControl(c.tiltRequested, c.sensorPresent), c.keyboard)
        << "tilt " << c.tiltRequested << ", sensor " << c.sensorPresent;
  }
}

TEST(SensorUnits, ADeviceLyingFlatScreenUpReadsMinusOneOnZ) {
  // SDL reports the reaction to gravity: +9.80665 out of a screen that faces the sky.
  Vec3 flat = SdlInput::AccelerationFromSensor(0, 0, 9.80665f);
  EXPECT_NEAR(flat.x, 0, kTolerance);
  EXPECT_NEAR(flat.y, 0, kTolerance);
  EXPECT_NEAR(flat.z, -1, kTolerance);
  // Held upright in portrait, gravity pulls towards the bottom edge.
  Vec3 upright = SdlInput::AccelerationFromSensor(0, 9.80665f, 0);
  EXPECT_NEAR(upright.y, -1, kTolerance);
  // Tipped to the right: the ball should roll right.
  Vec3 tipped = SdlInput::AccelerationFromSensor(-4.9f, 0, 8.5f);
  EXPECT_GT(tipped.x, 0.4f);
}

TEST(StickDeadZone, RestsInsideAndStillReachesFullTravel) {
  // The length decides, not each axis alone: sqrt(0.01 + 0.0144) is about 0.156, inside the radius
  // of 0.2.
  EXPECT_EQ(SdlInput::ApplyDeadZone({0.1f, -0.12f}), (Vec2{0, 0}));
  Vec2 full = SdlInput::ApplyDeadZone({1, 0});
  // At full travel (1 - 0.2) / 0.8 = 1, so the dead zone costs no range at the outer end.
  EXPECT_NEAR(full.x, 1, kTolerance);
  Vec2 half = SdlInput::ApplyDeadZone({0, -0.6f});
  EXPECT_NEAR(half.y, -0.5f, kTolerance);  // (0.6 - 0.2) / 0.8, direction kept
  EXPECT_NEAR(half.x, 0, kTolerance);
}

// The real backend on a headless platform, fed through SDL's event queue.
class SdlInputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform_ = Platform::Create({}, error);
    // A fatal failure here leaves SetUp at once, so the next line never dereferences a null
    // platform, and GoogleTest skips the test body. TearDown still runs, and resetting empty
    // pointers does nothing.
    ASSERT_TRUE(platform_) << error;
    input_ = SdlInput::Create(engine(), platform_->video(), false);
  }
  void TearDown() override {
    // The input backend was created on the engine and video that belong to platform_, so it has to
    // go first.
    input_.reset();
    platform_.reset();
  }
  Engine& engine() { return platform_->engine(); }

  std::unique_ptr<Platform> platform_;
  std::unique_ptr<SdlInput> input_;
};

TEST_F(SdlInputEvents, ArrowsAndWasdDriveTheAxes) {
  ASSERT_TRUE(sdl_events::PushKey(sdl_events::Key::RIGHT, true));
  ASSERT_TRUE(sdl_events::PushKey(sdl_events::Key::S, true));
  // The axis climbs by 20 per second, so 0.015 s gives 0.3. A frame this short keeps the ramp well
  // below full travel, where its separate steps can still be seen; S pulls the vertical axis the
  // negative way at the same rate.
  engine().Frame(0.015f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.3f, kTolerance);
  EXPECT_NEAR(engine().input().GetAxis("Vertical"), -0.3f, kTolerance);

  // Still held: the ramp goes on without new events.
  engine().Frame(0.015f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.6f, kTolerance);

  // Both events land in one frame. The axis stood at 0.6, so without the snap to zero on reversal
  // a step of 0.3 to the left would leave it at +0.3 instead of -0.3.
  sdl_events::PushKey(sdl_events::Key::RIGHT, false);
  sdl_events::PushKey(sdl_events::Key::A, true);
  engine().Frame(0.015f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), -0.3f, kTolerance) << "snapped, then left";
}

TEST_F(SdlInputEvents, LosingFocusReleasesHeldKeysAndIsReportedForOneFrame) {
  sdl_events::PushKey(sdl_events::Key::UP, true);
  // At 20 per second a frame of 0.1 s is enough for full travel, so a key still counted as held
  // would show clearly in the checks below.
  engine().Frame(0.1f);
  // No key-up event is sent for UP: losing the focus has to release it alone.
  sdl_events::PushFocusLost();
  engine().Frame(0.1f);
  EXPECT_TRUE(engine().input().FocusLost());
  EXPECT_NEAR(engine().input().GetAxis("Vertical"), 0.0f, kTolerance) << "let go at once";
  engine().Frame(0.1f);
  EXPECT_FALSE(engine().input().FocusLost());
  EXPECT_EQ(engine().input().GetAxis("Vertical"), 0.0f) << "the key no longer counts as held";
}

TEST_F(SdlInputEvents, EscapeAndPPauseOncePerPress) {
  sdl_events::PushKey(sdl_events::Key::ESCAPE, true);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PausePressed());
  engine().Frame(0.02f);
  EXPECT_FALSE(engine().input().PausePressed()) << "holding the key is one press";
  // The release comes first in the queue, and P is then a fresh press in the same frame, so it has
  // to be reported although Escape was down until now.
  sdl_events::PushKey(sdl_events::Key::ESCAPE, false);
  sdl_events::PushKey(sdl_events::Key::P, true);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PausePressed());
}

TEST_F(SdlInputEvents, RRestartsOncePerPressAndPausesNothing) {
  sdl_events::PushKey(sdl_events::Key::R, true);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().RestartPressed());
  EXPECT_FALSE(engine().input().PausePressed());
  engine().Frame(0.02f);
  EXPECT_FALSE(engine().input().RestartPressed()) << "holding the key is one press";
  // The frame after this one checks that letting go of the key is not taken for another press.
  sdl_events::PushKey(sdl_events::Key::R, false);
  engine().Frame(0.02f);
  EXPECT_FALSE(engine().input().RestartPressed());
}

TEST_F(SdlInputEvents, AClickBecomesAPointerPressInViewPixels) {
  sdl_events::PushMouseButton(100, 200, true);
  engine().Frame(0.02f);
  const auto& presses = engine().input().PointerPresses();
  ASSERT_EQ(presses.size(), 1u);
  // The expected point comes from the video's own mapping, so the test does not depend on the size
  // of the window or the view.
  Vec2 expected = platform_->video().WindowToView(100, 200);
  EXPECT_EQ(presses[0], expected);
  EXPECT_TRUE(engine().input().PointerDown());
  // The two queries differ: PointerPresses lists only the presses of the current frame, while
  // PointerDown lasts until the button is released.
  sdl_events::PushMouseButton(100, 200, false);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PointerPresses().empty());
  EXPECT_FALSE(engine().input().PointerDown());
}

TEST_F(SdlInputEvents, AGamepadPluggedInDrivesTheAxesThroughItsDeadZone) {
  EXPECT_EQ(input_->GamepadCount(), 0);
  {
    // The pad lives only in this inner block; leaving it unplugs the device while the test goes
    // on.
    sdl_events::VirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    engine().Frame(0.02f);
    EXPECT_EQ(input_->GamepadCount(), 1) << "hot-plugged";
    pad.SetLeftStick(0.3f, -0.4f);
    engine().Frame(0.02f);
    // Half way out (0.5), a radial dead zone of 0.2 leaves (0.5 - 0.2) / 0.8 = 0.375 of the
    // travel, in the same direction: 0.75 of each axis.
    EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.225f, 0.002f);
    // The tolerance is wider than kTolerance because SDL carries stick positions as 16-bit
    // integers, which rounds values such as 0.3 and -0.4.
    EXPECT_NEAR(engine().input().GetAxis("Vertical"), -0.3f, 0.002f);
    // Its length is about 0.14, below the radius of 0.2.
    pad.SetLeftStick(0.1f, 0.1f);
    engine().Frame(0.02f);
    EXPECT_EQ(engine().input().GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
    // The stick is left fully to the right when the pad goes, so a stale reading would show up as
    // 1 and not as the expected 0.
    pad.SetLeftStick(1, 0);
  }
  engine().Frame(0.02f);
  EXPECT_EQ(input_->GamepadCount(), 0) << "unplugged";
  EXPECT_EQ(engine().input().GetAxis("Horizontal"), 0.0f) << "a pad that is gone pushes nothing";
}

TEST_F(SdlInputEvents, DroppedFilesAndTextWaitUntilTakenInOrder) {
  ASSERT_TRUE(sdl_events::PushDrop("/maps/my level.png", true));
  ASSERT_TRUE(sdl_events::PushDrop("https://h/#level=v1.classic.0.AAAA", false));
  engine().Frame(0.02f);
  engine().Frame(0.02f);  // kept across frames: the app takes them between frames
  const std::vector<std::string> dropped = engine().input().TakeDropped();
  EXPECT_EQ(dropped,
            (std::vector<std::string>{"/maps/my level.png", "https://h/#level=v1.classic.0.AAAA"}));
  EXPECT_TRUE(engine().input().TakeDropped().empty()) << "taken once";
}

TEST_F(SdlInputEvents, QuitEndsTheLoop) {
  // An ordinary frame returns true first, which shows that the false below comes from the quit
  // event.
  EXPECT_TRUE(engine().Frame(0.02f));
  sdl_events::PushQuit();
  EXPECT_FALSE(engine().Frame(0.02f));
}

TEST_F(SdlInputEvents, WithoutTiltTheKeyboardIsInCharge) {
  // The flag starts out false, so the true read after the frame can only have been set by the
  // backend.
  engine().input().SetDesktopDevelopment(false);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().IsDesktopDevelopment());
  // This is the same reading that a device lying flat with its screen up gives, so it tilts
  // neither way.
  EXPECT_EQ(engine().input().Acceleration(), (Vec3{0, 0, -1})) << "no sensor: left as it was";
}

}  // namespace
}  // namespace tw
