// SPDX-License-Identifier: MIT
#include "support/SdlEvents.h"

#include <SDL.h>

namespace tw::sdl_events {

namespace {

// Turns a test's made-up player actions into SDL input, by two routes. The Push functions fill a
// zeroed SDL_Event and hand it to Queue(), whose result tells the test whether SDL took it.
// VirtualGamepad queues nothing itself: it sets the state of a virtual joystick, and SDL makes the
// events from that when it next updates its joysticks. Its handle_ stays null when attaching or
// opening failed, and then the setters do nothing and Guid() is empty.
SDL_Scancode ScancodeOf(Key key) {
  switch (key) {
    case Key::LEFT:
      return SDL_SCANCODE_LEFT;
    case Key::RIGHT:
      return SDL_SCANCODE_RIGHT;
    case Key::UP:
      return SDL_SCANCODE_UP;
    case Key::DOWN:
      return SDL_SCANCODE_DOWN;
    case Key::A:
      return SDL_SCANCODE_A;
    case Key::D:
      return SDL_SCANCODE_D;
    case Key::W:
      return SDL_SCANCODE_W;
    case Key::S:
      return SDL_SCANCODE_S;
    case Key::ESCAPE:
      return SDL_SCANCODE_ESCAPE;
    case Key::P:
      return SDL_SCANCODE_P;
    case Key::F11:
      return SDL_SCANCODE_F11;
    case Key::RETURN:
      return SDL_SCANCODE_RETURN;
    case Key::R:
      return SDL_SCANCODE_R;
    case Key::L:
      return SDL_SCANCODE_L;
    case Key::SPACE:
      return SDL_SCANCODE_SPACE;
  }
  // The switch names every Key and has no default, so a compiler can warn when a new one is left
  // out; only a value outside the enum gets here.
  return SDL_SCANCODE_UNKNOWN;
}

bool Queue(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  // SDL_PushEvent copies the event, so the caller's local may go. It returns 1 when queued, 0 when
  // an event filter dropped it and a negative number on error; the last two both become false.
  return SDL_PushEvent(&event) == 1;
}

}  // namespace

// A pushed event does not change SDL's own keyboard state, so code that reads SDL_GetKeyboardState
// will not see this key held.
bool PushKey(Key key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = ScancodeOf(key);
  event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
  return Queue(event);
}

bool PushMouseButton(int windowX, int windowY, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = windowX;
  event.button.y = windowY;
  return Queue(event);
}

bool PushMouseMotion(int windowX, int windowY, bool held) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  // For motion this field is a mask of the held buttons, not SDL_PRESSED or SDL_RELEASED as in a
  // button event.
  event.motion.state = held ? SDL_BUTTON_LMASK : 0;
  event.motion.x = windowX;
  event.motion.y = windowY;
  return Queue(event);
}

bool PushFinger(Finger what, float x, float y) {
  SDL_Event event{};
  event.type = what == Finger::DOWN ? SDL_FINGERDOWN
                                    : (what == Finger::UP ? SDL_FINGERUP : SDL_FINGERMOTION);
  // No window named, as from a touch screen that does not know which one it is over.
  event.tfinger.windowID = 0;
  // The same touch and finger ids in all three phases make DOWN, MOTION and UP read as one finger;
  // two fingers at once cannot be told apart this way.
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = 1;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = what == Finger::UP ? 0.0f : 1.0f;
  return Queue(event);
}

bool PushFocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return Queue(event);
}

bool PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return Queue(event);
}

bool PushDrop(const std::string& item, bool file) {
  SDL_Event event{};
  event.type = file ? SDL_DROPFILE : SDL_DROPTEXT;
  // Whoever handles a drop event frees its text with SDL_free, so it must come from SDL's
  // allocator. If the event is refused no handler will see it, and the copy is freed below.
  event.drop.file = SDL_strdup(item.c_str());
  if (Queue(event)) return true;
  SDL_free(event.drop.file);
  return false;
}

namespace {
// Clamps to -1..1 and turns NaN, the one value unequal to itself, into 0. The two scales differ
// because Sint16 runs from -32768 to 32767: -1 gives -32768, 1 gives 32767, and 0.5 gives 16383
// after truncation.
Sint16 AxisValue(float v) {
  float clamped = v > 1 ? 1 : (v < -1 ? -1 : (v == v ? v : 0));
  return static_cast<Sint16>(clamped < 0 ? clamped * 32768.0f : clamped * 32767.0f);
}
}  // namespace

VirtualGamepad::VirtualGamepad(Pad kind) {
  // A virtual gamepad's axes and buttons are numbered as SDL's gamepad ones; a raw
  // joystick gets a few of each and no mapping.
  int index = kind == Pad::GAMEPAD
                  ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0)
                  : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 8, 0);
  // A failed attach gives a negative index and a failed open a null pointer; either way
  // IsAttached() is false.
  if (index >= 0) handle_ = SDL_JoystickOpen(index);
}

void VirtualGamepad::SetButton(Button button, bool down) {
  SDL_GameControllerButton b = SDL_CONTROLLER_BUTTON_A;
  switch (button) {
    case Button::A:
      b = SDL_CONTROLLER_BUTTON_A;
      break;
    case Button::B:
      b = SDL_CONTROLLER_BUTTON_B;
      break;
    case Button::START:
      b = SDL_CONTROLLER_BUTTON_START;
      break;
    case Button::DPAD_UP:
      b = SDL_CONTROLLER_BUTTON_DPAD_UP;
      break;
    case Button::DPAD_DOWN:
      b = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
      break;
    case Button::DPAD_LEFT:
      b = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      break;
    case Button::DPAD_RIGHT:
      b = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
      break;
    case Button::Y:
      b = SDL_CONTROLLER_BUTTON_Y;
      break;
  }
  // SDL's button number serves as the raw index, which fits a GAMEPAD. A RAW_JOYSTICK has only
  // buttons 0 to 7, so DPAD_UP, number 11, lies beyond it.
  SetRawButton(static_cast<int>(b), down);
}

void VirtualGamepad::SetRawAxis(int axis, float value) {
  if (auto* joystick = static_cast<SDL_Joystick*>(handle_)) {
    SDL_JoystickSetVirtualAxis(joystick, axis, AxisValue(value));
  }
}

// Only the latest state is kept until SDL updates, so a press and release with no Poll between
// them goes unseen.
void VirtualGamepad::SetRawButton(int button, bool down) {
  if (auto* joystick = static_cast<SDL_Joystick*>(handle_)) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
}

std::string VirtualGamepad::Guid() const {
  auto* joystick = static_cast<SDL_Joystick*>(handle_);
  if (!joystick) return {};
  char text[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
  return text;
}

VirtualGamepad::~VirtualGamepad() {
  auto* joystick = static_cast<SDL_Joystick*>(handle_);
  if (!joystick) return;
  // Read before closing, since the joystick pointer must not be used afterwards.
  SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  // Device indices shift as pads come and go: find ours by its instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      // Detaching takes a device index, not an instance id. The loop stops here because the
      // removal renumbers the devices after it.
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

// Up is positive here and negative in SDL, so a y of 1 is sent as -32768.
void VirtualGamepad::SetLeftStick(float x, float y) {
  auto* joystick = static_cast<SDL_Joystick*>(handle_);
  if (!joystick) return;
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-y));  // SDL: y down
}

}  // namespace tw::sdl_events
