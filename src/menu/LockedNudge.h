// SPDX-License-Identifier: MIT
// A locked level's answer to a tap: the button shakes its head (a short sideways wobble
// that dies away) and a soft, low knock plays, so the tap is not lost in silence.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class LockedNudge : public Behaviour<LockedNudge> {
 public:
  ComponentHandle<AudioSource> sound;  // the knock; empty plays nothing
  float amplitude = 14;                // canvas units at the start of the wobble

  // Starts the wobble (again from the top when one is under way) and plays the knock.
  void Nudge();
  bool Shaking() const { return left_ > 0; }

  void Update() override;
  void OnDisable() override;
  void ResetComputedState() override { left_ = 0; }

  static constexpr float kSeconds = 0.36f;
  static constexpr float kWobblesPerSecond = 14;

 private:
  void Place(float x);
  float left_ = 0;
};

}  // namespace tw
