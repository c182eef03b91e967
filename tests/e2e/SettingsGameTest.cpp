// SPDX-License-Identifier: MIT
// The settings panel through the real scenes: reached from the front screen and the pause
// panel, kept across restarts, and felt in play (sound, tilt tuning, vibration).
#include <memory>

#include "E2EKit.h"
#include "menu/Hints.h"
#include "pieces/BallFeel.h"
#include "platform/Audio.h"
#include "platform/Catalogue.h"
#include "platform/KeyMap.h"
#include "platform/PlayerSettings.h"
#include "platform/Systems.h"
#include "scenes/AchievementToast.h"
#include "scenes/PieceHints.h"
#include "scenes/SettingsPanel.h"

namespace tw::e2e {
namespace {

// Stands in for the sound device: every sound that would reach the speakers.
class HeardSounds : public AudioSystem {
 public:
  std::vector<float> volumes;
  void Play(std::shared_ptr<const Sound>, float volume) override { volumes.push_back(volume); }
};

class FeltRumbles : public HapticsSystem {
 public:
  std::vector<float> strengths;
  void Rumble(float strength, float) override { strengths.push_back(strength); }
};

class SettingsGameTest : public E2ETest {
 protected:
  void TearDown() override {
    if (driver_) {
      game().engine().systems().audio = nullptr;
      game().engine().systems().haptics = nullptr;
    }
    E2ETest::TearDown();
  }
  // Presses a row's control as a player would: its section's tab first.
  bool Press(const std::string& row, const char* control, int times = 1) {
    std::string section = game().Get("SettingsPanel").GetComponent<SettingsView>()->SectionOf(row);
    if (section.empty() || !game().Click("SettingsPanel/Card/Tabs/" + section)) return false;
    for (int i = 0; i < times; ++i) {
      if (!game().Click("SettingsPanel/Card/" + row + "/" + control)) return false;
    }
    return true;
  }
  // A level of mode one in play, paused, with the settings open over the pause panel.
  void SettingsFromPause() {
    ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
    ASSERT_TRUE(game().Click("UI/Pause/Card/Settings"));
    ASSERT_TRUE(game().IsShown("SettingsPanel"));
  }
  void CloseSettingsAndResume() {
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
    ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
  }
  // The tilt as a phone's sensor reports it (not set by code, so the tuning applies).
  void TiltDevice(Vec3 g) {
    Input& input = game().engine().input();
    input.ClearOverrides();
    input.SetDesktopDevelopment(false);
    input.SetSensorAcceleration(g);
  }
  Vec2 Push() {
    game().Frames(3);
    return Balls().empty() ? Vec2{} : Ball0().PrevAcceleration();
  }
  Ball& Ball0() { return *Balls().at(0)->GetComponent<Ball>(); }
};

TEST_F(SettingsGameTest, TheLanguageRebuildsTheFrontScreenAtOnceAndIsKept) {
  Start(0);
  ASSERT_TRUE(game().Click("Settings"));
  auto shownLanguage = [&] {
    return game().Get("SettingsPanel/Card/Language/Next/Value").GetComponent<Text>()->text;
  };
  EXPECT_EQ(shownLanguage(), "English");
  struct Step {
    const char* code;
    const char* name;
  } steps[] = {{"de", "Deutsch"}, {"es", "Español"}, {"fr", "Français"}};
  for (const Step& step : steps) {
    ASSERT_TRUE(Press("Language", "Next")) << step.code;
    game().Frames(1);
    EXPECT_EQ(CurrentLanguage(), step.code);
    EXPECT_EQ(game().engine().settings().language, step.code);
    ASSERT_TRUE(game().IsShown("SettingsPanel")) << "open again on the rebuilt screen";
    EXPECT_EQ(shownLanguage(), step.name);
  }
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  EXPECT_FALSE(game().IsShown("SettingsPanel"));

  Restart();
  UseEnglish();
  Start(0);
  EXPECT_EQ(CurrentLanguage(), "fr") << "the player's choice comes back at the next start";
  ASSERT_TRUE(game().Click("Settings"));
  EXPECT_EQ(shownLanguage(), "Français");
}

TEST_F(SettingsGameTest, TheLanguageChangedInALevelLeavesTheLevelInPlay) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  SettingsFromPause();
  ASSERT_TRUE(Press("Language", "Next"));
  game().Frames(1);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 1);
  EXPECT_EQ(CurrentLanguage(), "de");
  EXPECT_TRUE(game().IsShown("SettingsPanel"));
  EXPECT_FALSE(game().Get("SettingsPanel/Card/Language/Note").GetComponent<Text>()->text.empty());
  CloseSettingsAndResume();
}

