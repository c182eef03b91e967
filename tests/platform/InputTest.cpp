// The axes as the game reads them (ramps, the stick, code overrides), the rule for
// keyboard control, and the SDL input backend end to end with events in SDL's own queue.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"

namespace tw {
namespace {

constexpr float kTolerance = 1e-5f;

// One step of a scripted keyboard: hold `direction` for `seconds`, then read the axis.
struct RampStep {
  int direction;
  float seconds;
  float expected;
};

struct RampCase {
  const char* name;
  std::vector<RampStep> steps;
};

class AxisRamp : public ::testing::TestWithParam<RampCase> {};

std::string RampName(const ::testing::TestParamInfo<RampCase>& param) {
  std::string name = param.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

TEST_P(AxisRamp, FollowsTheKeysAtThreePerSecond) {
  Input input;
  float elapsed = 0;
  for (const RampStep& step : GetParam().steps) {
    input.SetKeyboardAxis("Horizontal", step.direction);
    input.Ramp(step.seconds);
    elapsed += step.seconds;
    EXPECT_NEAR(input.GetAxis("Horizontal"), step.expected, kTolerance)
        << GetParam().name << " at " << elapsed << " s";
  }
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f) << "the other axis stays at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, AxisRamp,
    ::testing::Values(
        RampCase{"rises 3 per second", {{1, 0.1f, 0.3f}, {1, 0.1f, 0.6f}}},
        RampCase{"clamps at 1", {{1, 0.3f, 0.9f}, {1, 0.2f, 1.0f}, {1, 1.0f, 1.0f}}},
        RampCase{"falls back 3 per second", {{1, 0.5f, 1.0f}, {0, 0.1f, 0.7f}, {0, 0.2f, 0.1f}}},
        RampCase{"rests at 0, not beyond", {{-1, 0.1f, -0.3f}, {0, 0.5f, 0.0f}}},
        RampCase{"snaps to 0 on a reversal",
                 {{1, 0.5f, 1.0f}, {-1, 0.1f, -0.3f}, {-1, 0.1f, -0.6f}}},
        RampCase{"a frame longer than the ramp", {{-1, 2.0f, -1.0f}, {0, 2.0f, 0.0f}}}),
    RampName);

TEST(Axis, TheFurtherOfStickAndKeyboardWins) {
  Input input;
  input.SetKeyboardAxis("Vertical", 1);
  input.Ramp(0.1f);  // keyboard 0.3
  input.SetStickAxis("Vertical", -0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f) << "a stick pushed further wins";
  input.SetStickAxis("Vertical", 0.2f);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, kTolerance) << "a smaller stick loses";
  input.SetStickAxis("Vertical", 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f) << "the stick is clamped to 1";
}

TEST(Axis, CodeOverridesTheDevicesUntilCleared) {
  Input input;
  input.SetKeyboardAxis("Horizontal", 1);
  input.Ramp(1);
  input.SetStickAxis("Vertical", 0.9f);
  input.SetSensorAcceleration({0.1f, 0.2f, -0.9f});
  input.SetDesktopDevelopment(true);
  input.SetAxis("Horizontal", -0.25f);
  input.SetAxis("Vertical", 0);
  input.SetAcceleration({0.5f, 0, -0.8f});
  input.OverrideDesktopDevelopment(false);
  // A device reading or the backend's own flag arriving later does not undo what code set.
  input.SetSensorAcceleration({0.3f, 0.3f, -0.9f});
  input.SetDesktopDevelopment(true);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.25f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.Acceleration(), (Vec3{0.5f, 0, -0.8f}));
  EXPECT_FALSE(input.IsDesktopDevelopment());
  input.ClearOverrides();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.9f);
  EXPECT_EQ(input.Acceleration(), (Vec3{0.3f, 0.3f, -0.9f}));
  EXPECT_TRUE(input.IsDesktopDevelopment());
}

TEST(Axis, UnknownNamesReadAsRest) {
  Input input;
  input.SetStickAxis("Horizontal", 1);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
}

TEST(KeyboardControl, OnlyTiltWithASensorTakesTheKeyboardAway) {
  struct Case {
    bool tiltRequested;
    bool sensorPresent;
    bool keyboard;
  };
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
  EXPECT_EQ(SdlInput::ApplyDeadZone({0.1f, -0.12f}), (Vec2{0, 0}));
  Vec2 full = SdlInput::ApplyDeadZone({1, 0});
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
    ASSERT_TRUE(platform_) << error;
    input_ = SdlInput::Create(engine(), platform_->video(), false);
  }
  void TearDown() override {
    input_.reset();
    platform_.reset();
  }
  Engine& engine() { return platform_->engine(); }

  std::unique_ptr<Platform> platform_;
  std::unique_ptr<SdlInput> input_;
};

