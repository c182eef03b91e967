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

template <Mode M>
void TimeBoostOf<M>::Start() {
  this->StartTask(Spin(), "Spin");
  glow_ = FindGlow(this->gameObject());
}

template <Mode M>
Task TimeBoostOf<M>::Spin() {
  for (;;) {
    TweenerOf<M>::RotateTo(this->gameObject(), kTurn, kTurnSeconds, 0);
    co_await WaitSeconds(kTurnEvery);
  }
}

template <Mode M>
void TimeBoostOf<M>::OnTriggerEnter(SceneObject& /*other*/) {
  if (!inPlay) return;
  OnTrigger.Raise(this->gameObject());
  PlayPieceSound(timeBoostSound, *this);
  // A turn already under way belongs to the tween engine and runs on to its end.
  this->StopTask("Spin");
  inPlay = false;
  PlayGlowBurst<M>(glow_, this->gameObject());
}

template <Mode M>
void TimeBoostOf<M>::ResetComputedState() {
  OnTrigger.Clear();
  glow_ = {};
}

template class TimeBoostOf<Mode::ONE>;
template class TimeBoostOf<Mode::TWO>;

}  // namespace tw