TEST_F(SettingsGameTest, SoundOffPlaysNothingAndIsKeptAcrossARestart) {
  Start(0);
  HeardSounds heard;
  game().engine().systems().audio = &heard;
  ASSERT_TRUE(game().Click("Settings"));
  ASSERT_FALSE(heard.volumes.empty()) << "the click is heard while the sound is on";
  ASSERT_TRUE(Press("Volume", "Less", 5));
  EXPECT_EQ(game().engine().settings().volume, 50);
  heard.volumes.clear();
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  ASSERT_EQ(heard.volumes.size(), 1u);
  EXPECT_FLOAT_EQ(heard.volumes[0], 0.6f * 0.5f) << "the click at half the player's volume";

  ASSERT_TRUE(game().Click("Settings"));
  ASSERT_TRUE(Press("Sound", "Toggle"));
  heard.volumes.clear();
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  ASSERT_TRUE(game().Click("HowToPlay"));
  EXPECT_TRUE(heard.volumes.empty()) << "sound off: nothing reaches the device";
  game().engine().systems().audio = nullptr;

  Restart();
  Start(1);
  EXPECT_FALSE(game().engine().settings().soundOn);
  EXPECT_EQ(game().engine().settings().volume, 50);
  HeardSounds later;
  game().engine().systems().audio = &later;
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_TRUE(later.volumes.empty()) << "no click, no knock, no exit sound";
  EXPECT_EQ(Stored("level"), 1) << "progress is kept beside the settings";
}

TEST_F(SettingsGameTest, SensitivityScalesTheBallsPushAndInvertFlipsIt) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  TiltDevice({0.1f, 0.05f, -0.99f});
  Vec2 base = Push();
  EXPECT_NEAR(base.x, 0.2f, 1e-4f);
  EXPECT_NEAR(base.y, 0.1f, 1e-4f);

  SettingsFromPause();
  ASSERT_TRUE(Press("Sensitivity", "More", 4));  // 100% -> 200%
  ASSERT_TRUE(Press("InvertX", "Toggle"));
  CloseSettingsAndResume();
  Vec2 tuned = Push();
  EXPECT_NEAR(tuned.x, -0.4f, 1e-4f) << "twice as strong, and to the other side";
  EXPECT_NEAR(tuned.y, 0.2f, 1e-4f);
}

TEST_F(SettingsGameTest, SetLevelHereMakesTheTiltedDeviceFlatForGood) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Vec3 holding{0.25f, 0.35f, -0.9f};
  TiltDevice(holding);
  EXPECT_GT(Push().Magnitude(), 0.5f) << "held like this the ball runs off";
  SettingsFromPause();
  ASSERT_TRUE(Press("Level", "SetLevel"));
  CloseSettingsAndResume();
  EXPECT_LT(Push().Magnitude(), 1e-3f) << "the way the player holds it is flat now";

  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  TiltDevice(holding);
  EXPECT_LT(Push().Magnitude(), 1e-3f) << "kept across a restart";
  SettingsFromPause();
  ASSERT_TRUE(Press("Level", "Reset"));
  CloseSettingsAndResume();
  EXPECT_GT(Push().Magnitude(), 0.5f);
}

