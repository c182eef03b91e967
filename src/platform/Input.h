// SPDX-License-Identifier: MIT
// Player input as the game reads it: the axes "Horizontal" and "Vertical", the
// accelerometer, and a few per-frame flags. Backends feed raw state; tests and the
// autoplay bot set values directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/KeyMap.h"
#include "platform/Math.h"
#include "platform/MenuNavigation.h"

namespace tw {

// What steers the ball on a device that can tilt: its tilt, a drag on the board (the touch
// stick), or either. A device without a motion sensor (or whose browser was refused the
// sensor) steers by touch whatever is chosen.
enum class Steering { TILT_AND_TOUCH, TILT, TOUCH };

// How the player tuned the devices (the settings panel). Applies to what the devices
// report, never to values set by code, so the bot and the tests steer exactly.
struct InputTuning {
  float tiltSensitivity = 1;  // scales the tilt's x and y after calibration
  bool invertTiltX = false;
  bool invertTiltY = false;
  Vec3 level{0, 0, -1};        // this reading becomes flat (0, 0, -1)
  float keyboardStrength = 1;  // scales the keyboard ramp
  float stickStrength = 1;     // scales the gamepad stick
  Steering steering = Steering::TILT_AND_TOUCH;
  KeyMap keys = KeyMap::Defaults();  // what the keyboard's keys do
};

class Input {
 public:
  // --- read by the game ---
  // -1..1 times the player's strength setting (1 by default). A keyboard axis rises to the
  // pressed direction in a twentieth of a second (a press feels soft-edged, not a kick),
  // drops to rest the moment the key is let go, and snaps to 0 on a reversal.
  float GetAxis(std::string_view name) const;
  // In units of standard gravity; (0, 0, -1) is a device lying flat, screen up. A device's
  // reading comes turned so that the player's "level" reads flat, inverted and scaled as
  // tuned; a value set by code comes as it was set.
  Vec3 Acceleration() const {
    return accelerationOverridden_ ? accelerationOverride_ : Tuned(acceleration_);
  }
  // The device's own reading, before the tuning: what "set level here" takes as flat.
  Vec3 DeviceAcceleration() const { return acceleration_; }
  void SetTuning(const InputTuning& tuning) { tuning_ = tuning; }
  const InputTuning& Tuning() const { return tuning_; }
  // `reading` as the game sees it under `tuning`.
  static Vec3 Tune(Vec3 reading, const InputTuning& tuning);
  // Keyboard control: true on a desktop unless tilt was asked for and a sensor exists.
  bool IsDesktopDevelopment() const {
    return desktopOverridden_ ? desktopOverride_ : desktopDevelopment_;
  }
  // A gamepad is plugged in and steered last (or nothing steered yet): what the hints name.
  bool GamepadSteers() const { return gamepadPresent_ && !keysSteeredLast_; }
  // The keyboard steered last (a steering key held since the stick last moved).
  bool KeysSteeredLast() const { return keysSteeredLast_; }
  // Whether the device's tilt steers the ball: a sensor is in charge and the player did not
  // choose touch alone.
  bool TiltSteers() const { return !IsDesktopDevelopment() && tuning_.steering != Steering::TOUCH; }
  // Whether a drag on the board steers it: chosen, or the only way (no sensor).
  bool TouchSteers() const { return tuning_.steering != Steering::TILT || IsDesktopDevelopment(); }
  // The touch stick's push while a finger (or the mouse) holds it: -1..1 each, y up, never
  // longer than 1, where 1 is the push of a full tilt. Set by the level's touch stick.
  std::optional<Vec2> TouchSteer() const { return touchSteer_; }
  void SetTouchSteer(std::optional<Vec2> push) { touchSteer_ = push; }
  // A touch screen is there (a phone, a tablet, a touch laptop): where a missing sensor is
  // worth saying, since the player expected to tilt.
  bool TouchScreen() const { return touchScreen_; }
  void SetTouchScreen(bool touch) { touchScreen_ = touch; }
  bool PausePressed() const { return pausePressed_; }
  bool FocusLost() const { return focusLost_; }
  // Menu navigation this frame (d-pad, stick or arrow keys, already repeated while held)
  // and the press of the focused button (a gamepad's A, Return). See MenuNavigation.h.
  std::optional<NavDirection> Navigation() const { return navigation_; }
  bool SubmitPressed() const { return submitPressed_; }
  // The restart key (R, a gamepad's Y): the level in play starts again, without a menu.
  bool RestartPressed() const { return restartPressed_; }
  // The remap screen's wait for a key: while on, key presses do nothing of their own (no
  // steering, pausing, confirming or moving through menus) and come here instead, the
  // frame's first one as its usage (KeyMap.h), Escape included.
  void SetKeyCapture(bool on) { keyCapture_ = on; }
  bool KeyCapture() const { return keyCapture_; }
  std::optional<int> CapturedKey() const { return capturedKey_; }
  const std::vector<Vec2>& PointerPresses() const { return presses_; }
  bool PointerDown() const { return pointerDown_; }
  Vec2 PointerPosition() const { return pointerPos_; }
  // What was dropped on the window (a file's path, or text such as a link) since the app
  // last took it, oldest first. Kept across frames until taken.
  std::vector<std::string> TakeDropped() { return std::exchange(dropped_, {}); }

