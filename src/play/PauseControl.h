// SPDX-License-Identifier: MIT
// The back and pause keys of a mode scene (Escape, P, a phone's back): they close the panel
// on top (the pause card resumes, a finished level's panel gives way to the level list,
// the level list goes home), and in play with no panel open they pause. The window losing
// focus pauses a level in play, and the restart key (R, a gamepad's Y) starts it again. Lives
// outside the level root, whose deactivation between levels would silence it.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class GameView;

class PauseControl : public Behaviour<PauseControl> {
 public:
  ComponentHandle<GameView> game;
  void Update() override;
};

}  // namespace tw
