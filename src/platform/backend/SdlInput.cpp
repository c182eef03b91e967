// SPDX-License-Identifier: MIT
#include "platform/backend/SdlInput.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <map>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyMap.h"
#include "platform/MenuNavigation.h"
#include "platform/backend/SdlVideo.h"
#include "platform/backend/WebPage.h"

namespace tw {

namespace {

constexpr float kStandardGravity = 9.80665f;
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
#ifdef __EMSCRIPTEN__
// SDL's web backend normalises finger positions by a size other than the window's on
// phone-sized pages (a tap on a small button landed 25 CSS pixels too high), while the
// mouse events it makes from the same touches carry the page's own coordinates: there the
// touch-made mouse events are the pointer, and the finger events are left alone.
constexpr bool kTouchAsMouse = true;
#else
constexpr bool kTouchAsMouse = false;
#endif

float StickValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL's axes run -32768..32767; both ends map to full travel.
  float raw = static_cast<float>(SDL_GameControllerGetAxis(pad, axis));
  return raw < 0 ? raw / 32768.0f : raw / 32767.0f;
}

}  // namespace

Vec3 SdlInput::AccelerationFromSensor(float x, float y, float z) {
  // SDL reports the push that holds the device up (away from the earth); the game wants
  // the pull of gravity, so every axis flips.
  return {-x / kStandardGravity, -y / kStandardGravity, -z / kStandardGravity};
}

