#include "pieces/Teleport.h"

#include "pieces/PieceSound.h"
#include "platform/Render.h"
#include "tween/Tweener.h"

namespace tw {

template <Mode M>
void TeleportOf<M>::OnTriggerEnter(SceneObject& other) {
  if (inPlay) {
    OnTrigger.Raise(this->gameObject(), other);
    PlayPieceSound(teleported, *this);
  }
  if (auto* sprite = this->template GetComponent<SpriteRenderer>()) {
    sprite->color = kFlash;
    TweenerOf<M>::SpriteColorTo(*sprite, Color::White(), kFlashSeconds, 0);
  }
}

template class TeleportOf<Mode::ONE>;
template class TeleportOf<Mode::TWO>;

}  // namespace tw
