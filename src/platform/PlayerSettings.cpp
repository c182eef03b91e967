// SPDX-License-Identifier: MIT
#include "platform/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"

namespace tw {

namespace {

// Calibration is kept in thousandths of a gravity: the store holds integers.
constexpr float kMilli = 1000.0f;

int ClampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// HasKey is asked first because GetInt gives 0 for an absent key too: a stored volume of 0 must
// stay 0 and not turn into 100.
int ReadInt(const PreferenceStore& store, const std::string& key, int fallback) {
  return store.HasKey(key) ? store.GetInt(key) : fallback;
}

// An absent key already reads as its default, so writing the default is not a change.
void WriteInt(PreferenceStore& store, const std::string& key, int value, int fallback) {
  // Only an absent key stays absent. A stored 50 set back to a default of 100 is overwritten with
  // 100, as the comparison is with what the store now reads as.
  if (ReadInt(store, key, fallback) != value) store.SetInt(key, value);
}

// Rounds to the nearest, so a level read back as n / 1000 gives n again; cutting off could give n
// - 1 and make an unchanged level look changed.
int Milli(float v) { return static_cast<int>(std::lround(v * kMilli)); }

// a-z 1..26, '_' 27, A-Z 28..53: five of them fit in 30 bits.
int LetterValue(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  if (c == '_') return 27;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 28;
  return 0;
}
// The inverse of LetterValue. 0 and 54 to 63 also fit in six bits but stand for no letter; they
// give the null character, which UnpackLanguageCode takes as a refusal.
char ValueLetter(int v) {
  if (v >= 1 && v <= 26) return static_cast<char>('a' + v - 1);
  if (v == 27) return '_';
  if (v >= 28 && v <= 53) return static_cast<char>('A' + v - 28);
  return 0;
}
bool IsLanguageCode(const std::string& code) {
  // Two or three lower-case letters, then maybe '_' and two or three upper-case ones.
  std::size_t i = 0;
  while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
  if (i < 2 || i > 3) return false;
  if (i == code.size()) return true;
  if (code[i] != '_') return false;
  // What follows the '_': for "pt_BR" i is 2 and the size 5, so 5 - 2 - 1 = 2. A bare "pt_" gives
  // 0 and is refused.
  std::size_t region = code.size() - i - 1;
  if (region < 2 || region > 3) return false;
  for (++i; i < code.size(); ++i) {
    if (code[i] < 'A' || code[i] > 'Z') return false;
  }
  return true;
}

}  // namespace

// Numbers move to the nearest bound, so a volume of 130 becomes 100. The level, the language and
// the key map have no nearest good value and fall back whole.
void PlayerSettings::Clamp() {
  volume = ClampInt(volume, 0, 100);
  tiltSensitivity = ClampInt(tiltSensitivity, kMinSensitivity, kMaxSensitivity);
  keyboardStrength = ClampInt(keyboardStrength, kMinStrength, kMaxStrength);
  gamepadStrength = ClampInt(gamepadStrength, kMinStrength, kMaxStrength);
  if (!IsUsableLevel(level)) level = {0, 0, -1};
  // Tested by packing, so that a language kept here can also be stored: "zho_HK" has the right
  // form but six characters, and is cleared.
  if (PackLanguageCode(language) == 0) language.clear();
  steering = ClampInt(steering, 0, static_cast<int>(Steering::TOUCH));
  motion = ClampInt(motion, MOTION_LIKE_DEVICE, MOTION_FULL);
  if (!keys.Valid()) keys = KeyMap::Defaults();
}

bool MotionReduced(Engine& engine) {
  int motion = engine.settings().motion;
  if (motion == PlayerSettings::MOTION_LIKE_DEVICE) return engine.device().prefersReducedMotion;
  return motion == PlayerSettings::MOTION_REDUCED;
}

int PackLanguageCode(const std::string& code) {
  // Five characters take 30 bits and fit an int; a sixth would need 36.
  if (code.size() > 5 || !IsLanguageCode(code)) return 0;
  int packed = 0;
  // The first letter ends up highest: "de" is 4 * 64 + 5 = 261.
  for (char c : code) packed = packed * 64 + LetterValue(c);
  return packed;
}

std::string UnpackLanguageCode(int packed) {
  std::string code;
  while (packed > 0) {
    // Letters come out last first, hence the insert at the front: 261 % 64 is 5, 'e', then 261 /
    // 64 is 4, 'd'. A negative number skips the loop and ends as "".
    char c = ValueLetter(packed % 64);
    if (!c) return {};
    code.insert(code.begin(), c);
    packed /= 64;
  }
  // Real letters may still make no code: 28 unpacks to "A", which is refused here.
  return IsLanguageCode(code) ? code : std::string();
}

bool IsUsableLevel(Vec3 reading) {
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) {
    return false;
  }
  float length = reading.Magnitude();
  // Half to twice a gravity: a device held still, not one being shaken.
  if (length < 0.5f || length > 2.0f) return false;
  // Dividing by the length leaves the direction alone, so the limit is the same for weak and
  // strong readings: (0, 1, 0) gives 0 and passes, (0, 0.5, 0.9) gives about 0.87 and does not.
  return reading.z / length < 0.8f;  // face down, or nearly, cannot be turned flat
}