// The Controls tab shows the rows of the controls in use: on a desktop without tilt the
// keyboard's and the gamepad's, with tilt the tilt's besides.
TEST_F(SettingsGameTest, ControlsShowTheRowsOfTheControlsInUse) {
  struct Case {
    bool tilt;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {
      {false, {"Keyboard", "Gamepad", "Keys"}, {"Sensitivity", "InvertX", "InvertY", "Level"}},
      {true, {"Keyboard", "Gamepad", "Sensitivity", "InvertX", "InvertY", "Level"}, {"Keys"}},
  };
  for (const Case& c : cases) {
    Start(0);
    game().engine().input().SetDesktopDevelopment(!c.tilt);
    ASSERT_TRUE(game().Click("Settings"));
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Controls"));
    for (const char* row : c.shown) {
      EXPECT_TRUE(game().IsShown(std::string("SettingsPanel/Card/") + row)) << row << c.tilt;
    }
    for (const char* row : c.hidden) {
      EXPECT_FALSE(game().IsShown(std::string("SettingsPanel/Card/") + row)) << row;
    }
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  }
}

// The ball's first hint and How to play name the device that steers it (never the keys on
// a phone), and the player's own keys where the keys steer.
struct DeviceCase {
  const char* name;
  bool tilt;
  bool pad;
  bool keysLast;
  const char* words;     // in the ball's hint
  const char* controls;  // in How to play's first line of the controls
  bool touchScreen = false;
  Steering steering = Steering::TILT_AND_TOUCH;
  bool ownKeys = false;  // steering on I, J, K, L; restart on Space
};
const DeviceCase kDeviceCases[] = {
    {"keyboard", false, false, false, "arrow keys", "Arrow keys or WASD"},
    {"a gamepad plugged in", false, true, false, "left stick", "left stick"},
    {"a gamepad, but the keys pressed last", false, true, true, "arrow keys", "Arrow keys"},
    {"tilt", true, true, false, "tilt", "Tilt the device"},
    {"a phone without a motion sensor", false, false, false, "drag on the board",
     "Drag on the board", true},
    {"touch chosen on a phone that can tilt", true, false, false, "drag on the board",
     "Drag on the board", true, Steering::TOUCH},
    {"tilt chosen on a phone that can tilt", true, false, false, "tilt", "Tilt the device", true,
     Steering::TILT},
    {"a touch laptop whose keys steered", false, false, true, "arrow keys", "Arrow keys", true},
    {"the player's own keys", false, false, false, "with I, J, K, L", "I, J, K, L, or a gamepad",
     false, Steering::TILT_AND_TOUCH, true},
};

class DeviceWordsTest : public SettingsGameTest {
 protected:
  void SetDevice(const DeviceCase& c) {
    PlayerSettings s = game().engine().settings();
    s.steering = static_cast<int>(c.steering);
    if (c.ownKeys) {
      const int ijkl[] = {12, 14, 13, 15};  // I, K, J, L: up, down, left, right
      for (int a = 0; a < 4; ++a) AssignKey(s.keys, static_cast<KeyAction>(a), 0, ijkl[a]);
      AssignKey(s.keys, KeyAction::RESTART, 0, keys::kSpace);
    }
    ApplyPlayerSettings(game().engine(), s);
    Input& input = game().engine().input();
    input.SetDesktopDevelopment(!c.tilt);
    input.SetTouchScreen(c.touchScreen);
    input.SetGamepadPresent(c.pad);
    input.SetStickAxis("Horizontal", c.pad ? 1.0f : 0.0f);
    input.SetStickAxis("Horizontal", 0);
    if (c.keysLast) input.SetKeyboardAxis("Horizontal", 1);
    input.SetKeyboardAxis("Horizontal", 0);
  }
};

TEST_F(DeviceWordsTest, TheBallsHintNamesTheDeviceInUse) {
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.name);
    Start(1);
    game().engine().prefs().SetInt(kHintsSeenKey, 0);
    SetDevice(c);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    ASSERT_TRUE(game().IsShown("UI/Hint")) << c.name;
    const std::string& text = game().Get("UI/Hint/Text").GetComponent<Text>()->text;
    EXPECT_NE(text.find(c.words), std::string::npos) << c.name << ": " << text;
    if (c.touchScreen && !c.keysLast) {
      EXPECT_EQ(text.find("key"), std::string::npos) << "no keys on a phone: " << text;
    }
  }
}

TEST_F(DeviceWordsTest, HowToPlayNamesTheDeviceInUseAndThePlayersKeys) {
  for (const DeviceCase& c : kDeviceCases) {
    SCOPED_TRACE(c.name);
    Start(0);
    SetDevice(c);
    ASSERT_TRUE(game().Click("HowToPlay"));
    std::string all;
    for (int i = 0; i < 3; ++i) {
      all += game()
                 .Get("Info/Card/ControlLines/Control" + std::to_string(i))
                 .GetComponent<Text>()
                 ->text +
             "\n";
    }
    EXPECT_NE(all.find(c.controls), std::string::npos) << all;
    const std::string ball = game().Get("Info/Card/Ball/Text").GetComponent<Text>()->text;
    EXPECT_EQ(ball.find("tilt"), std::string::npos) << "the pieces' line is for every device";
    if (c.touchScreen && !c.keysLast) {
      EXPECT_EQ(all.find("key"), std::string::npos) << all;
      EXPECT_EQ(all.find("Escape"), std::string::npos) << all;
    }
    if (c.ownKeys) {
      EXPECT_NE(all.find("Space, or a gamepad's Y: restart"), std::string::npos) << all;
    }
  }
}

