// SPDX-License-Identifier: MIT
// Player input from SDL: keyboard (the player's key map, platform/KeyMap.h), gamepads
// (left stick, hot-plugged), the accelerometer (a phone's sensor, or a gamepad's motion
// sensor when the player asked for tilt), pointer presses (mouse and touch) and window events.
// Feeds engine.input() once per frame, in the frame's input phase. Windowed runs only: headless
// runs use no input backend, and tests set the Input directly.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Systems.h"

namespace tw {

class Engine;
class SdlVideo;

class SdlInput : public InputBackend, public HapticsSystem {
 public:
  // Stick deflections below this fraction of full travel read as rest (worn sticks drift).
  static constexpr float kStickDeadZone = 0.2f;

  // Starts SDL's game controller and sensor subsystems and registers with
  // engine.systems().input. `tiltRequested` (--tilt) enables gamepad motion sensors. The
  // engine and the video must outlive the returned object.
  static std::unique_ptr<SdlInput> Create(Engine& engine, SdlVideo& video, bool tiltRequested);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Handles every pending SDL event; false once the player closed the window.
  bool Poll(Engine& engine, float dt) override;

  // Every open gamepad that can rumble does (engine.systems().haptics points here while this
  // object lives); pads without rumble ignore it.
  void Rumble(float strength, float seconds) override;

  bool SensorPresent() const;  // an accelerometer the game can read right now
  int GamepadCount() const;
  // The last Poll heard from the player: an event, a key or a mouse button held, a stick
  // off centre, or a tilt that moved by more than kTiltMoved (the frame loop does not rest
  // then; platform/FrameRest.h).
  bool HeardPlayer() const;
  // A change of tilt smaller than this (in g, on any axis) is the sensor's own noise.
  static constexpr float kTiltMoved = 0.02f;

  // --- the rules, without SDL (tests) ---
  // Keyboard control unless tilt was asked for and a sensor can give it.
  static bool KeyboardControl(bool tiltRequested, bool sensorPresent) {
    return !(tiltRequested && sensorPresent);
  }
  // An SDL accelerometer reading (m/s^2; +x right, +y up, +z out of the screen, gravity
  // included, so a device at rest reads +9.8 away from the earth) in units of standard
  // gravity pointing towards the earth: lying flat, screen up, reads (0, 0, -1).
  static Vec3 AccelerationFromSensor(float x, float y, float z);
  // A stick position (-1..1 each, y up) with the radial dead zone taken out: rest inside
  // it, then rescaled so the output still reaches 1 at full travel.
  static Vec2 ApplyDeadZone(Vec2 stick);

 private:
  struct Impl;
  SdlInput(Engine& engine, std::unique_ptr<Impl> impl);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
