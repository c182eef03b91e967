// SPDX-License-Identifier: MIT
// The player's settings in the preference store: an older store reads as the defaults and
// is left as it was, changes survive a restart, nonsense is clamped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Player settings are driven through real preference files and engines, in a folder that the
// fixture empties before each of its tests and removes after. A test writes prefs.json by hand or
// lets one engine save it, then opens a store on the folder and loads from it. An engine gets its
// store before ApplyStoredPlayerSettings runs, and results are read from both its settings and its
// input tuning. The last two tests check language packing and the level test without files.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-settings");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File() const { return (dir_ / "prefs.json").string(); }
  std::string Text() const {
    std::ifstream in(File());
    // The empty braces make the end iterator, so this reads the whole file; a missing file gives
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(PlayerSettingsTest, AnOlderStoreReadsAsTheDefaultsAndIsNotRewritten) {
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the next line reads it.
  std::ofstream(File()) << "{\"level\": 7, \"levels\": 2}\n";
  std::string before = Text();
  Engine engine;
  engine.SetPreferenceStore(std::make_unique<PreferenceStore>(dir_.string()));
  ApplyStoredPlayerSettings(engine);
  EXPECT_EQ(engine.settings(), PlayerSettings{});
  EXPECT_EQ(engine.prefs().GetInt("level"), 7);
  EXPECT_EQ(Text(), before) << "loading settings writes nothing";
  // Keeping the defaults is not a change either.
  ApplyPlayerSettings(engine, PlayerSettings{});
  EXPECT_EQ(Text(), before);
}

TEST_F(PlayerSettingsTest, ChangesAreKeptAndApplyToTheInputAtTheNextStart) {
  PlayerSettings changed;
  changed.soundOn = false;
  changed.volume = 40;
  changed.tiltSensitivity = 150;
  changed.invertTiltY = true;
  // Length one (0.36 + 0.64 = 1), so it counts as an attitude held still and is not swapped for
  // flat on loading.
  changed.level = {0, -0.6f, -0.8f};
  changed.keyboardStrength = 200;
  changed.gamepadStrength = 75;
  changed.haptics = false;
  changed.language = "pt_BR";
  changed.ghost = false;
  changed.steering = static_cast<int>(Steering::TOUCH);
  changed.motion = PlayerSettings::MOTION_REDUCED;
  changed.largerText = true;
  changed.relaxed = true;
  AssignKey(changed.keys, KeyAction::STEER_UP, 0, keys::kSpace);
  AssignKey(changed.keys, KeyAction::PAUSE, 0, keys::kA);  // traded with steering left
  // Loading replaces an unplayable key map with the defaults, so stop here rather than fail later
  // in comparisons that would point at the store.
  ASSERT_TRUE(changed.keys.Valid());
  {
    // This engine and its store are gone at the closing brace, so the second engine can get the
    // changes only from the file.
    Engine engine;
    engine.SetPreferenceStore(std::make_unique<PreferenceStore>(dir_.string()));
    ApplyStoredPlayerSettings(engine);
    ApplyPlayerSettings(engine, changed);
    EXPECT_EQ(engine.settings(), changed) << "in force at once";
    // Settings hold percentages where the tuning holds factors: 200 becomes 2.
    EXPECT_FLOAT_EQ(engine.input().Tuning().keyboardStrength, 2);
  }
  Engine engine;
  engine.SetPreferenceStore(std::make_unique<PreferenceStore>(dir_.string()));
  ApplyStoredPlayerSettings(engine);
  EXPECT_EQ(engine.settings(), changed);
  // Sound switched off wins over the stored volume of 40.
  EXPECT_FLOAT_EQ(engine.settings().SoundScale(), 0);
  const InputTuning& t = engine.input().Tuning();
  EXPECT_FLOAT_EQ(t.tiltSensitivity, 1.5f);
  EXPECT_TRUE(t.invertTiltY);
  EXPECT_FALSE(t.invertTiltX);
  EXPECT_FLOAT_EQ(t.keyboardStrength, 2);
  EXPECT_FLOAT_EQ(t.stickStrength, 0.75f);
  EXPECT_NEAR(t.level.y, -0.6f, 1e-3f);
  EXPECT_EQ(t.steering, Steering::TOUCH);
  EXPECT_EQ(t.keys, changed.keys) << "the input reads the player's keys";
  EXPECT_EQ(t.keys.ActionOf(keys::kSpace), KeyAction::STEER_UP);
  // Assigning a taken key swaps: pause took A from steering left, which got pause's P in return,
  // so neither action is left without a key.
  EXPECT_EQ(t.keys.ActionOf(keys::kP), KeyAction::STEER_LEFT);
}

// A key map that cannot be played with, however it came about, is replaced by the game's
// own keys, said in one line; the rest of the settings load as they were.
TEST_F(PlayerSettingsTest, ADamagedKeyMapFallsBackToTheDefaults) {
  struct Case {
    const char* what;
    // JSON members pasted in after the fixed ones, so each case spoils the key map in its own way.
    const char* keys;
  } cases[] = {
      {"a key twice", R"("settings.keys.pause.0": 26)"},
      {"an action without a key", R"("settings.keys.confirm.0": 0, "settings.keys.confirm.1": 0)"},
      {"no keyboard's key", R"("settings.keys.up.1": 100000)"},
      {"full screen's key", R"("settings.keys.restart.0": 68)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening for output truncates, so nothing the previous case's store saved remains. The volume
    // is there to show that only the key map is given up.
    std::ofstream(File()) << "{\"settings.volume\": 30, \"settings.keys.up.0\": 44, " << c.keys
                          << "}";
    Engine engine;
    // Only the echo is turned off; the lines are still collected in LogLines.
    engine.device().echoLog = false;
    engine.SetPreferenceStore(std::make_unique<PreferenceStore>(dir_.string()));
    ApplyStoredPlayerSettings(engine);
    EXPECT_EQ(engine.settings().keys, KeyMap::Defaults());
    EXPECT_EQ(engine.input().Tuning().keys, KeyMap::Defaults());
    EXPECT_EQ(engine.settings().volume, 30);
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(engine.device().LogLines().size(), 1u);
    EXPECT_NE(engine.device().LogLines()[0].find("keys"), std::string::npos);
    // Mended in the store: the next start loads without a word.
    Engine again;
    again.device().echoLog = false;
    // The first engine is still alive here, so the mended keys must already be in the file and not
    // wait for its shutdown.
    again.SetPreferenceStore(std::make_unique<PreferenceStore>(dir_.string()));
    ApplyStoredPlayerSettings(again);
    EXPECT_EQ(again.settings().keys, KeyMap::Defaults());
    EXPECT_TRUE(again.device().LogLines().empty());
  }
}

TEST_F(PlayerSettingsTest, OutOfRangeValuesAreClampedNotRefused) {
  std::ofstream(File()) << R"({"settings.volume": 900, "settings.tiltSensitivity": -5,
    "settings.keyboardStrength": 0, "settings.levelX": 0, "settings.levelY": 0,
    "settings.levelZ": 1000, "settings.steering": 7, "settings.motion": -2, "level": 3})";
  PreferenceStore store(dir_.string());
  PlayerSettings s = LoadPlayerSettings(store);
  EXPECT_EQ(s.volume, 100);
  EXPECT_EQ(s.tiltSensitivity, PlayerSettings::kMinSensitivity);
  EXPECT_EQ(s.keyboardStrength, PlayerSettings::kMinStrength);
  // The three axes are judged together: a level that fails is replaced whole, not pulled into
  // range axis by axis.
  EXPECT_EQ(s.level, (Vec3{0, 0, -1})) << "face down is no level: back to flat";
  EXPECT_EQ(s.steering, static_cast<int>(Steering::TOUCH)) << "no such steering: the last";
  EXPECT_EQ(s.motion, PlayerSettings::MOTION_LIKE_DEVICE);
  EXPECT_EQ(store.GetInt("level"), 3);
}

