// SPDX-License-Identifier: MIT
// The back key: Escape, a phone's back button or gesture (and P, the pause key) all arrive
// as Input::PausePressed(). Whatever screen is up, the key closes the panel the player sees
// on top, or, with no such panel, does what the scene decides (pause a level in play) -
// never quits the game.
//
// A panel opts in by carrying ClosesOnBack. The topmost one is found from the UI's draw
// order, so a panel opened over another (settings over the pause card) closes first.
#pragma once

#include <functional>

#include "platform/Component.h"

namespace tw {

class Engine;

class ClosesOnBack : public Behaviour<ClosesOnBack> {
 public:
  // What closing does (a panel's own Close or Resume); empty hides the panel's object.
  // Handed the panel's own object, like a button's binding.
  std::function<void(SceneObject&)> close;
};

// Closes the topmost panel on screen that carries ClosesOnBack: true when there was one.
bool CloseTopmostPanel(Engine& engine);

// For scenes with nothing else to do on the back key: closes the topmost panel.
class BackKey : public Behaviour<BackKey> {
 public:
  void Update() override;
};

}  // namespace tw
