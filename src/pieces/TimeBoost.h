// SPDX-License-Identifier: MIT
// The time boost: bonus seconds for the clock. While it waits on the board it makes one
// turn every 4 s (the "Spin" task). The first entry raises OnTrigger with the piece's own
// object (the level controller fades it and adds the seconds), plays its sound, stops
// spinning and plays the glow burst; later entries do nothing.
#pragma once

#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Task.h"

namespace tw {

class TimeBoost : public Behaviour<TimeBoost> {
 public:
  // Empty: the AudioSource on the time boost itself (see PieceSound.h).
  ComponentHandle<AudioSource> timeBoostSound;
  OwnedEvent<TimeBoost, SceneObject&> OnTrigger;
  // Cleared at collection. A template that stores false makes a piece that only spins.
  bool inPlay = true;

  void Start() override;
  void OnTriggerEnter(SceneObject& other) override;
  void ResetComputedState() override;

 private:
  Task Spin();

  ObjectHandle glow_;  // the "Glow" child, looked up before the first frame
};

}  // namespace tw
