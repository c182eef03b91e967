// The back and pause keys of a mode scene (Escape, P, a phone's back): they close the panel
// on top (the pause card resumes, a finished level's panel gives way to the level list,
// the level list goes home), and in play with no panel open they pause. The window losing
// focus pauses a level in play. Lives outside the level root, whose deactivation between
// levels would silence it.
#pragma once

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

template <Mode M>
class GameViewOf;

template <Mode M>
class PauseControlOf : public Behaviour<PauseControlOf<M>> {
 public:
  ComponentHandle<GameViewOf<M>> game;
  void Update() override;
};

extern template class PauseControlOf<Mode::ONE>;
extern template class PauseControlOf<Mode::TWO>;

}  // namespace tw
