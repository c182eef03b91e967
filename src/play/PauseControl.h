// The pause keys of a mode scene: Escape or P pauses and resumes a level in play, and the
// window losing focus pauses it. Lives outside the level root, whose deactivation between
// levels would silence it.
#pragma once

#include "maps/Mode.h"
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
