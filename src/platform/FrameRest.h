// SPDX-License-Identifier: MIT
// When the frame loop may stop asking for frames. A screen left alone draws nothing new
// (the renderer compares each frame with the one shown), yet a loop at the display's rate
// still wakes 60 times a second for it; a phone's browser pays for every one. After a quiet
// stretch - no input, nothing drawn, nothing running frame by frame - the loop rests until
// the player or the browser does something, or until the earliest thing the engine knows
// to be due (Engine::SecondsUntilDue: a task's timed wait, a delayed destroy, a countdown a
// component keeps in its Update). Gamepads tell nothing unless asked, so while one is
// connected the loop only slows to a rate at which they are still heard.
//
// Pure bookkeeping over real time handed in by the caller (platform/backend/FrameLoop runs
// it), so tests drive it by hand.
#pragma once

#include <limits>

namespace tw {

class FrameRest {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  // Nothing changed this long: rest. Long enough that a screen's own animations, which
  // draw every frame, never look quiet between two of their frames.
  static constexpr double kQuietSeconds = 0.5;
  // A gamepad connected: how often it is looked at while the loop rests.
  static constexpr double kGamepadSeconds = 0.1;

  // What one frame saw.
  struct Seen {
    bool input = false;  // an event, a held key or button, a pointer down, a tilt moved
    bool drew = false;   // the picture changed (a frame was drawn and shown)
    // Real seconds from this frame until something is due: 0 when something changes every
    // frame, kNever when nothing is.
    double dueIn = kNever;
    bool gamepad = false;  // a gamepad is connected
  };

  // After each frame run at real time `now`.
  void AfterFrame(double now, const Seen& seen);
  // The player or the browser did something (an input event, a resize, the page shown or
  // hidden, a sensor moved): the next frame comes at once and the quiet starts over.
  void Wake(double now);

  // Whether the loop rests at real time `now` (at or after the last frame), and until when
  // (kNever: until woken); `now` itself when the next frame should come at once.
  bool Resting(double now) const { return RestUntil(now) > now; }
  double RestUntil(double now) const;

  // Turned off, the loop never rests (a run that counts its frames).
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  bool enabled_ = true;
  double quietSince_ = 0;
  double due_ = 0;  // real time at which something is due
  double lastFrame_ = 0;
  bool gamepad_ = false;
};

}  // namespace tw
