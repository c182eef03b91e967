// The ball the player steers. Every physics step it turns the tilt (or, with keyboard
// control, the two axes) into a smoothed control vector and pushes its Rigidbody2D with a
// force along it, scaled by `speed`: 44 for mode one, 50 for mode two.
//
// The level controller sets `inPlay` when it builds the level and calls SetState(false)
// when the ball reaches an exit; the body is static from then on so tweens can move it.
#pragma once

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

template <Mode M>
class BallOf : public Behaviour<BallOf<M>> {
 public:
  static constexpr float kSpeed = M == Mode::ONE ? 44.0f : 50.0f;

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
  float speed_ = kSpeed;
  Vec2 prevAcceleration_{};
};

using Ball = BallOf<Mode::ONE>;
using BallTwo = BallOf<Mode::TWO>;

extern template class BallOf<Mode::ONE>;
extern template class BallOf<Mode::TWO>;

}  // namespace tw