Vec2 SdlInput::ApplyDeadZone(Vec2 stick) {
  float magnitude = stick.Magnitude();
  if (!(magnitude > kStickDeadZone)) return {};
  float scaled = std::fmin(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
  return stick * (scaled / magnitude);
}

struct SdlInput::Impl {
  SdlVideo* video = nullptr;
  bool tiltRequested = false;
  Uint32 subsystems = 0;  // what we initialised, to quit exactly that
  // Held keys, tracked from key events: SDL sends key-ups for held keys when the window
  // loses focus, so a key never sticks, and events pushed by tests count like real ones.
  std::array<bool, SDL_NUM_SCANCODES> held{};
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  SDL_Sensor* accelerometer = nullptr;
  int appliedSleepTimeout = 0;
  DirectionRepeat navigation;
  bool heard = false;  // the last Poll heard from the player
  Vec3 lastTilt{};
  Vec2 lastStick{};

  bool AnyHeld() const {
    for (bool down : held) {
      if (down) return true;
    }
    return false;
  }

  // Whether the last Poll's state, besides its events, says the player is at it.
  bool Busy(const Input& input, Vec2 stick) {
    Vec3 tilt = input.DeviceAcceleration();
    bool tilted = std::fabs(tilt.x - lastTilt.x) > kTiltMoved ||
                  std::fabs(tilt.y - lastTilt.y) > kTiltMoved ||
                  std::fabs(tilt.z - lastTilt.z) > kTiltMoved;
    if (tilted) lastTilt = tilt;
    return tilted || input.PointerDown() || AnyHeld() || stick.SqrMagnitude() > 0;
  }

  bool Held(SDL_Scancode code) const { return held[static_cast<std::size_t>(code)]; }

  void OpenPad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads.count(id)) {  // already open (an added event for a pad found at start-up)
      SDL_GameControllerClose(pad);
      return;
    }
    pads[id] = pad;
    if (tiltRequested && SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) {
      SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
  }

  void ClosePad(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
  }

  SDL_GameController* MotionPad() const {
    if (!tiltRequested) return nullptr;
    for (const auto& [id, pad] : pads) {
      if (SDL_GameControllerIsSensorEnabled(pad, SDL_SENSOR_ACCEL)) return pad;
    }
    return nullptr;
  }

  void OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    }
  }

  void Pointer(Input& input, int windowX, int windowY, bool down, bool press) {
    Vec2 view = video->WindowToView(windowX, windowY);
    if (press) input.AddPointerPress(view);
    input.SetPointer(view, down);
  }

  void Finger(Input& input, const SDL_TouchFingerEvent& finger, bool down, bool press) {
    // Touch positions come normalised to the window; the view mapping wants its pixels.
    SDL_Window* window = SDL_GetWindowFromID(finger.windowID);
    if (!window) window = SDL_GetKeyboardFocus();
    // A touch screen that names no window, over a window without the keyboard: ours.
    if (!window) window = SDL_GetWindowFromID(video->WindowId());
    if (!window) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    Pointer(input, static_cast<int>(finger.x * static_cast<float>(w)),
            static_cast<int>(finger.y * static_cast<float>(h)), down, press);
  }

  // Whether any key of `action` is held. SDL's scancodes are the keys' USB usages, the
  // numbers the key map keeps.
  bool HeldAction(const Input& input, KeyAction action) const {
    for (int key : input.Tuning().keys.keys[static_cast<std::size_t>(action)]) {
      if (key > 0 && static_cast<std::size_t>(key) < held.size() &&
          held[static_cast<std::size_t>(key)]) {
        return true;
      }
    }
    return false;
  }

  void Key(Input& input, const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    auto code = static_cast<std::size_t>(key.keysym.scancode);
    if (code >= held.size()) return;  // pushed events may carry anything
    held[code] = down;
    if (!down || key.repeat) return;
    if (input.KeyCapture()) {
      input.NoteCapturedKey(static_cast<int>(code));
      return;
    }
    KeyPressed(input, key.keysym.scancode);
  }

  // What a key press does: the game's own keys, then the player's map.
  void KeyPressed(Input& input, SDL_Scancode code) {
    if (code == SDL_SCANCODE_F11) {
      video->ToggleFullscreen();
      return;
    }
    if (code == SDL_SCANCODE_AC_BACK) {  // a phone's back button
      Action(input, KeyAction::BACK);
      return;
    }
    if (auto action = input.Tuning().keys.ActionOf(static_cast<int>(code))) Action(input, *action);
  }

  // Gamepad buttons that mean the same come here as the keys' actions, so B goes back
  // exactly as the back key does and Start pauses as the pause key does.
  static void Action(Input& input, KeyAction action) {
    switch (action) {
      case KeyAction::CONFIRM:
        input.NoteSubmitPressed();
        break;
      case KeyAction::PAUSE:
      case KeyAction::BACK:
        // One way for both: in play it pauses, over a panel it closes the panel on top.
        input.NotePausePressed();
        break;
      case KeyAction::RESTART:
        input.NoteRestartPressed();
        break;
      default:  // the steering keys steer while held (UpdateAxes)
        break;
    }
  }

  bool Handle(Input& input, const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(input, event.key);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.NoteFocusLost();
          held.fill(false);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          video->OnWindowResized();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        input.NoteFocusLost();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events count them.
        if ((event.button.which == SDL_TOUCH_MOUSEID && !kTouchAsMouse) ||
            event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        Pointer(input, event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN,
                event.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID && !kTouchAsMouse) break;
        Pointer(input, event.motion.x, event.motion.y, (event.motion.state & SDL_BUTTON_LMASK) != 0,
                false);
        break;
      case SDL_FINGERDOWN:
        if (!kTouchAsMouse) Finger(input, event.tfinger, true, true);
        break;
      case SDL_FINGERMOTION:
        if (!kTouchAsMouse) Finger(input, event.tfinger, true, false);
        break;
      case SDL_FINGERUP:
        if (!kTouchAsMouse) Finger(input, event.tfinger, false, false);
        break;
      case SDL_DROPFILE:
      case SDL_DROPTEXT:
        // A map file or a link dragged onto the window: the app decides what it is.
        if (event.drop.file) {
          input.NoteDropped(event.drop.file);
          SDL_free(event.drop.file);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // A pad pulled out mid-level leaves the ball without its player: pause, as when
        // the window loses focus.
        if (pads.count(event.cdevice.which)) input.NoteFocusLost();
        ClosePad(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        PadButton(input, event.cbutton.button);
        break;
      default:
        break;
    }
    return true;
  }

  void PadButton(Input& input, Uint8 button) {
    switch (button) {
      case SDL_CONTROLLER_BUTTON_A:
        Action(input, KeyAction::CONFIRM);
        break;
      case SDL_CONTROLLER_BUTTON_B:
        Action(input, KeyAction::BACK);
        break;
      case SDL_CONTROLLER_BUTTON_START:
        Action(input, KeyAction::PAUSE);
        break;
      case SDL_CONTROLLER_BUTTON_Y:  // the top face button (North)
        Action(input, KeyAction::RESTART);
        break;
      default:
        break;
    }
  }

  // The direction held for menu navigation: a d-pad, else a stick, else the steering keys
  // or the arrows (whatever steers, the arrows still find their way round a menu).
  std::optional<NavDirection> HeldDirection(const Input& input, Vec2 stick) const {
    for (const auto& [id, pad] : pads) {
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) return NavDirection::UP;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) {
        return NavDirection::DOWN;
      }
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) {
        return NavDirection::LEFT;
      }
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) {
        return NavDirection::RIGHT;
      }
    }
    if (auto d = StickDirection(stick)) return d;
    // Waiting for a key to remap, the keys move nothing.
    if (input.KeyCapture()) return std::nullopt;
    if (HeldAction(input, KeyAction::STEER_UP) || Held(SDL_SCANCODE_UP)) return NavDirection::UP;
    if (HeldAction(input, KeyAction::STEER_DOWN) || Held(SDL_SCANCODE_DOWN)) {
      return NavDirection::DOWN;
    }
    if (HeldAction(input, KeyAction::STEER_LEFT) || Held(SDL_SCANCODE_LEFT)) {
      return NavDirection::LEFT;
    }
    if (HeldAction(input, KeyAction::STEER_RIGHT) || Held(SDL_SCANCODE_RIGHT)) {
      return NavDirection::RIGHT;
    }
    return std::nullopt;
  }

  void UpdateAxes(Input& input, float dt) {
    auto direction = [this, &input](KeyAction negative, KeyAction positive) {
      if (input.KeyCapture()) return 0;
      int d = 0;
      if (HeldAction(input, positive)) ++d;
      if (HeldAction(input, negative)) --d;
      return d;  // both held: they cancel
    };
    input.SetKeyboardAxis("Horizontal", direction(KeyAction::STEER_LEFT, KeyAction::STEER_RIGHT));
    input.SetKeyboardAxis("Vertical", direction(KeyAction::STEER_DOWN, KeyAction::STEER_UP));
    input.Ramp(dt);

    // The pad pushed furthest wins, so a second idle pad does not hold the stick at rest.
    Vec2 stick{};
    for (const auto& [id, pad] : pads) {
      Vec2 v = ApplyDeadZone({StickValue(pad, SDL_CONTROLLER_AXIS_LEFTX),
                              -StickValue(pad, SDL_CONTROLLER_AXIS_LEFTY)});  // SDL's y is down
      if (v.SqrMagnitude() > stick.SqrMagnitude()) stick = v;
    }
    input.SetGamepadPresent(!pads.empty());
    lastStick = stick;
    input.SetStickAxis("Horizontal", stick.x);
    input.SetStickAxis("Vertical", stick.y);
    if (auto step = navigation.Update(HeldDirection(input, stick), dt)) input.NoteNavigation(*step);
  }

  bool UpdateAcceleration(Input& input) {
    float data[3] = {0, 0, 0};
    if (accelerometer && SDL_SensorGetData(accelerometer, data, 3) == 0) {
      input.SetSensorAcceleration(AccelerationFromSensor(data[0], data[1], data[2]));
      return true;
    }
    if (SDL_GameController* pad = MotionPad()) {
      if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, data, 3) == 0) {
        input.SetSensorAcceleration(AccelerationFromSensor(data[0], data[1], data[2]));
      }
      return true;
    }
    return false;
  }

  void UpdateSleep(Device& device) {
    if (device.sleepTimeout == appliedSleepTimeout) return;
    // Only the change is applied: until the game asks, SDL's own default stands.
    if (device.sleepTimeout == Device::kNeverSleep) {
      SDL_DisableScreenSaver();
    } else if (appliedSleepTimeout == Device::kNeverSleep) {
      SDL_EnableScreenSaver();
    }
#ifdef __EMSCRIPTEN__
    // SDL's screen saver switch means nothing to a phone's browser: its wake lock does.
    KeepWebScreenOn(device.sleepTimeout == Device::kNeverSleep);
#endif
    appliedSleepTimeout = device.sleepTimeout;
  }
};

