// SPDX-License-Identifier: MIT
// The axes as the game reads them: ramps, the stick, code overrides.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace tw {
namespace {

// Absorbs float rounding in the ramp, where a reading is a product such as 20 * 0.015.
constexpr float kTolerance = 1e-5f;

// One step of a scripted keyboard: hold `direction` for `seconds`, then read the axis.
struct RampStep {
  int direction;
  float seconds;
  float expected;
};

// The steps run on one Input, so each expected value builds on the steps before it.
struct RampCase {
  const char* name;
  std::vector<RampStep> steps;
};

class AxisRamp : public ::testing::TestWithParam<RampCase> {};

// Test names may hold only letters, digits and underscores, so "clamps at 1" becomes clamps_at_1.
// The cast matters because isalnum is undefined for a negative char.
std::string RampName(const ::testing::TestParamInfo<RampCase>& param) {
  std::string name = param.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Setting the direction alone does not finish the move: Ramp applies the time, at 20 per second.
// On a reversal from 1.0 the axis starts again at 0, so 0.01 s reads -0.2 and not 0.8.
TEST_P(AxisRamp, RisesInAFrameOrThreeAndDropsAtOnce) {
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
        RampCase{"rises 20 per second", {{1, 0.01f, 0.2f}, {1, 0.02f, 0.6f}}},
        RampCase{"clamps at 1", {{1, 0.04f, 0.8f}, {1, 0.02f, 1.0f}, {1, 1.0f, 1.0f}}},
        RampCase{"a released key stops pushing at once", {{1, 0.5f, 1.0f}, {0, 0.001f, 0.0f}}},
        RampCase{"released midway, too", {{-1, 0.02f, -0.4f}, {0, 0.02f, 0.0f}}},
        RampCase{"snaps to 0 on a reversal",
                 {{1, 0.5f, 1.0f}, {-1, 0.01f, -0.2f}, {-1, 0.01f, -0.4f}}},
        RampCase{"a frame longer than the ramp", {{-1, 2.0f, -1.0f}, {0, 2.0f, 0.0f}}}),
    RampName);

TEST(Axis, TheFurtherOfStickAndKeyboardWins) {
  Input input;
  input.SetKeyboardAxis("Vertical", 1);
  input.Ramp(0.015f);  // keyboard 0.3
  // Distance from rest decides, not the signed value: 0.5 beats 0.3, and the winner keeps its
  // sign.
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
  // An override of 0 must count as set, or the stick's 0.9 would show through.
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
  // Device readings are still stored while overridden, so the acceleration that comes back is the
  // later 0.3 reading, not the first.
  input.ClearOverrides();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.9f);
  EXPECT_EQ(input.Acceleration(), (Vec3{0.3f, 0.3f, -0.9f}));
  EXPECT_TRUE(input.IsDesktopDevelopment());
}

TEST(Axis, UnknownNamesReadAsRest) {
  Input input;
  // A pushed stick on a real axis shows that an unknown name gets 0 rather than another axis's
  // value.
  input.SetStickAxis("Horizontal", 1);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
}

}  // namespace
}  // namespace tw