namespace {
// Loading and saving both build their keys here. Another form would leave the keys players have
// already stored unread.
std::string KeySlotKey(KeyAction action, int slot) {
  return "settings.keys." + std::string(ActionKeyName(action)) + "." + std::to_string(slot);
}
}  // namespace

PlayerSettings LoadPlayerSettings(const PreferenceStore& store, std::string* problem) {
  PlayerSettings s;
  s.soundOn = ReadInt(store, "settings.sound", 1) != 0;
  s.volume = ReadInt(store, "settings.volume", s.volume);
  s.tiltSensitivity = ReadInt(store, "settings.tiltSensitivity", s.tiltSensitivity);
  s.invertTiltX = ReadInt(store, "settings.invertTiltX", 0) != 0;
  s.invertTiltY = ReadInt(store, "settings.invertTiltY", 0) != 0;
  // All three parts or none: GetInt would read a missing one as 0 and so make up a different
  // attitude.
  if (store.HasKey("settings.levelX") && store.HasKey("settings.levelY") &&
      store.HasKey("settings.levelZ")) {
    s.level = {static_cast<float>(store.GetInt("settings.levelX")) / kMilli,
               static_cast<float>(store.GetInt("settings.levelY")) / kMilli,
               static_cast<float>(store.GetInt("settings.levelZ")) / kMilli};
  }
  s.keyboardStrength = ReadInt(store, "settings.keyboardStrength", s.keyboardStrength);
  s.gamepadStrength = ReadInt(store, "settings.gamepadStrength", s.gamepadStrength);
  s.haptics = ReadInt(store, "settings.haptics", 1) != 0;
  s.language = UnpackLanguageCode(ReadInt(store, "settings.language", 0));
  s.ghost = ReadInt(store, "settings.ghost", 1) != 0;
  s.steering = ReadInt(store, "settings.steering", s.steering);
  s.motion = ReadInt(store, "settings.motion", s.motion);
  s.largerText = ReadInt(store, "settings.largerText", 0) != 0;
  s.relaxed = ReadInt(store, "settings.relaxed", 0) != 0;
  const KeyMap defaults = KeyMap::Defaults();
  // Each slot falls back by itself, so a stored key may meet another action's default. Only the
  // finished map can be judged, after both loops.
  for (int a = 0; a < kKeyActionCount; ++a) {
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      const auto i = static_cast<std::size_t>(a);
      const auto j = static_cast<std::size_t>(slot);
      s.keys.keys[i][j] =
          ReadInt(store, KeySlotKey(static_cast<KeyAction>(a), slot), defaults.keys[i][j]);
    }
  }
  // Has to come before Clamp, which puts the defaults in place of a bad map and so removes the
  // evidence.
  if (!s.keys.Valid() && problem) {
    *problem =
        "The keys in the settings were damaged (a key twice, or an action without one): "
        "the game's own keys are back";
  }
  s.Clamp();
  return s;
}

