// SPDX-License-Identifier: MIT
#include "play/PauseControl.h"

#include "platform/BackKey.h"
#include "platform/Engine.h"
#include "play/GameView.h"

namespace tw {

void PauseControl::Update() {
  GameView* view = game.Get();
  if (!view) return;
  Engine& engine = Engine::Current();
  const Input& input = engine.input();
  // The in-play controls are shown exactly while a level is in play.
  SceneObject* controls = view->returnMenu.Get();
  SceneObject* pausePanel = view->pauseMenu.Get();
  bool inPlay = controls && controls->ActiveInHierarchy();
  bool paused = pausePanel && pausePanel->ActiveSelf();
  if (input.PausePressed()) {
    // The pause card is one of the panels: closing it resumes.
    if (CloseTopmostPanel(engine)) return;
    // A watched run is left at once: there is nothing in it to keep.
    if (inPlay && !paused && view->Watching()) {
      view->ReturnMenu();
    } else if (inPlay && !paused) {
      view->PauseMenu();
    }
  } else if (input.FocusLost() && inPlay && !paused) {
    view->PauseMenu();
  } else if (input.RestartPressed() && inPlay && !paused) {
    // As the pause card's Restart, also in the wait after the last ball went in: that
    // win is taken back. Once the result shows, the level is no longer in play.
    view->RestartLevel();
  }
}

}  // namespace tw
