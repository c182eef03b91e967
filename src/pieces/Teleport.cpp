// SPDX-License-Identifier: MIT
#include "pieces/Teleport.h"

#include "pieces/PieceSound.h"
#include "platform/Render.h"
#include "tween/Tweener.h"

namespace tw {

// Raises OnTrigger before the sound plays, so listeners run first. The flash needs no `inPlay`,
// and only the fade back to white needs a Tweener.
void Teleport::OnTriggerEnter(SceneObject& other) {
  if (inPlay) {
    OnTrigger.Raise(gameObject(), other);
    PlayPieceSound(teleported, *this);
  }
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    sprite->color = kFlash;
    if (Tweener* tweener = Tweener::Find(gameObject().engine())) {
      tweener->SpriteColorTo(*sprite, Color::White(), kFlashSeconds, 0);
    }
  }
}

}  // namespace tw
