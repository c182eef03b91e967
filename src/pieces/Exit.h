// SPDX-License-Identifier: MIT
// The exit. Every entry raises OnTrigger (the exit's object, then the object that entered)
// and plays the exit's sound; there is no guard: the level controller decides whether the
// ball counts.
#pragma once

#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace tw {

class Exit : public Behaviour<Exit> {
 public:
  // Played at every entry. Empty: the AudioSource on the exit itself (see PieceSound.h).
  ComponentHandle<AudioSource> completedLevel;
  OwnedEvent<Exit, SceneObject&, SceneObject&> OnTrigger;

  void OnTriggerEnter(SceneObject& other) override;
  void ResetComputedState() override { OnTrigger.Clear(); }
};

}  // namespace tw
