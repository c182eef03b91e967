// SPDX-License-Identifier: MIT
#include "pieces/Key.h"

#include "pieces/GlowBurst.h"
#include "pieces/PieceSound.h"

namespace tw {

void Key::Start() { glow_ = FindGlow(gameObject()); }

void Key::OnTriggerEnter(SceneObject& /*other*/) {
  if (!inPlay) return;
  OnTrigger.Raise(gameObject());
  gameObject().SetActive(false);
  // The clone hangs under the key's parent, so it shows although the key is hidden.
  PlayGlowBurst(glow_, gameObject());
  PlayPieceSound(keyCollected, *this);
}

void Key::ResetComputedState() {
  OnTrigger.Clear();
  glow_ = {};
}

}  // namespace tw
