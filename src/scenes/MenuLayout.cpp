// SPDX-License-Identifier: MIT
#include "scenes/MenuLayout.h"

#include <string>

#include "clock/TimeCounter.h"
#include "menu/FloatUp.h"
#include "menu/MenuView.h"
#include "platform/Audio.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/AchievementToast.h"
#include "scenes/InPlayHud.h"
#include "scenes/LeavePanel.h"
#include "scenes/LevelGridPanel.h"
#include "scenes/LevelSelectPanel.h"
#include "scenes/MenuBuilder.h"
#include "scenes/PausePanel.h"
#include "scenes/PieceHints.h"
#include "scenes/ResultPanels.h"
#include "scenes/Sounds.h"
#include "scenes/UiStyle.h"
#include "scenes/WatchControls.h"

namespace tw {

namespace {

using namespace ui;

// The knock of a tap on a locked level, beside the canvas's click.
AudioSource& LockedKnock(Engine& engine, SceneObject& canvas) {
  SceneObject& knockObj = engine.CreateObject("LockedSound");
  knockObj.SetParent(&canvas, false);
  AudioSource& knock = knockObj.AddComponent<AudioSource>();
  knock.clip = LockedSound();
  knock.volume = kLockedVolume;
  return knock;
}

// Mode one's banner. The menu hides it as it first shows itself.
ObjectHandle BuildTitle(Engine& engine, SceneObject& canvas) {
  SceneObject& title = Element(engine, canvas, "MainTitle", kTopCentre, {0, 0}, {1080, 260});
  Paint(title, kCard);
  Label(engine, title, "Text", Tr("Tiltwick {1}", Tr("Classic")), kHeadingSize, kInk, kCentre,
        {0, 0}, {1000, 140}, true);
  return title;
}

// First-appearance hints: a bubble over the board, under the pause card.
void BuildHintBubble(MenuBuilder& b) {
  SceneObject& bubble = Element(b.engine, b.canvas, "Hint", {0, 0}, {0, 0}, {1000, 110});
  Paint(bubble, kCard, 30).blocksPointer = false;
  Label(b.engine, bubble, "Text", "", kSmallSize, kInk, kCentre, {0, 0}, {970, 100}, true);
  bubble.SetActive(false);
  auto& hints = b.canvas.AddComponent<PieceHints>();
  hints.game = &b.game;
  hints.bubble = bubble;
}

// The toast of a newly unlocked achievement, over the panels: over the grid's legend, which
// it may hide for a moment, and clear of the page bar above it, which stays in reach.
AchievementToast& BuildAchievementToast(MenuBuilder& b) {
  SceneObject& toast =
      Element(b.engine, b.canvas, "AchievementToast", kBottomCentre, {0, 135}, {940, 120});
  Paint(toast, kAccent, 36).blocksPointer = false;
  Label(b.engine, toast, "Text", "", kBodySize, kInkDark, kCentre, {0, 0}, {900, 100}, true);
  toast.SetActive(false);
  auto& toaster = b.canvas.AddComponent<AchievementToast>();
  toaster.toast = toast;
  return toaster;
}

// Mode one marks the moment the time runs out with a rising, fading message.
ObjectHandle BuildTimeUpText(Engine& engine) {
  SceneObject& tpl = engine.CreateTemplate("TimeUpText");
  tpl.AddComponent<RectTransform>().Anchor(kCentre, {0, 160}, {1000, 150});
  Text& text = tpl.AddComponent<Text>();
  text.text = Tr("Time's up!");
  text.fontSize = 120;
  text.bold = true;
  text.color = kWarning;
  tpl.AddComponent<FloatUp>().speed = 120;
  return tpl;
}

}  // namespace

ModeUI BuildModeUI(Engine& engine, GameView& game, const std::string& packError) {
  const Mode mode = game.mode();
  UICanvas ui = MakeUICanvas(engine, "UI");
  SceneObject& canvas = ui.object;
  AudioSource& knock = LockedKnock(engine, canvas);
  MenuBuilder b{engine,
                game,
                ComponentHandle<GameView>(&game),
                canvas,
                ObjectHandle(canvas),
                ComponentHandle<AudioSource>(&ui.click),
                ComponentHandle<AudioSource>(&knock)};

  // Bottom to top: what is built later draws over what came before.
  ObjectHandle mainTitle;
  if (mode == Mode::ONE) mainTitle = BuildTitle(engine, canvas);
  LevelSelectPanel select = BuildLevelSelectPanel(b, packError);
  LevelCompleteCard& complete = BuildLevelCompletePanel(b);
  OutOfTimeCard& timeUp = BuildOutOfTimePanel(b);
  LevelGrid grid = BuildLevelGrid(b);
  TimeCounter& clock = BuildClockLabel(b);
  SceneObject& hud = BuildInPlayControls(b);
  BuildHintBubble(b);
  SceneObject& watchBanner = BuildWatchBanner(b);
  SceneObject& pause = BuildPausePanel(b);
  BuildLeavePanel(b);
  BuildModeSettings(b);
  AchievementToast& toaster = BuildAchievementToast(b);
  ObjectHandle floatUpText;
  if (mode == Mode::ONE) floatUpText = BuildTimeUpText(engine);

  // The menu last: its first-frame setup hides the clock and the in-play controls.
  MenuView& menu = canvas.AddComponent<MenuView>(mode);
  menu.game = &game;
  menu.timer = &clock;
  menu.levelComplete = complete.gameObject();
  menu.outOfTime = timeUp.gameObject();
  menu.selectLevel = select.panel;
  menu.buttonContainer = grid.container;
  menu.completeLevelBtn = grid.completed;
  menu.incompleteLevelBtn = grid.open;
  menu.lockedLevelBtn = grid.locked;
  menu.pageBar = grid.pages;
  menu.rowStep = grid.rowStep;
  menu.columnStep = grid.columnStep;
  menu.rowsPerPage = grid.rowsPerPage;
  menu.mainTitle = mainTitle;
  menu.floatUpText = floatUpText;
  select.progress.menu = &menu;
  toaster.menu = &menu;
  toaster.inPlay = hud;
  complete.menu = &menu;
  timeUp.menu = &menu;

  game.menu = &menu;
  game.timeCounter = &clock;
  game.returnMenu = hud;
  game.pauseMenu = pause;
  game.watchBanner = watchBanner;

  return {canvas, &menu, &clock, hud, pause};
}

}  // namespace tw
