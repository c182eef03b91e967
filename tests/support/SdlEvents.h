// SPDX-License-Identifier: MIT
// A player made up for the SDL input backend's tests, on SDL's public API alone: key
// presses, clicks, focus and quit events put in SDL's own event queue, and gamepads on its
// virtual joystick driver. The backend cannot tell them from the real thing, and carries
// nothing for them.
#pragma once

#include <string>

namespace tw::sdl_events {

// Queued in SDL's event queue like the real ones and handled by the backend's next Poll,
// so they take the same path as a player's keys and clicks. False when SDL refused it.
enum class Key { LEFT, RIGHT, UP, DOWN, A, D, W, S, ESCAPE, P, F11, RETURN, R, L, SPACE };
bool PushKey(Key key, bool down);
bool PushMouseButton(int windowX, int windowY, bool down);
// The mouse moved to a point of the window, its left button held or not.
bool PushMouseMotion(int windowX, int windowY, bool held);
// A finger of a touch screen at a point of the window, as 0..1 of its width and height.
enum class Finger { DOWN, MOTION, UP };
bool PushFinger(Finger what, float x, float y);
bool PushFocusLost();
bool PushQuit();
// A file (its path) or a text dropped on the window; SDL's own copy, freed by the handler.
bool PushDrop(const std::string& item, bool file);

// A gamepad on SDL's virtual joystick driver, seen by the backend like a plugged-in one
// (hot-plug events included). Make it after the SdlInput; it is unplugged when it goes.
// A RAW_JOYSTICK is a device SDL has no mapping for: only a mapping from
// SDL_GAMECONTROLLERCONFIG makes it a gamepad.
enum class Pad { GAMEPAD, RAW_JOYSTICK };
enum class Button { A, B, START, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, Y };
class VirtualGamepad {
 public:
  explicit VirtualGamepad(Pad kind = Pad::GAMEPAD);
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;
  bool IsAttached() const { return handle_ != nullptr; }
  // -1..1 each, y up as the game reads it; takes effect at the next Poll.
  void SetLeftStick(float x, float y);
  void SetButton(Button button, bool down);
  // The device's own numbering, as a mapping names it (a0, b3): for a RAW_JOYSTICK.
  void SetRawAxis(int axis, float value);
  void SetRawButton(int button, bool down);
  // SDL's GUID of the device, as a mapping line starts with it.
  std::string Guid() const;

 private:
  void* handle_ = nullptr;  // the SDL joystick
};

}  // namespace tw::sdl_events