TEST_F(SdlInputEvents, ArrowsAndWasdDriveTheAxes) {
  ASSERT_TRUE(SdlInput::PushKey(SdlInput::Key::RIGHT, true));
  ASSERT_TRUE(SdlInput::PushKey(SdlInput::Key::S, true));
  engine().Frame(0.1f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.3f, kTolerance);
  EXPECT_NEAR(engine().input().GetAxis("Vertical"), -0.3f, kTolerance);

  // Still held: the ramp goes on without new events.
  engine().Frame(0.1f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.6f, kTolerance);

  SdlInput::PushKey(SdlInput::Key::RIGHT, false);
  SdlInput::PushKey(SdlInput::Key::A, true);
  engine().Frame(0.1f);
  EXPECT_NEAR(engine().input().GetAxis("Horizontal"), -0.3f, kTolerance) << "snapped, then left";
}

TEST_F(SdlInputEvents, LosingFocusReleasesHeldKeysAndIsReportedForOneFrame) {
  SdlInput::PushKey(SdlInput::Key::UP, true);
  engine().Frame(0.1f);
  SdlInput::PushFocusLost();
  engine().Frame(0.1f);
  EXPECT_TRUE(engine().input().FocusLost());
  EXPECT_NEAR(engine().input().GetAxis("Vertical"), 0.0f, kTolerance) << "0.3 fell back at 3/s";
  engine().Frame(0.1f);
  EXPECT_FALSE(engine().input().FocusLost());
  EXPECT_EQ(engine().input().GetAxis("Vertical"), 0.0f) << "the key no longer counts as held";
}

TEST_F(SdlInputEvents, EscapeAndPPauseOncePerPress) {
  SdlInput::PushKey(SdlInput::Key::ESCAPE, true);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PausePressed());
  engine().Frame(0.02f);
  EXPECT_FALSE(engine().input().PausePressed()) << "holding the key is one press";
  SdlInput::PushKey(SdlInput::Key::ESCAPE, false);
  SdlInput::PushKey(SdlInput::Key::P, true);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PausePressed());
}

TEST_F(SdlInputEvents, AClickBecomesAPointerPressInViewPixels) {
  SdlInput::PushMouseButton(100, 200, true);
  engine().Frame(0.02f);
  const auto& presses = engine().input().PointerPresses();
  ASSERT_EQ(presses.size(), 1u);
  Vec2 expected = platform_->video().WindowToView(100, 200);
  EXPECT_EQ(presses[0], expected);
  EXPECT_TRUE(engine().input().PointerDown());
  SdlInput::PushMouseButton(100, 200, false);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().PointerPresses().empty());
  EXPECT_FALSE(engine().input().PointerDown());
}

TEST_F(SdlInputEvents, AGamepadPluggedInDrivesTheAxesThroughItsDeadZone) {
  EXPECT_EQ(input_->GamepadCount(), 0);
  {
    SdlInput::VirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    engine().Frame(0.02f);
    EXPECT_EQ(input_->GamepadCount(), 1) << "hot-plugged";
    pad.SetLeftStick(0.3f, -0.4f);
    engine().Frame(0.02f);
    // Half way out (0.5), a radial dead zone of 0.2 leaves (0.5 - 0.2) / 0.8 = 0.375 of the
    // travel, in the same direction: 0.75 of each axis.
    EXPECT_NEAR(engine().input().GetAxis("Horizontal"), 0.225f, 0.002f);
    EXPECT_NEAR(engine().input().GetAxis("Vertical"), -0.3f, 0.002f);
    pad.SetLeftStick(0.1f, 0.1f);
    engine().Frame(0.02f);
    EXPECT_EQ(engine().input().GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
    pad.SetLeftStick(1, 0);
  }
  engine().Frame(0.02f);
  EXPECT_EQ(input_->GamepadCount(), 0) << "unplugged";
  EXPECT_EQ(engine().input().GetAxis("Horizontal"), 0.0f) << "a pad that is gone pushes nothing";
}

TEST_F(SdlInputEvents, QuitEndsTheLoop) {
  EXPECT_TRUE(engine().Frame(0.02f));
  SdlInput::PushQuit();
  EXPECT_FALSE(engine().Frame(0.02f));
}

TEST_F(SdlInputEvents, WithoutTiltTheKeyboardIsInCharge) {
  engine().input().SetDesktopDevelopment(false);
  engine().Frame(0.02f);
  EXPECT_TRUE(engine().input().IsDesktopDevelopment());
  EXPECT_EQ(engine().input().Acceleration(), (Vec3{0, 0, -1})) << "no sensor: left as it was";
}

}  // namespace
}  // namespace tw
