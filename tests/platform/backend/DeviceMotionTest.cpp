// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/backend/DeviceMotion.h"

namespace tw {
namespace {

constexpr float kG = 9.80665f;

struct Case {
  const char* what;
  DeviceMotionReading reading;
  Vec3 expected;  // the pull of gravity in the screen's frame, in g
};

// The browser's reading is the push that holds the phone up, in the phone's own frame; the
// game wants the pull towards the earth as the player sees the screen, whichever way the
// screen is turned.
TEST(DeviceMotionTest, ReadingBecomesThePullInTheScreensFrame) {
  const Case cases[] = {
      {"flat, screen up", {0, 0, kG, 0}, {0, 0, -1}},
      {"upright in portrait", {0, kG, 0, 0}, {0, -1, 0}},
      {"upside down", {0, -kG, 0, 180}, {0, -1, 0}},
      {"turned left, screen in landscape", {kG, 0, 0, 90}, {0, -1, 0}},
      {"turned right, screen in landscape", {-kG, 0, 0, 270}, {0, -1, 0}},
      {"old browsers' -90 is 270", {-kG, 0, 0, -90}, {0, -1, 0}},
      // Tipped towards the right edge while flat: the ball should roll right.
      {"flat, right edge down", {-0.5f * kG, 0, 0.866f * kG, 0}, {0.5f, 0, -0.866f}},
      {"same tip with the screen turned left", {0, 0.5f * kG, 0.866f * kG, 90}, {0.5f, 0, -0.866f}},
  };
  for (const Case& c : cases) {
    Vec3 got = AccelerationFromDeviceMotion(c.reading);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.what;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace tw
