// The teleport. An entry while `inPlay` raises OnTrigger (the teleport's object, then the
// object that entered) - the level controller moves the ball inside that call - and then
// plays the teleport's sound. Whatever `inPlay` holds, the teleport's own sprite flashes
// orange and goes back to white over half a second; a new entry restarts the flash.
#pragma once

#include "base/Mode.h"
#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace tw {

template <Mode M>
class TeleportOf : public Behaviour<TeleportOf<M>> {
 public:
  static constexpr Color kFlash{1.0f, 175.0f / 255.0f, 0.0f, 1.0f};
  static constexpr float kFlashSeconds = 0.5f;

  // Empty: the AudioSource on the teleport itself (see PieceSound.h).
  ComponentHandle<AudioSource> teleported;
  OwnedEvent<TeleportOf, SceneObject&, SceneObject&> OnTrigger;
  bool inPlay = true;

  void OnTriggerEnter(SceneObject& other) override;
  void ResetComputedState() override { OnTrigger.Clear(); }
};

using Teleport = TeleportOf<Mode::ONE>;
using TeleportTwo = TeleportOf<Mode::TWO>;

extern template class TeleportOf<Mode::ONE>;
extern template class TeleportOf<Mode::TWO>;

}  // namespace tw
