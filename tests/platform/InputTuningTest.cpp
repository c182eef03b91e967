// SPDX-License-Identifier: MIT
// The player's tuning of the devices: calibration turns the chosen attitude to flat, invert
// and sensitivity act on the tilt, strength on the keyboard and the stick; values set by
// code are never tuned.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/Input.h"

namespace tw {
namespace {

Vec3 Normalised(Vec3 v) { return v * (1.0f / v.Magnitude()); }

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct TuneCase {
  const char* name;
  InputTuning tuning;
  Vec3 reading;
  Vec3 expected;
  friend void PrintTo(const TuneCase& c, std::ostream* os) { *os << c.name; }
};

class TuneTest : public ::testing::TestWithParam<TuneCase> {};

TEST_P(TuneTest, TurnsInvertsAndScalesTheReading) {
  const TuneCase& c = GetParam();
  ExpectNear(Input::Tune(c.reading, c.tuning), c.expected);
}

InputTuning Level(Vec3 level) {
  InputTuning t;
  t.level = level;
  return t;
}
InputTuning Scaled(float sensitivity, bool invertX = false, bool invertY = false) {
  InputTuning t;
  t.tiltSensitivity = sensitivity;
  t.invertTiltX = invertX;
  t.invertTiltY = invertY;
  return t;
}

const Vec3 kTilted = Normalised({0.3f, 0.2f, -0.9f});
const Vec3 kUpright{0, -1, 0};  // held up in portrait, facing the player

INSTANTIATE_TEST_SUITE_P(
    Tuning, TuneTest,
    ::testing::Values(
        TuneCase{
            "defaultsChangeNothing", InputTuning{}, {0.3f, -0.35f, -0.89f}, {0.3f, -0.35f, -0.89f}},
        TuneCase{"theLevelReadsFlat", Level(kTilted), kTilted, {0, 0, -1}},
        TuneCase{"uprightAsLevelReadsFlat", Level(kUpright), kUpright, {0, 0, -1}},
        // Tipping the upright device forward (its top away from the player) reads as
        // tilting a flat one towards its top.
        TuneCase{"uprightTippedForward", Level(kUpright), Normalised({0, -1, -0.2f}),
                 Normalised({0, 0.2f, -1})},
        TuneCase{
            "faceDownLevelIsIgnored", Level({0, 0, 1}), {0.1f, 0.2f, -0.97f}, {0.1f, 0.2f, -0.97f}},
        TuneCase{
            "sensitivityScalesXAndY", Scaled(2), {0.1f, -0.15f, -0.98f}, {0.2f, -0.3f, -0.98f}},
        TuneCase{"invertX", Scaled(1, true), {0.1f, 0.15f, -0.98f}, {-0.1f, 0.15f, -0.98f}},
        TuneCase{"invertY", Scaled(1, false, true), {0.1f, 0.15f, -0.98f}, {0.1f, -0.15f, -0.98f}},
        TuneCase{"invertBothAtHalf",
                 Scaled(0.5f, true, true),
                 {0.2f, 0.4f, -0.9f},
                 {-0.1f, -0.2f, -0.9f}}),
    [](const ::testing::TestParamInfo<TuneCase>& p) { return std::string(p.param.name); });

TEST(InputTuning, AppliesToTheDeviceButNotToValuesSetByCode) {
  Input input;
  input.SetTuning(Scaled(2, true));
  input.SetSensorAcceleration({0.1f, 0.1f, -0.99f});
  ExpectNear(input.Acceleration(), {-0.2f, 0.2f, -0.99f});
  ExpectNear(input.DeviceAcceleration(), {0.1f, 0.1f, -0.99f});
  input.SetAcceleration({0.1f, 0.1f, -0.99f});  // the bot, a test
  ExpectNear(input.Acceleration(), {0.1f, 0.1f, -0.99f});
}

TEST(InputTuning, StrengthScalesTheKeyboardAndTheStickApart) {
  Input input;
  InputTuning t;
  t.keyboardStrength = 2;
  t.stickStrength = 0.5f;
  input.SetTuning(t);
  input.SetKeyboardAxis("Horizontal", 1);
  input.Ramp(1);  // fully ramped
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 2);
  input.SetKeyboardAxis("Horizontal", 0);
  input.Ramp(1);
  input.SetStickAxis("Vertical", -0.8f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.4f);
  input.SetAxis("Vertical", -0.8f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.8f) << "code sets exact values";
}

}  // namespace
}  // namespace tw
