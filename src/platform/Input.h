// Player input as the game reads it: the axes "Horizontal" and "Vertical", the
// accelerometer, and a few per-frame flags. Backends feed raw state; tests and the
// autoplay bot set values directly.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace tw {

class Input {
 public:
  // --- read by the game ---
  // -1..1. Keyboard axes ramp like a classic input manager: 3 units per second towards
  // the pressed direction, 3 per second back to rest, snapping to 0 on a reversal.
  float GetAxis(std::string_view name) const;
  // In units of standard gravity; (0, 0, -1) is a device lying flat, screen up.
  Vec3 Acceleration() const {
    return accelerationOverridden_ ? accelerationOverride_ : acceleration_;
  }
  // Keyboard control: true on a desktop unless tilt was asked for and a sensor exists.
  bool IsDesktopDevelopment() const {
    return desktopOverridden_ ? desktopOverride_ : desktopDevelopment_;
  }
  bool PausePressed() const { return pausePressed_; }
  bool FocusLost() const { return focusLost_; }
  const std::vector<Vec2>& PointerPresses() const { return presses_; }
  bool PointerDown() const { return pointerDown_; }
  Vec2 PointerPosition() const { return pointerPos_; }

  // --- set by backends, once per frame ---
  void BeginFrame();  // clears the per-frame flags and presses
  // Digital direction from the keyboard (-1, 0 or 1) and an analog stick value.
  void SetKeyboardAxis(std::string_view name, int direction);
  void SetStickAxis(std::string_view name, float value);
  void Ramp(float dt);  // advances the keyboard ramps by real time
  void SetSensorAcceleration(Vec3 g) { acceleration_ = g; }
  void SetDesktopDevelopment(bool desktop) { desktopDevelopment_ = desktop; }
  void NotePausePressed() { pausePressed_ = true; }
  void NoteFocusLost() { focusLost_ = true; }
  void AddPointerPress(Vec2 screen) { presses_.push_back(screen); }
  void SetPointer(Vec2 screen, bool down) {
    pointerPos_ = screen;
    pointerDown_ = down;
  }

  // --- set by code (tests, the bot): overrides the devices until cleared ---
  void SetAxis(std::string_view name, float value);
  void SetAcceleration(Vec3 g) {
    accelerationOverride_ = g;
    accelerationOverridden_ = true;
  }
  void OverrideDesktopDevelopment(bool desktop) {
    desktopOverride_ = desktop;
    desktopOverridden_ = true;
  }
  void ClearOverrides();  // the devices speak again

  static constexpr float kSensitivity = 3.0f;
  static constexpr float kGravity = 3.0f;

 private:
  struct Axis {
    int keyDirection = 0;
    float ramped = 0;
    float stick = 0;
    bool overridden = false;
    float overrideValue = 0;
  };
  Axis& AxisFor(std::string_view name);
  const Axis* FindAxis(std::string_view name) const;

  Axis horizontal_;
  Axis vertical_;
  Vec3 acceleration_{0, 0, -1};
  Vec3 accelerationOverride_{0, 0, -1};
  bool accelerationOverridden_ = false;
  bool desktopDevelopment_ = true;
  bool desktopOverride_ = true;
  bool desktopOverridden_ = false;
  bool pausePressed_ = false;
  bool focusLost_ = false;
  bool pointerDown_ = false;
  Vec2 pointerPos_{};
  std::vector<Vec2> presses_;
};

}  // namespace tw
