#include "pieces/Exit.h"

#include "pieces/PieceSound.h"

namespace tw {

template <Mode M>
void ExitOf<M>::OnTriggerEnter(SceneObject& other) {
  OnTrigger.Raise(this->gameObject(), other);
  PlayPieceSound(completedLevel, *this);
}

template class ExitOf<Mode::ONE>;
template class ExitOf<Mode::TWO>;

}  // namespace tw
