// SPDX-License-Identifier: MIT
#include "menu/Hints.h"

#include "platform/Catalogue.h"
#include "platform/Input.h"
#include "platform/KeyMap.h"

namespace tw {

// The order of the tests is the priority: touch chosen in the settings comes before the gamepad,
// while a touch screen that is merely present comes after it. Keys are the fallback, so there is
// always an answer.
SteerDevice DeviceInUse(const Input& input) {
  if (input.TiltSteers()) return SteerDevice::TILT;
  if (input.Tuning().steering == Steering::TOUCH && input.TouchScreen()) return SteerDevice::TOUCH;
  if (input.GamepadSteers()) return SteerDevice::GAMEPAD;
  if (input.TouchScreen() && !input.KeysSteeredLast()) return SteerDevice::TOUCH;
  return SteerDevice::KEYS;
}

namespace {

// Up, left, down, right: the arrow arrays below are indexed in step with this one, so all must
// keep the same order.
constexpr KeyAction kSteering[] = {KeyAction::STEER_UP, KeyAction::STEER_LEFT,
                                   KeyAction::STEER_DOWN, KeyAction::STEER_RIGHT};

}  // namespace

bool ArrowsSteer(const KeyMap& map) {
  const int arrows[] = {keys::kUp, keys::kLeft, keys::kDown, keys::kRight};
  for (int i = 0; i < 4; ++i) {
    if (!map.Has(kSteering[i], arrows[i])) return false;
  }
  return true;
}

std::string SteeringKeyNames(const KeyMap& map) {
  const int arrows[] = {keys::kUp, keys::kLeft, keys::kDown, keys::kRight};
  // The slot whose four keys are not the arrows: the second while the arrows are first.
  std::size_t slot = 0;
  // One arrow in a first slot is enough to move all four names to the second.
  for (int i = 0; i < 4; ++i) {
    if (map.keys[static_cast<std::size_t>(kSteering[i])][0] == arrows[i]) slot = 1;
  }
  std::string names;
  for (int i = 0; i < 4; ++i) {
    const auto& slots = map.keys[static_cast<std::size_t>(kSteering[i])];
    // An action with an empty second slot is named by its first key instead, even if that is an
    // arrow.
    const int key = slots[slot] != keys::kNone ? slots[slot] : slots[0];
    names += (i ? ", " : "") + KeyName(key);
  }
  return names;
}

std::string KeysText(const KeyMap& map, int action) {
  std::string names;
  for (int key : map.keys[static_cast<std::size_t>(action)]) {
    if (key == keys::kNone) continue;
    // The text so far becomes {1}, so a third key would extend it to "A or B or C".
    names = names.empty() ? KeyName(key) : Tr("{1} or {2}", names, KeyName(key));
  }
  return names;
}

}  // namespace tw