TEST_F(SettingsGameTest, KeyboardStrengthDefaultsToTodaysPush) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Input& input = game().engine().input();
  input.ClearOverrides();
  input.SetKeyboardAxis("Horizontal", 1);
  input.Ramp(1);
  EXPECT_NEAR(Push().x, Ball::kKeyGain, 1e-4f);
  SettingsFromPause();
  ASSERT_TRUE(Press("Keyboard", "More", 4));  // 200%
  CloseSettingsAndResume();
  input.Ramp(1);
  EXPECT_NEAR(Push().x, 2 * Ball::kKeyGain, 1e-4f);
}

TEST_F(SettingsGameTest, VibrationOnAHardHitAndAtTheEndUnlessSwitchedOff) {
  Start(1);
  FeltRumbles felt;
  game().engine().systems().haptics = &felt;
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_FALSE(felt.strengths.empty()) << "the level's end is felt";

  ASSERT_TRUE(game().Click("LevelComplete/Home"));
  game().Frames(2);
  ASSERT_TRUE(game().Click("Settings"));
  ASSERT_TRUE(Press("Vibration", "Toggle"));
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  ASSERT_TRUE(game().Click("Play"));
  ASSERT_TRUE(game().Click("Classic"));
  ASSERT_TRUE(game().WaitForScene(1));
  game().Frames(2);
  felt.strengths.clear();
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_TRUE(felt.strengths.empty());
}

// Level 1 has no exit: the ball runs into the board's right edge at the keyboard's top
// speed, a hard hit, heard as a knock between soft and full and felt as a rumble.
TEST_F(SettingsGameTest, ABallHittingAWallKnocksAsHardAsItHits) {
  Start(1);
  game().engine().prefs().SetInt("level", 1);
  Restart();
  Start(1);
  FeltRumbles felt;
  game().engine().systems().haptics = &felt;
  ASSERT_TRUE(game().Click("1"));
  SceneObject* ball = Balls().at(0);
  auto* feel = ball->GetComponent<BallFeel>();
  ASSERT_NE(feel, nullptr);
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return feel->LastHitLoudness() > 0; }, 2.5f));
  EXPECT_GT(feel->LastHitLoudness(), 0.4f);
  EXPECT_LT(feel->LastHitLoudness(), 1.0f);
  ASSERT_EQ(felt.strengths.size(), 1u) << "one hard hit, one rumble";
  EXPECT_GT(felt.strengths[0], 0.5f);
}

// Each tab, pressed, shows its own rows and only them (less those of the controls not in
// use: the tilt's without tilt, the keys' with it), all inside the card above the Close
// button and none over another; the panel opens again on the section it was left on.
TEST_F(SettingsGameTest, EachTabShowsItsRowsAndTheyFitTheCard) {
  for (bool tilt : {true, false}) {
    SCOPED_TRACE(tilt ? "tilt steers" : "the keys steer");
    Start(0);
    game().engine().input().SetDesktopDevelopment(!tilt);
    auto unused = [tilt](const std::string& row) {
      return tilt ? row == "Keys" : SettingsView::TiltRow(row);
    };
    ASSERT_TRUE(game().Click("Settings"));
    SettingsView& view = *game().Get("SettingsPanel").GetComponent<SettingsView>();
    ASSERT_GE(view.sections.size(), 2u);
    const Camera& cam = game().engine().mainCamera();
    auto rect = [&](const std::string& path) {
      return RectOnScreen(game().Get(path), cam.pixelWidth, cam.pixelHeight);
    };
    for (std::size_t i = 0; i < view.sections.size(); ++i) {
      const SettingsView::Section& section = view.sections[i];
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/" + section.name));
      EXPECT_EQ(view.ShownSection(), static_cast<int>(i));
      ScreenRect card = rect("SettingsPanel/Card");
      ScreenRect tabs = rect("SettingsPanel/Card/Tabs");
      ScreenRect close = rect("SettingsPanel/Card/Close");
      float above = close.y + close.height;
      for (const SettingsView::Section& other : view.sections) {
        for (const ObjectHandle& row : other.rows) {
          std::string path = "SettingsPanel/Card/" + row.Get()->name;
          bool mine = &other == &section && !unused(row.Get()->name);
          EXPECT_EQ(game().IsShown(path), mine) << section.name << ": " << path;
          EXPECT_EQ(view.SectionOf(row.Get()->name), other.name) << "one section a row";
          if (!mine) continue;
          ScreenRect r = rect(path);
          EXPECT_GE(r.x, card.x) << path;
          EXPECT_LE(r.x + r.width, card.x + card.width) << path;
          EXPECT_LE(r.y + r.height, tabs.y) << path << " runs into the tabs";
          EXPECT_GE(r.y, above) << path << " runs into the Close button";
        }
      }
      for (std::size_t a = 0; a < section.rows.size(); ++a) {
        for (std::size_t b = a + 1; b < section.rows.size(); ++b) {
          if (unused(section.rows[a].Get()->name) || unused(section.rows[b].Get()->name)) continue;
          ScreenRect ra = rect("SettingsPanel/Card/" + section.rows[a].Get()->name);
          ScreenRect rb = rect("SettingsPanel/Card/" + section.rows[b].Get()->name);
          EXPECT_TRUE(ra.y >= rb.y + rb.height || rb.y >= ra.y + ra.height)
              << section.rows[a].Get()->name << " over " << section.rows[b].Get()->name;
        }
      }
    }
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
    ASSERT_TRUE(game().Click("Settings"));
    EXPECT_EQ(view.ShownSection(), static_cast<int>(view.sections.size()) - 1)
        << "back where the player left it";
  }
}

