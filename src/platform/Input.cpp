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
  // A stick pushed further than the keyboard ramp wins, so both can be used at once.
  return std::fabs(axis->stick) > std::fabs(axis->ramped) ? axis->stick : axis->ramped;
}

void Input::BeginFrame() {
  pausePressed_ = false;
  focusLost_ = false;
  presses_.clear();
}

void Input::SetKeyboardAxis(std::string_view name, int direction) {
  AxisFor(name).keyDirection = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
}

void Input::SetStickAxis(std::string_view name, float value) {
  AxisFor(name).stick = value < -1 ? -1 : (value > 1 ? 1 : value);
}

void Input::Ramp(float dt) {
  for (Axis* axis : {&horizontal_, &vertical_}) {
    float target = static_cast<float>(axis->keyDirection);
    if (axis->keyDirection == 0) {
      axis->ramped = MoveTowards(axis->ramped, 0, kGravity * dt);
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