void SavePlayerSettings(PreferenceStore& store, const PlayerSettings& settings) {
  PlayerSettings s = settings;
  s.Clamp();
  // The fallbacks below must equal those in LoadPlayerSettings: a value equal to the fallback is
  // left out when its key is absent, and would then read back as the loader's.
  const PlayerSettings d;
  WriteInt(store, "settings.sound", s.soundOn ? 1 : 0, 1);
  WriteInt(store, "settings.volume", s.volume, d.volume);
  WriteInt(store, "settings.tiltSensitivity", s.tiltSensitivity, d.tiltSensitivity);
  WriteInt(store, "settings.invertTiltX", s.invertTiltX ? 1 : 0, 0);
  WriteInt(store, "settings.invertTiltY", s.invertTiltY ? 1 : 0, 0);
  // Read through the loader, so that absent or unusable parts compare as the default level, and
  // saving the default over them writes nothing. The comparison is in thousandths, as stored.
  Vec3 stored = LoadPlayerSettings(store).level;
  if (Milli(stored.x) != Milli(s.level.x) || Milli(stored.y) != Milli(s.level.y) ||
      Milli(stored.z) != Milli(s.level.z)) {
    // Written whole: a half-written attitude would be some other attitude.
    store.SetInt("settings.levelX", Milli(s.level.x));
    store.SetInt("settings.levelY", Milli(s.level.y));
    store.SetInt("settings.levelZ", Milli(s.level.z));
  }
  WriteInt(store, "settings.keyboardStrength", s.keyboardStrength, d.keyboardStrength);
  WriteInt(store, "settings.gamepadStrength", s.gamepadStrength, d.gamepadStrength);
  WriteInt(store, "settings.haptics", s.haptics ? 1 : 0, 1);
  WriteInt(store, "settings.language", PackLanguageCode(s.language), 0);
  WriteInt(store, "settings.ghost", s.ghost ? 1 : 0, 1);
  WriteInt(store, "settings.steering", s.steering, d.steering);
  WriteInt(store, "settings.motion", s.motion, d.motion);
  WriteInt(store, "settings.largerText", s.largerText ? 1 : 0, 0);
  WriteInt(store, "settings.relaxed", s.relaxed ? 1 : 0, 0);
  const KeyMap defaults = KeyMap::Defaults();
  for (int a = 0; a < kKeyActionCount; ++a) {
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      const auto i = static_cast<std::size_t>(a);
      const auto j = static_cast<std::size_t>(slot);
      WriteInt(store, KeySlotKey(static_cast<KeyAction>(a), slot), s.keys.keys[i][j],
               defaults.keys[i][j]);
    }
  }
}

void ApplyPlayerSettings(Engine& engine, const PlayerSettings& settings) {
  PlayerSettings& s = engine.settings_;
  s = settings;
  // Clamped before the rest, so that the engine, the store and the input all get the same values.
  s.Clamp();
  SavePlayerSettings(engine.prefs(), s);
  InputTuning tuning;
  tuning.tiltSensitivity = static_cast<float>(s.tiltSensitivity) / 100.0f;
  tuning.invertTiltX = s.invertTiltX;
  tuning.invertTiltY = s.invertTiltY;
  tuning.level = s.level;
  tuning.keyboardStrength = static_cast<float>(s.keyboardStrength) / 100.0f;
  tuning.stickStrength = static_cast<float>(s.gamepadStrength) / 100.0f;
  // The cast relies on Clamp having kept steering within 0 to TOUCH.
  tuning.steering = static_cast<Steering>(s.steering);
  tuning.keys = s.keys;
  engine.input().SetTuning(tuning);
}

void ApplyStoredPlayerSettings(Engine& engine) {
  std::string problem;
  PlayerSettings s = LoadPlayerSettings(engine.prefs(), &problem);
  if (!problem.empty()) engine.device().Log(problem);
  // This saves as well. Values loaded unchanged cause no write, but a clamped one is written back:
  // a stored volume of 500 becomes 100 in the store.
  ApplyPlayerSettings(engine, s);
}

}  // namespace tw
