#include "play/PauseControl.h"

#include "platform/Engine.h"
#include "play/GameView.h"

namespace tw {

template <Mode M>
void PauseControlOf<M>::Update() {
  GameViewOf<M>* view = game.Get();
  if (!view) return;
  // The in-play controls are shown exactly while a level is in play.
  SceneObject* controls = view->returnMenu.Get();
  SceneObject* pausePanel = view->pauseMenu.Get();
  if (!controls || !controls->ActiveInHierarchy()) return;
  bool paused = pausePanel && pausePanel->ActiveSelf();
  const Input& input = Engine::Current().input();
  if (input.PausePressed()) {
    paused ? view->ResumeGame() : view->PauseMenu();
  } else if (input.FocusLost() && !paused) {
    view->PauseMenu();
  }
}

template class PauseControlOf<Mode::ONE>;
template class PauseControlOf<Mode::TWO>;

}  // namespace tw
