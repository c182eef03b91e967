// SPDX-License-Identifier: MIT
// The player's settings: sound, tilt tuning, key and stick strength, vibration. Kept in the
// preference store under keys of their own ("settings.*"), so they share its file, its
// atomic writes and its damage handling; a store without them (an older save) reads as the
// defaults, which are the game as it plays without settings. Applied to an engine here: the
// input's tuning is set from them, and the engine keeps them for its sounds and rumbles.
#pragma once

#include <string>

#include "platform/KeyMap.h"
#include "platform/Math.h"

namespace tw {

class Engine;
class PreferenceStore;

struct PlayerSettings {
  // Percent steps the settings panel offers, and their bounds.
  static constexpr int kVolumeStep = 10;
  static constexpr int kStrengthStep = 25;
  static constexpr int kMinStrength = 25;   // a quarter of the default push
  static constexpr int kMaxStrength = 300;  // keyboard: three quarters of a full tilt
  static constexpr int kMinSensitivity = 50;
  static constexpr int kMaxSensitivity = 250;

  bool soundOn = true;
  int volume = 100;            // percent of every sound's own loudness
  int tiltSensitivity = 100;   // percent: 200 gives the full push at half the tilt
  bool invertTiltX = false;    // left-right
  bool invertTiltY = false;    // up-down
  Vec3 level{0, 0, -1};        // the attitude that reads as flat ("set level here")
  int keyboardStrength = 100;  // percent of the keyboard's push; 100 is the classic quarter
  int gamepadStrength = 100;   // percent of the stick's push
  bool haptics = true;
  // The language the player chose ("de", "pt_BR"); empty: the system's or browser's own.
  std::string language;
  // The best run's ghost races the player in play. It needs a best run, so a new player
  // sees none until the first win; from then on it is there unless turned off here.
  bool ghost = true;
  int steering = 0;  // a Steering (platform/Input.h): tilt and touch, tilt, touch
  // Less motion: things land where they go without moving, turning or growing there, and
  // floating texts stay put. Follows the device's wish unless the player chose.
  enum Motion { MOTION_LIKE_DEVICE, MOTION_REDUCED, MOTION_FULL };
  int motion = MOTION_LIKE_DEVICE;
  // Every label a quarter larger, as far as its place on screen allows.
  static constexpr float kLargerText = 1.25f;
  bool largerText = false;
  // Play without the clock: no countdown and no running out, for players who need the
  // time to move at their own pace. Its wins open the next level but are counted apart
  // from the records, stars, best runs and achievements (menu/LevelRecords.h).
  bool relaxed = false;
  // The keyboard's keys for steering, pausing, restarting, going back and confirming
  // ("settings.keys.<action>.<slot>", only those the player changed). A map that cannot be
  // played with (a key twice, an action without one) reads as the defaults.
  KeyMap keys = KeyMap::Defaults();

  // 0..1, what every sound's volume is multiplied by.
  float SoundScale() const { return soundOn ? static_cast<float>(volume) / 100.0f : 0.0f; }
  // Brings every field into its range (a hand-edited store may hold anything).
  void Clamp();
  bool operator==(const PlayerSettings&) const = default;
};

// The store holds integers: a language code is kept as its letters packed six bits each
// (0 for none). Codes that cannot be packed give 0, and 0 or nonsense reads as "".
int PackLanguageCode(const std::string& code);
std::string UnpackLanguageCode(int packed);

// Absent keys give the defaults; out-of-range values are clamped, never refused. A key map
// that falls back to the defaults says why in `problem`, when given.
PlayerSettings LoadPlayerSettings(const PreferenceStore& store, std::string* problem = nullptr);
// Writes only the keys whose value changed, so one tap costs one write.
void SavePlayerSettings(PreferenceStore& store, const PlayerSettings& settings);

// Applies `settings` (clamped) to `engine` at once: the input's tilt, key and stick tuning,
// and the volume and vibration switch every sound and rumble reads (Engine::settings()).
// Keeps them in the engine's preference store.
void ApplyPlayerSettings(Engine& engine, const PlayerSettings& settings);
// Reads the settings kept in the engine's preference store and applies them: after a store
// is installed (Engine::SetPreferenceStore). A damaged key map is logged in one line and
// replaced by the defaults.
void ApplyStoredPlayerSettings(Engine& engine);

// Whether the screen keeps still: the player's choice, or the device's wish when the player
// left it to the device.
bool MotionReduced(Engine& engine);

// A reading taken as the new "flat" is accepted only when it is a real attitude: finite,
// about one gravity long, and not face down (no rotation of the screen makes that flat).
bool IsUsableLevel(Vec3 reading);

}  // namespace tw
