// SPDX-License-Identifier: MIT
#include "scenes/InPlayHud.h"

#include <string>

#include "base/HudLayout.h"
#include "clock/TimeCounter.h"
#include "platform/Audio.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/LeavePanel.h"
#include "scenes/Sounds.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// "Level 7" in play, at the top beside the way back. Written when the level changes only:
// a frame of play allocates nothing.
class LevelInPlayLabel : public Behaviour<LevelInPlayLabel> {
 public:
  ComponentHandle<GameView> game;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shown_ = -1; }

 private:
  void Refresh() {
    Text* label = GetComponent<Text>();
    if (!label || !game || game->CurrentLevel() == shown_) return;
    shown_ = game->CurrentLevel();
    label->text = Tr("Level {1}", shown_ + 1);
  }
  int shown_ = -1;
};

// The clock's number sits on a pill like the buttons beside it in the strip, and the pill
// disappears with the number when a level without a time limit hides it.
class ClockBacking : public Behaviour<ClockBacking> {
 public:
  Color color = kHud;

  void OnEnable() override { Sync(); }
  void Update() override { Sync(); }

 private:
  void Sync() {
    UIImage* pill = GetComponent<UIImage>();
    const Text* number = GetComponent<Text>();
    if (!pill || !number) return;
    pill->color = color;
    if (!number->shown) pill->color.a = 0;
  }
};

}  // namespace

TimeCounter& BuildClockLabel(MenuBuilder& b) {
  SceneObject& clockObj =
      Element(b.engine, b.canvas, "Clock", kClockPlace.anchor, kClockPlace.pos, kClockPlace.size);
  Paint(clockObj, kHud, 58).blocksPointer = false;
  Text& clockText = clockObj.AddComponent<Text>();
  clockText.fontSize = 88;
  clockText.bold = true;
  clockText.shown = false;
  // The alarm: the clock plays the source on its own object.
  clockObj.AddComponent<AudioSource>().clip = AlarmSound();
  auto& clock = clockObj.AddComponent<TimeCounter>();
  clockObj.AddComponent<ClockBacking>();
  return clock;
}

SceneObject& BuildInPlayControls(MenuBuilder& b) {
  Engine& engine = b.engine;
  SceneObject& hud = Fill(engine, b.canvas, "ReturnMenu");
  auto g = b.gameHandle;
  // Back to the level list (top left) and pause (top right).
  // Leaving a level in play asks first (LeavePanel.h).
  SceneObject& back =
      b.Button(hud, "Levels", "", kHud, kInk, kLevelsButton.anchor, kLevelsButton.pos,
               kLevelsButton.size, AskingFirst(b.canvasHandle, [g](SceneObject&) {
                 if (g) g->ReturnMenu();
               }));
  for (int i = 0; i < 4; ++i) {
    Shape(engine, back, "Dot" + std::to_string(i), kCentre,
          {i % 2 == 0 ? -16.0f : 16.0f, i < 2 ? 16.0f : -16.0f}, {24, 24}, kInk, 6);
  }
  SceneObject& pauseBtn = b.Button(hud, "Pause", "", kHud, kInk, kPauseButton.anchor,
                                   kPauseButton.pos, kPauseButton.size, [g](SceneObject&) {
                                     if (g) g->PauseMenu();
                                   });
  back.GetComponent<Button>()->navigable = false;
  pauseBtn.GetComponent<Button>()->navigable = false;
  Shape(engine, pauseBtn, "BarLeft", kCentre, {-15, 0}, {18, 56}, kInk, 6);
  Shape(engine, pauseBtn, "BarRight", kCentre, {15, 0}, {18, 56}, kInk, 6);
  // Between the level list button and the clock, on a pill like theirs.
  Text& levelNumber = Label(engine, hud, "LevelNumber", "", 40, kInk, kLevelNumber.anchor,
                            kLevelNumber.pos, kLevelNumber.size, true);
  Paint(levelNumber.gameObject(), kHud, 44).blocksPointer = false;
  levelNumber.gameObject().AddComponent<LevelInPlayLabel>().game = &b.game;
  return hud;
}

}  // namespace tw
