// SPDX-License-Identifier: MIT
// Remapping the keyboard through the real scenes and SDL's own event queue: the keys panel
// used by the keyboard alone (confirm a key's button, press the new key, Escape cancels, a
// key in use is swapped or refused with a word why, Reset keys), the new key steering the
// ball in a level while the old one does nothing, and the map kept for the next start.
#include <cstdlib>
#include <string>

#include "E2EKit.h"
#include "platform/KeyMap.h"
#include "platform/PlayerSettings.h"
#include "platform/Systems.h"
#include "platform/UI.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "support/SdlEvents.h"

namespace tw::e2e {
namespace {

using sdl_events::Key;

class KeysRemapTest : public E2ETest {
 protected:
  // A window on SDL's dummy display at `scene`, the SDL backend in charge of the input.
  void StartInAWindow(int scene) {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (!video || std::string(video) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    driver_ = std::make_unique<GameDriver>((root_ / "data").string(), 540, 960, false);
    game().Boot(scene);
    game().engine().prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
    game().Frames(2);
    scripted_ = game().engine().systems().input;
    game().engine().systems().input = game().platform().input();
    Frame();
  }
  // A click of the mouse, as the test's own pointer makes it; the keys stay SDL's.
  bool Click(const std::string& button) {
    InputBackend* sdl = game().engine().systems().input;
    game().engine().systems().input = scripted_;
    const bool clicked = game().Click(button);
    game().engine().systems().input = sdl;
    return clicked;
  }
  InputBackend* scripted_ = nullptr;
  void TearDown() override {
    if (driver_) game().engine().systems().input = scripted_;
    E2ETest::TearDown();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) game().engine().Frame(Engine::kFixedDeltaTime);
  }
  // A key pressed and let go, a frame each.
  void Tap(Key key) {
    ASSERT_TRUE(sdl_events::PushKey(key, true));
    Frame();
    ASSERT_TRUE(sdl_events::PushKey(key, false));
    Frame();
  }
  std::string Message() { return game().Get("KeysPanel/Card/Message").GetComponent<Text>()->text; }
  std::string Caption(const std::string& button) {
    return game().Get("KeysPanel/Card/" + button + "/Caption").GetComponent<Text>()->text;
  }
  const KeyMap& Keys() { return game().engine().settings().keys; }
  // From the front screen: Settings, Controls, Change keys.
  void OpenKeysPanel() {
    ASSERT_TRUE(Click("Settings"));
    ASSERT_TRUE(Click("SettingsPanel/Card/Tabs/Controls"));
    ASSERT_TRUE(game().IsShown("SettingsPanel/Card/Keys"));
    ASSERT_TRUE(Click("SettingsPanel/Card/Keys/Change"));
    Frame(3);  // the focus follows to the panel
    ASSERT_TRUE(game().IsShown("KeysPanel"));
  }
  // The focused button of the keys panel as "<row>/<button>", "" for none.
  std::string Focus() {
    const UISystem* ui = game().engine().systems().ui;
    const SceneObject* focused = ui ? ui->FocusedButton() : nullptr;
    if (!focused || !focused->Parent()) return "";
    return focused->Parent()->name + "/" + focused->name;
  }
  float BallX() { return Balls().at(0)->Position().x; }
};

TEST_F(KeysRemapTest, TheKeyboardAloneRemapsAndTheNewKeySteers) {
  StartInAWindow(0);
  OpenKeysPanel();
  // The first move shows the focus on the first key; three rows down is steering right.
  Tap(Key::DOWN);
  EXPECT_EQ(Focus(), "up/Key0");
  for (int i = 0; i < 3; ++i) Tap(Key::DOWN);
  ASSERT_EQ(Focus(), "right/Key0");
  EXPECT_EQ(Caption("right/Key0"), "Right");

  struct Step {
    const char* what;
    std::vector<Key> keys;  // pressed in turn, a tap each
    const char* focus;      // where the focus is then
    const char* message;
    int right[2];  // steering right's keys afterwards
    int pause[2];
    int restart[2];
  } steps[] = {
      {"confirm, then L",
       {Key::RETURN, Key::L},
       "right/Key0",
       "Steer right: L / D",
       {keys::kL, keys::kD},
       {keys::kP, 0},
       {keys::kR, 0}},
      {"Escape cancels the wait",
       {Key::RETURN, Key::ESCAPE},
       "right/Key0",
       "No change",
       {keys::kL, keys::kD},
       {keys::kP, 0},
       {keys::kR, 0}},
      {"restart's R to pause: they trade",
       {Key::DOWN, Key::RETURN, Key::R},
       "pause/Key0",
       "Pause: R, and Restart: P",
       {keys::kL, keys::kD},
       {keys::kR, 0},
       {keys::kP, 0}},
      {"restart's only key, with none to give back",
       {Key::RIGHT, Key::RETURN, Key::P},
       "pause/Key1",
       "P is the only key of Restart: choose another",
       {keys::kL, keys::kD},
       {keys::kR, 0},
       {keys::kP, 0}},
      {"full screen's key",
       {Key::RETURN, Key::F11},
       "pause/Key1",
       "F11 is kept for full screen: choose another key",
       {keys::kL, keys::kD},
       {keys::kR, 0},
       {keys::kP, 0}},
      {"a second key of its own",
       {Key::RETURN, Key::SPACE},
       "pause/Key1",
       "Pause: R / Space",
       {keys::kL, keys::kD},
       {keys::kR, keys::kSpace},
       {keys::kP, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (std::size_t i = 0; i < step.keys.size(); ++i) {
      Tap(step.keys[i]);
      if (step.keys[i] == Key::RETURN) {
        EXPECT_EQ(Caption(Focus()), "Press a key");
        EXPECT_NE(Message().find("Escape to cancel"), std::string::npos) << Message();
      }
    }
    EXPECT_EQ(Focus(), step.focus);
    EXPECT_EQ(Message(), step.message);
    EXPECT_TRUE(game().IsShown("KeysPanel")) << "nothing but the wait ended";
    EXPECT_FALSE(game().engine().input().KeyCapture());
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      EXPECT_EQ(Keys().keys[static_cast<int>(KeyAction::STEER_RIGHT)][slot], step.right[slot]);
      EXPECT_EQ(Keys().keys[static_cast<int>(KeyAction::PAUSE)][slot], step.pause[slot]);
      EXPECT_EQ(Keys().keys[static_cast<int>(KeyAction::RESTART)][slot], step.restart[slot]);
    }
  }
  EXPECT_EQ(Caption("right/Key0"), "L");
  EXPECT_EQ(Caption("restart/Key1"), "+");
  // Escape, not waiting, goes back: the keys panel closes, then the settings.
  Tap(Key::ESCAPE);
  EXPECT_FALSE(game().IsShown("KeysPanel"));
  EXPECT_TRUE(game().IsShown("SettingsPanel"));
  Tap(Key::ESCAPE);
  EXPECT_FALSE(game().IsShown("SettingsPanel"));

  // In a level, the old key steers no more and the new one rolls the ball into the exit.
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(Click("Classic"));
  ASSERT_TRUE(game().WaitForScene(1));
  Frame(2);
  ASSERT_TRUE(Click("0"));
  Frame();
  const float start = BallX();
  ASSERT_TRUE(sdl_events::PushKey(Key::RIGHT, true));
  Frame(30);
  ASSERT_TRUE(sdl_events::PushKey(Key::RIGHT, false));
  Frame();
  EXPECT_FLOAT_EQ(BallX(), start) << "Right is no key of the game now";
  ASSERT_TRUE(sdl_events::PushKey(Key::L, true));
  Frame(10);
  EXPECT_GT(BallX(), start) << "L steers right";
  bool won = false;
  for (int i = 0; i < 20 * 60 && !won; ++i) {
    Frame();
    won = game().IsShown("LevelComplete");
  }
  ASSERT_TRUE(sdl_events::PushKey(Key::L, false));
  Frame();
  EXPECT_TRUE(won);
  // And P, the restart key now, starts the level again; R pauses.
  ASSERT_TRUE(Click("LevelComplete/Next"));
  Frame();
  Tap(Key::R);
  EXPECT_TRUE(game().IsShown("UI/Pause")) << "R pauses";
}

TEST_F(KeysRemapTest, TheMapIsKeptForTheNextStartAndResetKeysBringsTheDefaultsBack) {
  StartInAWindow(0);
  OpenKeysPanel();
  ASSERT_TRUE(Click("KeysPanel/Card/up/Key1"));
  Tap(Key::SPACE);
  ASSERT_EQ(Keys().ActionOf(keys::kSpace), KeyAction::STEER_UP);
  const KeyMap chosen = Keys();

  Restart();
  StartInAWindow(0);
  EXPECT_EQ(Keys(), chosen);
  EXPECT_EQ(game().engine().input().Tuning().keys, chosen) << "the input reads it";
  OpenKeysPanel();
  EXPECT_EQ(Caption("up/Key1"), "Space");
  ASSERT_TRUE(Click("KeysPanel/Card/Reset"));
  EXPECT_EQ(Keys(), KeyMap::Defaults());
  EXPECT_EQ(Caption("up/Key1"), "W");
  EXPECT_EQ(Message(), "The game's own keys are back");
  // A wait left open by closing the panel ends with it: the keys act again.
  ASSERT_TRUE(Click("KeysPanel/Card/down/Key0"));
  EXPECT_TRUE(game().engine().input().KeyCapture());
  ASSERT_TRUE(Click("KeysPanel/Card/Close"));
  EXPECT_FALSE(game().engine().input().KeyCapture());
  EXPECT_EQ(Keys(), KeyMap::Defaults());
}

}  // namespace
}  // namespace tw::e2e
