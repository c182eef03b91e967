// SPDX-License-Identifier: MIT
// The teleport. An entry while `inPlay` raises OnTrigger (the teleport's object, then the
// object that entered) - the level controller moves the ball inside that call - and then
// plays the teleport's sound. Whatever `inPlay` holds, the teleport's own sprite flashes
// orange and goes back to white over half a second; a new entry restarts the flash.
#pragma once

#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace tw {

class Teleport : public Behaviour<Teleport> {
 public:
  static constexpr Color kFlash{1.0f, 175.0f / 255.0f, 0.0f, 1.0f};
  static constexpr float kFlashSeconds = 0.5f;

  // Empty: the AudioSource on the teleport itself (see PieceSound.h).
  ComponentHandle<AudioSource> teleported;
  OwnedEvent<Teleport, SceneObject&, SceneObject&> OnTrigger;
  bool inPlay = true;

  void OnTriggerEnter(SceneObject& other) override;
  void ResetComputedState() override { OnTrigger.Clear(); }
};

}  // namespace tw
