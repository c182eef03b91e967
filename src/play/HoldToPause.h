// SPDX-License-Identifier: MIT
// Pause within a thumb's reach: a finger held still on the board, away from every button,
// opens the pause card (Resume and Restart low on the screen), as the pause button at the top
// does. It leaves touch steering alone: the finger that moves past a little slop is steering
// and never pauses that press, and while it is held still its stick pushes (next to) nothing.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class GameView;

class HoldToPause : public Behaviour<HoldToPause> {
 public:
  // Real seconds a finger stays still before the level pauses: longer than a tap, shorter
  // than a wait.
  static constexpr float kHoldSeconds = 0.7f;
  // Canvas units the finger may wander while it holds (8 CSS px on a 360 px wide phone).
  static constexpr float kSlop = 24;

  ComponentHandle<GameView> game;

  // How far into a hold the finger is now (0 to 1), 0 without one: for a ring that fills.
  float Progress() const { return origin_ ? held_ / kHoldSeconds : 0; }

  void Update() override;
  void OnDisable() override { origin_.reset(); }

 private:
  std::optional<Vec2> origin_;  // screen pixels, while a press may still become a hold
  float held_ = 0;
};

}  // namespace tw