TEST_F(SettingsGameTest, EscapeClosesTheSettingsAndLeavesThePausePanel) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  SettingsFromPause();
  game().PressPause();
  EXPECT_FALSE(game().IsShown("SettingsPanel"));
  EXPECT_TRUE(game().IsShown("UI/Pause")) << "still paused underneath";
  EXPECT_EQ(game().engine().TimeScale(), 0);
}

}  // namespace
}  // namespace tw::e2e

namespace tw::e2e {
namespace {

using HintsGameTest = E2ETest;

// Classic level 3 has a time boost. A player who has met the ball and the exit is shown the
// boost with the pack's own amount, once; "Show them again" in the settings brings it back.
TEST_F(HintsGameTest, ANewPieceIsPointedAtOnceUntilTheHintsAreReset) {
  Start(1);
  game().engine().prefs().SetInt("level", 3);
  Restart();
  Start(1);
  game().engine().prefs().SetInt(kHintsSeenKey, HINT_BALL | HINT_EXIT);
  auto& hints = *game().Get("UI").GetComponent<PieceHints>();
  ASSERT_TRUE(game().Click("3"));
  game().Frames(2);
  EXPECT_EQ(hints.Showing(), HINT_TIME_BOOST);
  ASSERT_TRUE(game().IsShown("UI/Hint"));
  EXPECT_EQ(game().Get("UI/Hint/Text").GetComponent<Text>()->text, "This star adds 5 seconds");
  EXPECT_TRUE(Stored(kHintsSeenKey) & HINT_TIME_BOOST);
  game().Frames(200);
  EXPECT_FALSE(game().IsShown("UI/Hint")) << "it goes after a few seconds";

  ASSERT_TRUE(LeaveByLevelsIcon());
  ASSERT_TRUE(game().Click("3"));
  game().Frames(2);
  EXPECT_EQ(hints.Showing(), 0) << "shown once per player";

  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Settings"));
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Hints/ShowAgain"));
  EXPECT_EQ(Stored(kHintsSeenKey), 0);
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Levels"));
  ASSERT_TRUE(game().Click("LeaveLevel/Card/Leave"));
  ASSERT_TRUE(game().Click("3"));
  game().Frames(2);
  EXPECT_EQ(hints.Showing(), HINT_BALL) << "from the start again, the ball first";
}

// Keys mode's first level: the key's hint says the exit is hidden until it is taken.
TEST_F(HintsGameTest, KeysModeSaysTheExitIsHiddenUntilTheKeyIsTaken) {
  Start(2);
  game().engine().prefs().SetInt(kHintsSeenKey, HINT_BALL);
  ASSERT_TRUE(game().Click("0"));
  game().Frames(2);
  EXPECT_EQ(game().Get("UI").GetComponent<PieceHints>()->Showing(), HINT_KEY);
  EXPECT_EQ(game().Get("UI/Hint/Text").GetComponent<Text>()->text,
            "The exit is hidden until the ball takes this key");
}

}  // namespace
}  // namespace tw::e2e

