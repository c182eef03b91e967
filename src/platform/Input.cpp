// SPDX-License-Identifier: MIT
#include "platform/Input.h"

#include <cmath>

namespace tw {

namespace {
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

Input::Axis& Input::AxisFor(std::string_view name) {
  return name == "Vertical" ? vertical_ : horizontal_;
}

const Input::Axis* Input::FindAxis(std::string_view name) const {
  if (name == "Horizontal") return &horizontal_;
  if (name == "Vertical") return &vertical_;
  return nullptr;
}

float Input::GetAxis(std::string_view name) const {
  const Axis* axis = FindAxis(name);
  if (!axis) return 0;
  if (axis->overridden) return axis->overrideValue;
  float stick = axis->stick * tuning_.stickStrength;
  float keys = axis->ramped * tuning_.keyboardStrength;
  // A stick pushed further than the keyboard ramp wins, so both can be used at once.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

Vec3 Input::Tune(Vec3 g, const InputTuning& tuning) {
  // Turn the device by the smallest rotation that takes `level` to flat (Rodrigues, with
  // k = u x down, |k| = sin, u . down = cos): g' = g + k x g + (k x (k x g)) / (1 + cos).
  Vec3 u = tuning.level;
  float length = u.Magnitude();
  if (length > 0 && std::isfinite(length)) {
    u = u * (1.0f / length);
    float c = -u.z;  // u . (0, 0, -1)
    if (c < 0.9999f && c > -0.9f) {
      auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      };
      Vec3 k = cross(u, Vec3{0, 0, -1});
      Vec3 kg = cross(k, g);
      g = g + kg + cross(k, kg) * (1.0f / (1.0f + c));
    }
  }
  float s = tuning.tiltSensitivity;
  return {g.x * s * (tuning.invertTiltX ? -1.0f : 1.0f),
          g.y * s * (tuning.invertTiltY ? -1.0f : 1.0f), g.z};
}

void Input::BeginFrame() {
  pausePressed_ = false;
  focusLost_ = false;
  navigation_.reset();
  submitPressed_ = false;
  restartPressed_ = false;
  capturedKey_.reset();
  presses_.clear();
}

void Input::SetKeyboardAxis(std::string_view name, int direction) {
  AxisFor(name).keyDirection = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
  if (direction != 0) keysSteeredLast_ = true;
}

void Input::SetStickAxis(std::string_view name, float value) {
  AxisFor(name).stick = value < -1 ? -1 : (value > 1 ? 1 : value);
  // A stick pushed well past its rest, not one drifting at the edge of its dead zone.
  if (std::fabs(value) > 0.3f) keysSteeredLast_ = false;
}

void Input::Ramp(float dt) {
  for (Axis* axis : {&horizontal_, &vertical_}) {
    float target = static_cast<float>(axis->keyDirection);
    // A released key stops pushing at once: a ramp back down would keep the ball speeding
    // up after the player let go.
    if (axis->keyDirection == 0) {
      axis->ramped = 0;
      continue;
    }
    // Snap: reversing direction starts the new ramp from rest, not from the far side.
    if (axis->ramped * target < 0) axis->ramped = 0;
    axis->ramped = MoveTowards(axis->ramped, target, kSensitivity * dt);
  }
}

void Input::SetAxis(std::string_view name, float value) {
  Axis& axis = AxisFor(name);
  axis.overridden = true;
  axis.overrideValue = value;
}

void Input::ClearOverrides() {
  horizontal_.overridden = false;
  vertical_.overridden = false;
  accelerationOverridden_ = false;
  desktopOverridden_ = false;
}

}  // namespace tw