std::unique_ptr<SdlInput> SdlInput::Create(Engine& engine, SdlVideo& video, bool tiltRequested) {
  auto impl = std::make_unique<Impl>();
  impl->video = &video;
  impl->tiltRequested = tiltRequested;
  // Without joystick support the keyboard and pointer still work through the events.
  if (SDL_InitSubSystem(kSubsystems) == 0) {
    impl->subsystems = kSubsystems;
  } else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    impl->subsystems = SDL_INIT_EVENTS;
  }
  if (impl->subsystems & SDL_INIT_SENSOR) impl->OpenAccelerometer();
  if (impl->subsystems & SDL_INIT_GAMECONTROLLER) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_IsGameController(i)) impl->OpenPad(i);
    }
  }
  return std::unique_ptr<SdlInput>(new SdlInput(engine, std::move(impl)));
}

SdlInput::SdlInput(Engine& engine, std::unique_ptr<Impl> impl)
    : engine_(engine), impl_(std::move(impl)) {
  engine_.systems().input = this;
  engine_.systems().haptics = this;
}

SdlInput::~SdlInput() {
  engine_.systems().input = nullptr;
  if (engine_.systems().haptics == this) engine_.systems().haptics = nullptr;
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
  impl_->pads.clear();
  if (impl_->accelerometer) SDL_SensorClose(impl_->accelerometer);
  if (impl_->subsystems) SDL_QuitSubSystem(impl_->subsystems);
}

