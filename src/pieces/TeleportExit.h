// SPDX-License-Identifier: MIT
// Where a teleport sends the ball. It has no trigger reaction of its own: the level
// controller calls Trigger() right after moving a ball onto it, and it answers with a
// glow burst.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class TeleportExit : public Behaviour<TeleportExit> {
 public:
  void Trigger();

  void Start() override;
  void ResetComputedState() override { glow_ = {}; }

 private:
  ObjectHandle glow_;  // the "Glow" child, looked up before the first frame
};

}  // namespace tw
