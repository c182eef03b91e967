// SPDX-License-Identifier: MIT
// The key of mode two. An entry raises OnTrigger with the key's own object (the level
// controller opens the exit), then the key hides itself, plays the glow burst through the
// scene's tween engine, and plays its sound. Shown again after a teleport, it is collected
// again the same way.
#pragma once

#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace tw {

class Key : public Behaviour<Key> {
 public:
  // Empty: the AudioSource on the key itself, which still sounds after the key hides
  // itself since sounds play fire and forget (see PieceSound.h).
  ComponentHandle<AudioSource> keyCollected;
  OwnedEvent<Key, SceneObject&> OnTrigger;
  bool inPlay = true;

  void Start() override;
  void OnTriggerEnter(SceneObject& other) override;
  void ResetComputedState() override;

 private:
  ObjectHandle glow_;  // the "Glow" child, looked up before the first frame
};

}  // namespace tw
