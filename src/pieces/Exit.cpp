// SPDX-License-Identifier: MIT
#include "pieces/Exit.h"

#include "pieces/PieceSound.h"

namespace tw {

// Listeners hear of each entry first, then the exit's sound is played.
void Exit::OnTriggerEnter(SceneObject& other) {
  OnTrigger.Raise(gameObject(), other);
  PlayPieceSound(completedLevel, *this);
}

}  // namespace tw