  // --- set by backends, once per frame ---
  void BeginFrame();  // clears the per-frame flags and presses
  // Digital direction from the keyboard (-1, 0 or 1) and an analog stick value.
  void SetKeyboardAxis(std::string_view name, int direction);
  void SetStickAxis(std::string_view name, float value);
  void Ramp(float dt);  // advances the keyboard ramps by real time
  void SetSensorAcceleration(Vec3 g) { acceleration_ = g; }
  void SetDesktopDevelopment(bool desktop) { desktopDevelopment_ = desktop; }
  void SetGamepadPresent(bool present) { gamepadPresent_ = present; }
  void NotePausePressed() { pausePressed_ = true; }
  void NoteFocusLost() { focusLost_ = true; }
  void NoteNavigation(NavDirection direction) { navigation_ = direction; }
  void NoteSubmitPressed() { submitPressed_ = true; }
  void NoteRestartPressed() { restartPressed_ = true; }
  void NoteCapturedKey(int key) {
    if (!capturedKey_) capturedKey_ = key;
  }
  void AddPointerPress(Vec2 screen) { presses_.push_back(screen); }
  void NoteDropped(std::string item) { dropped_.push_back(std::move(item)); }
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

  static constexpr float kSensitivity = 20.0f;  // a held key's rise, per second

 private:
  struct Axis {
    int keyDirection = 0;
    float ramped = 0;
    float stick = 0;
    bool overridden = false;
    float overrideValue = 0;
  };
  Vec3 Tuned(Vec3 reading) const { return Tune(reading, tuning_); }
  Axis& AxisFor(std::string_view name);
  const Axis* FindAxis(std::string_view name) const;

  InputTuning tuning_;
  Axis horizontal_;
  Axis vertical_;
  Vec3 acceleration_{0, 0, -1};
  Vec3 accelerationOverride_{0, 0, -1};
  bool accelerationOverridden_ = false;
  bool desktopDevelopment_ = true;
  bool gamepadPresent_ = false;
  bool keysSteeredLast_ = false;
  bool desktopOverride_ = true;
  bool desktopOverridden_ = false;
  std::optional<Vec2> touchSteer_;
  bool touchScreen_ = false;
  bool pausePressed_ = false;
  bool focusLost_ = false;
  std::optional<NavDirection> navigation_;
  bool submitPressed_ = false;
  bool restartPressed_ = false;
  bool keyCapture_ = false;
  std::optional<int> capturedKey_;
  bool pointerDown_ = false;
  Vec2 pointerPos_{};
  std::vector<Vec2> presses_;
  std::vector<std::string> dropped_;
};

}  // namespace tw
