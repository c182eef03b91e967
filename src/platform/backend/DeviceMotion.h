// SPDX-License-Identifier: MIT
// A browser's device-motion reading turned into the game's accelerometer. Pure arithmetic,
// so it is tested on every build; the browser build feeds it (WebPage.cpp).
#pragma once

#include "platform/Math.h"

namespace tw {

struct DeviceMotionReading {
  // accelerationIncludingGravity, m/s^2, in the device's own frame: +x to the right of the
  // screen held upright, +y to its top, +z out of it. At rest the browser reports the push
  // that holds the device up, so lying flat, screen up, reads (0, 0, +9.8).
  float x = 0;
  float y = 0;
  float z = 0;
  // The screen's turn from the device's natural (upright) orientation, degrees counter-
  // clockwise: screen.orientation.angle, 0, 90, 180 or 270 (-90 from old browsers).
  int screenAngle = 0;
};

// The reading in units of standard gravity pointing towards the earth, in the screen's
// frame (x right, y up as the player sees it). Lying flat, screen up: (0, 0, -1); held
// upright in portrait: (0, -1, 0).
//
// The sign follows the W3C definition, which Chromium on Android and current Safari keep.
// Some browsers have reported the opposite sign (older iOS Safari's
// accelerationIncludingGravity, some Android WebViews): there the ball rolls uphill, and
// the player sets it right with the invert settings (left-right and up-down), which the
// input layer applies to every sensor.
Vec3 AccelerationFromDeviceMotion(const DeviceMotionReading& reading);

}  // namespace tw
