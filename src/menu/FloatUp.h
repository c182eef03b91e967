// SPDX-License-Identifier: MIT
// A floating text: a short message that rises, fades out and removes itself. It sits on an
// object template next to its Text label; the game clones the template and never sets the
// wording. Both the rise and the fade run in game time, so a pause freezes them.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Task.h"

namespace tw {

class Text;

class FloatUp : public Behaviour<FloatUp> {
 public:
  float fadeDuration = 2.0f;  // seconds of game time from alpha 1 to gone; 0 = one frame
  float speed = 2.0f;         // rise along the object's own up direction, units per second

  void Start() override;
  void Update() override;
  void ResetComputedState() override { text = {}; }

 private:
  // Alpha goes linearly from 1 to 0 over fadeDuration; the object is destroyed in the frame
  // the fade completes, so it is never drawn fully transparent.
  Task Fade();

  ComponentHandle<Text> text;
};

}  // namespace tw
