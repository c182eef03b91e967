// SPDX-License-Identifier: MIT
#include "platform/FrameRest.h"

#include <algorithm>

namespace tw {

void FrameRest::AfterFrame(double now, const Seen& seen) {
  if (seen.input || seen.drew || !(seen.dueIn > 0)) quietSince_ = now;
  due_ = now + seen.dueIn;
  lastFrame_ = now;
  gamepad_ = seen.gamepad;
}

void FrameRest::Wake(double now) {
  quietSince_ = now;
  due_ = now;
  lastFrame_ = now;
}

double FrameRest::RestUntil(double now) const {
  if (!enabled_ || lastFrame_ < quietSince_ + kQuietSeconds) return now;
  // A pad is looked at every so often: each look is a frame, which starts the quiet over
  // only when the pad did something.
  double until = gamepad_ ? std::min(due_, lastFrame_ + kGamepadSeconds) : due_;
  return until > now ? until : now;
}

}  // namespace tw
