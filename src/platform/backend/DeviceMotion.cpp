// SPDX-License-Identifier: MIT
#include "platform/backend/DeviceMotion.h"

namespace tw {

namespace {
constexpr float kStandardGravity = 9.80665f;
}  // namespace

Vec3 AccelerationFromDeviceMotion(const DeviceMotionReading& reading) {
  // Into the screen's frame: with the screen turned counter-clockwise by the angle, the
  // device's +y (its top) points along the screen's -x at 90 degrees, and so on.
  float x = reading.x;
  float y = reading.y;
  int angle = ((reading.screenAngle % 360) + 360) % 360;
  float sx = x;
  float sy = y;
  switch (angle) {
    case 90:
      sx = -y;
      sy = x;
      break;
    case 180:
      sx = -x;
      sy = -y;
      break;
    case 270:
      sx = y;
      sy = -x;
      break;
    default:
      break;
  }
  // The browser reports the push away from the earth; the game wants the pull.
  return {-sx / kStandardGravity, -sy / kStandardGravity, -reading.z / kStandardGravity};
}

}  // namespace tw
