// SPDX-License-Identifier: MIT
// The ball the player steers. Every physics step it turns the tilt (or, with keyboard
// control, the two axes) into a smoothed control vector and pushes its Rigidbody2D with a
// force along it, scaled by its speed: 44 for mode one, 50 for mode two.
//
// The level controller sets `inPlay` when it builds the level and calls SetState(false)
// when the ball reaches an exit; the body is static from then on so tweens can move it.
#pragma once

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

class Ball : public Behaviour<Ball> {
 public:
  static constexpr float SpeedOf(Mode mode) { return mode == Mode::ONE ? 44.0f : 50.0f; }

  explicit Ball(Mode mode = Mode::ONE) : speed_(SpeedOf(mode)) {}

  // While true the ball is steered and counts when it reaches an exit.
  bool inPlay = true;

  // false: out of play for good, body made static. true: nothing at all.
  void SetState(bool state);

  float Speed() const { return speed_; }
  // The control vector applied in the last step (kept while out of play).
  Vec2 PrevAcceleration() const { return prevAcceleration_; }

  void FixedUpdate() override;
  void ResetComputedState() override;

 private:
  float speed_;
  Vec2 prevAcceleration_{};
};

}  // namespace tw