namespace tw::e2e {
namespace {

using AchievementToastTest = E2ETest;

// The first completion unlocks "First Roll": a toast says so, then goes. Playing the same
// level again unlocks nothing new and shows no toast.
TEST_F(AchievementToastTest, AFirstUnlockIsToastedAndAReplayIsNot) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  game().Frames(1);
  ASSERT_TRUE(game().IsShown("UI/AchievementToast"));
  EXPECT_EQ(game().Get("UI/AchievementToast/Text").GetComponent<Text>()->text,
            "Achievement unlocked\nFirst Roll");
  game().Frames(200);
  EXPECT_FALSE(game().IsShown("UI/AchievementToast")) << "gone after a few seconds";

  ASSERT_TRUE(game().Click("0"));
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  game().Frames(2);
  EXPECT_FALSE(game().IsShown("UI/AchievementToast"));
}

// The toast belongs to the screen where the achievement was earned: not over the board in the
// second before the card, and gone when the next level starts.
TEST_F(AchievementToastTest, StaysOnTheScreenWhereItWasEarned) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  Roll(0);
  game().Frames(5);
  EXPECT_FALSE(game().IsShown("UI/AchievementToast")) << "the board is still up";
  ASSERT_TRUE(ShownWithin("LevelComplete", 2));
  game().Frames(1);
  ASSERT_TRUE(game().IsShown("UI/AchievementToast")) << "with the card";
  ASSERT_TRUE(game().Click("LevelComplete/Next"));
  game().Frames(1);
  ASSERT_TRUE(game().IsShown("UI/ReturnMenu"));
  EXPECT_FALSE(game().IsShown("UI/AchievementToast")) << "not over the next level";
  game().Frames(2);
  EXPECT_FALSE(game().IsShown("UI/AchievementToast"));
}

TEST_F(AchievementToastTest, AWinTakenBackIsNotToasted) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
  Roll(0);
  game().PressRestart();  // in the second after the last ball: the level does not count
  game().Frames(1);
  ASSERT_TRUE(LeaveByLevelsIcon());
  game().Frames(2);
  EXPECT_FALSE(game().IsShown("UI/AchievementToast"));
}

// Every achievement's toast keeps its text inside its pill: showing it changes no pixel
// outside the pill's rectangle, drawn by the real text backend.
TEST_F(AchievementToastTest, EveryNameFitsItsPill) {
  Start(1);
  game().Frames(2);
  SceneObject& toast = game().Get("UI/AchievementToast");
  Text& label = *game().Get("UI/AchievementToast/Text").GetComponent<Text>();
  Engine& engine = game().engine();
  const Camera& cam = engine.mainCamera();
  auto frame = [&](PixelRect& out) {
    engine.RequestRender();
    game().Frames(1);
    return engine.ReadPixels(0, 0, cam.pixelWidth, cam.pixelHeight, out);
  };
  // The pill with no text is what every caption is compared with.
  toast.SetActive(true);
  label.text = "";
  PixelRect without;
  ASSERT_TRUE(frame(without));
  for (const AchievementInfo& a : AllAchievements()) {
    label.text = AchievementToast::Caption(a.title);
    PixelRect with;
    ASSERT_TRUE(frame(with));
    ScreenRect pill = RectOnScreen(toast, cam.pixelWidth, cam.pixelHeight);
    int outside = 0;
    for (int y = 0; y < with.height; ++y) {
      for (int x = 0; x < with.width; ++x) {
        // Read back rows count up from the bottom, as the UI's rectangles do.
        float uy = static_cast<float>(y);
        bool inPill = x >= pill.x - 1 && x <= pill.x + pill.width + 1 && uy >= pill.y - 1 &&
                      uy <= pill.y + pill.height + 1;
        if (!inPill && !(with.At(x, y) == without.At(x, y))) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << label.text;
  }
}

TEST(AchievementText, SaysWhatEachAsksAndHowFarThePlayerIs) {
  const AchievementInfo& ten = *FindAchievement(TiltwickResources::achievement_ten);
  EXPECT_EQ(AchievementGoal(ten), "Ten Mazes: 10 Classic levels");
  EXPECT_EQ(AchievementProgress(ten, 7), "7 of 10 levels");
  EXPECT_EQ(AchievementProgress(ten, 12), "10 of 10 levels") << "never past the goal";
  const AchievementInfo& firstKey = *FindAchievement(TiltwickResources::achievement_first_ii);
  EXPECT_EQ(AchievementGoal(firstKey), "First Key: 1 Keys level");
  EXPECT_EQ(AchievementProgress(firstKey, 0), "0 of 1 level");
  EXPECT_STREQ(AchievementProgressKey(firstKey), "levels");
}

}  // namespace
}  // namespace tw::e2e