TEST(LanguageCode, PacksIntoTheStoresIntegersAndBack) {
  struct Case {
    const char* code;
    // Kept codes have two or three small letters, optionally followed by an underscore and two
    // capitals; the other forms pack to 0.
    bool kept;
  } cases[] = {{"de", true},     {"pt_BR", true}, {"fil", true},     {"es_419", false},
               {"", false},      {"d", false},    {"DE", false},     {"de_", false},
               {"../de", false}, {"de_D", false}, {"deutsch", false}};
  for (const Case& c : cases) {
    // Zero means no choice, which is also what the store reads for an absent key, so a fresh store
    // needs no special case.
    int packed = PackLanguageCode(c.code);
    EXPECT_EQ(packed != 0, c.kept) << c.code;
    EXPECT_GE(packed, 0) << c.code;
    EXPECT_EQ(UnpackLanguageCode(packed), c.kept ? c.code : "") << c.code;
  }
  // What a hand-edited store may hold reads as no choice.
  for (int nonsense : {-1, 1, 27, 63, 64 * 64 * 64 * 64 * 27}) {
    // The largest value, 452984832, still fits a 32-bit int, so it reaches the function as
    // written.
    EXPECT_EQ(UnpackLanguageCode(nonsense), "") << nonsense;
  }
}

TEST(UsableLevel, OnlyARealAttitudeHeldStill) {
  EXPECT_TRUE(IsUsableLevel({0, 0, -1}));
  EXPECT_TRUE(IsUsableLevel({0, -1, 0}));  // upright
  // Length about 0.97: a reading need not be exactly one to count.
  EXPECT_TRUE(IsUsableLevel({0.3f, 0.2f, -0.9f}));
  EXPECT_FALSE(IsUsableLevel({0, 0, 1}));  // face down
  EXPECT_FALSE(IsUsableLevel({0, 0, 0}));  // no reading
  EXPECT_FALSE(IsUsableLevel({0, 3, 0}));  // being shaken
  // Every ordered comparison with NaN is false, so a check that only looks for values out of range
  // would let this pass.
  EXPECT_FALSE(IsUsableLevel({NAN, 0, -1}));
}

}  // namespace
}  // namespace tw
