// SPDX-License-Identifier: MIT
#include "pieces/TimeBoost.h"

#include "pieces/GlowBurst.h"
#include "pieces/PieceSound.h"
#include "tween/Tweener.h"

namespace tw {

namespace {
// One full clockwise turn on screen; the turn after it starts from the angles the last one
// left, which read back as 0 again.
constexpr Vec3 kTurn{0, 0, -360};
constexpr float kTurnSeconds = 0.6f;
constexpr float kTurnEvery = 4.0f;
}  // namespace

void TimeBoost::Start() {
  StartTask(Spin(), "Spin");
  glow_ = FindGlow(gameObject());
}

Task TimeBoost::Spin() {
  for (;;) {
    if (Tweener* tweener = Tweener::Find(gameObject().engine())) {
      tweener->RotateTo(gameObject(), kTurn, kTurnSeconds, 0);
    }
    co_await WaitSeconds(kTurnEvery);
  }
}

void TimeBoost::OnTriggerEnter(SceneObject& /*other*/) {
  if (!inPlay) return;
  OnTrigger.Raise(gameObject());
  PlayPieceSound(timeBoostSound, *this);
  // A turn already under way belongs to the tween engine and runs on to its end.
  StopTask("Spin");
  inPlay = false;
  PlayGlowBurst(glow_, gameObject());
}

void TimeBoost::ResetComputedState() {
  OnTrigger.Clear();
  glow_ = {};
}

}  // namespace tw
