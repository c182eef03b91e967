#include "pieces/TeleportExit.h"

#include "pieces/GlowBurst.h"

namespace tw {

template <Mode M>
void TeleportExitOf<M>::Start() {
  glow_ = FindGlow(this->gameObject());
}

template <Mode M>
void TeleportExitOf<M>::Trigger() {
  PlayGlowBurst<M>(glow_, this->gameObject());
}

template class TeleportExitOf<Mode::ONE>;
template class TeleportExitOf<Mode::TWO>;

}  // namespace tw