bool SdlInput::SensorPresent() const {
  return impl_->accelerometer != nullptr || impl_->MotionPad() != nullptr;
}

void SdlInput::Rumble(float strength, float seconds) {
  float s = strength > 1 ? 1.0f : (strength > 0 ? strength : 0.0f);
  auto ms = static_cast<Uint32>(seconds * 1000.0f);
  // The heavy motor carries the thud, the light one a little of the edge.
  auto low = static_cast<Uint16>(s * 65535.0f);
  auto high = static_cast<Uint16>(s * 0.5f * 65535.0f);
  for (const auto& [id, pad] : impl_->pads) SDL_GameControllerRumble(pad, low, high, ms);
#ifdef __EMSCRIPTEN__
  VibrateWebPage(s, seconds);  // the phone itself, where the browser lets a page vibrate
#endif
}

int SdlInput::GamepadCount() const { return static_cast<int>(impl_->pads.size()); }

bool SdlInput::HeardPlayer() const { return impl_->heard; }

bool SdlInput::Poll(Engine& engine, float dt) {
  Input& input = engine.input();
  bool keepRunning = true;
  SDL_Event event;
  impl_->heard = false;
  while (SDL_PollEvent(&event)) {
    impl_->heard = true;
    if (!impl_->Handle(input, event)) keepRunning = false;
  }
  impl_->UpdateAxes(input, dt);
  input.SetTouchScreen(SDL_GetNumTouchDevices() > 0);
  bool sensor = impl_->UpdateAcceleration(input);
#ifdef __EMSCRIPTEN__
  if (PollWebPage(input)) sensor = true;  // the phone's motion, through the page
  PollWebMotionPreference(engine);
  NoteWebScene(engine);
  ServeWebLayout(engine);
#endif
  input.SetDesktopDevelopment(KeyboardControl(impl_->tiltRequested, sensor));
  impl_->UpdateSleep(engine.device());
  if (impl_->Busy(input, impl_->lastStick)) impl_->heard = true;
  return keepRunning;
}

}  // namespace tw
