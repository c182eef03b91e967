// SPDX-License-Identifier: MIT
// Which keyboard keys do what: the player's own choice of keys for each of the keyboard's
// actions, two keys an action, kept in the settings (PlayerSettings::keys) with the game's
// first keys as the defaults: the arrows or WASD steer, P pauses, R restarts, Escape goes
// back and Return confirms. The input backend reads it for every key press and for the keys
// held that steer; menus are moved by the steering keys (and the arrows, whatever steers).
//
// A key is the physical key's USB HID usage (keyboard page), the number SDL's scancodes
// carry: so a key means the same place on every keyboard layout, and nothing here needs SDL.
// F11 (full screen) and a phone's back button are the game's own and are not in the map.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class KeyAction {
  STEER_UP,
  STEER_DOWN,
  STEER_LEFT,
  STEER_RIGHT,
  PAUSE,
  RESTART,
  BACK,
  CONFIRM
};
inline constexpr int kKeyActionCount = 8;
inline constexpr int kKeysPerAction = 2;

// The keys the game names or starts with, by their usage numbers.
namespace keys {
inline constexpr int kNone = 0;
inline constexpr int kA = 4;  // ... Z = 29
inline constexpr int kD = 7;
inline constexpr int kL = 15;
inline constexpr int kP = 19;
inline constexpr int kR = 21;
inline constexpr int kS = 22;
inline constexpr int kW = 26;
inline constexpr int k1 = 30;  // ... 9 = 38, 0 = 39
inline constexpr int kReturn = 40;
inline constexpr int kEscape = 41;
inline constexpr int kBackspace = 42;
inline constexpr int kTab = 43;
inline constexpr int kSpace = 44;
inline constexpr int kF1 = 58;  // ... F12 = 69
inline constexpr int kF11 = 68;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kKeypadEnter = 88;
inline constexpr int kPhoneBack = 270;
// Usages above this are no keyboard's keys (SDL counts 512 scancodes).
inline constexpr int kLast = 511;
}  // namespace keys

struct KeyMap {
  // keys[action][slot]; kNone for an empty slot. The first slot of every action holds a key.
  std::array<std::array<int, kKeysPerAction>, kKeyActionCount> keys{};

  static KeyMap Defaults();
  // The action `key` does, if any.
  std::optional<KeyAction> ActionOf(int key) const;
  // Whether `key` is one of `action`'s.
  bool Has(KeyAction action, int key) const;
  // A map the game can be played with: every action has a key in its first slot, no key
  // does two things, and every key is a keyboard key that is the player's to give (not F11,
  // not the phone's back button).
  bool Valid() const;
  bool operator==(const KeyMap&) const = default;
};

// Whether the player may give `key` to an action: a keyboard key, not the game's own.
bool Assignable(int key);

// What giving `key` to `action`'s `slot` came to.
struct KeyAssignment {
  enum Outcome {
    ASSIGNED,  // the slot has the key now
    SAME,      // it already had it: nothing changed
    SWAPPED,   // it was `other`'s: that slot has this slot's old key now
    REFUSED,   // not a key the player may give, or the swap would leave `other` without a key
  };
  Outcome outcome = ASSIGNED;
  KeyAction other = KeyAction::STEER_UP;
};
// Gives `key` to `action`'s `slot` in `map` (unchanged when refused). A key already in use
// is swapped: the action it came from takes the slot's old key, so no key does two things,
// unless that would leave it with none.
KeyAssignment AssignKey(KeyMap& map, KeyAction action, int slot, int key);

// The key's name as its key cap shows it ("W", "Up", "Escape", "Space"); "Key 100" for one
// without a name here. Names of keys other than letters and digits are translated.
std::string KeyName(int key);
// The action's name in the player's language ("Steer up", "Pause").
std::string ActionName(KeyAction action);
// The action's short name in the save ("up", "pause"): "settings.keys.<name>.<slot>".
std::string_view ActionKeyName(KeyAction action);

}  // namespace tw
