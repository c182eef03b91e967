// SPDX-License-Identifier: MIT
// The ball the player steers. Every physics step it turns the tilt (or, with keyboard
// control, the two axes) into a smoothed control vector and pushes its Rigidbody2D with a
// force along it, scaled by its speed: 44 for mode one, 50 for mode two.
//
// Tilt keeps the body's own light drag, so a tilted ball gathers speed like a marble. Keys
// and the stick are crisp instead: a stronger push against a stronger drag (kKeyDrag on top
// of the body's), so the same top speed comes within about 0.3 s and, the key let go, the
// ball stops within a cell.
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
  // With keyboard control a full axis is this much of the control vector, and the ball is
  // slowed by this much more drag (per second, times its mass): top speed on one axis is
  // kKeyGain x speed / (body drag + kKeyDrag), 5.5 units/s in mode one with the body's 2.
  static constexpr float kKeyGain = 1.5f;
  static constexpr float kKeyDrag = 10.0f;
  // The force of one full axis of the keyboard, what the bot plans with.
  static constexpr float KeyForceOf(Mode mode) { return SpeedOf(mode) * kKeyGain; }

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
