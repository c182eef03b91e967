// SPDX-License-Identifier: MIT
#include "play/GhostBall.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "replay/RunPlayback.h"

namespace tw {

namespace {
// Moves a sprite along one ball of a recorded run. Follow stores the run and its start time, then
// each Update turns elapsed game time into a board place and a fade, and does nothing while no run
// is held.
constexpr double kFadeSeconds = 0.4;
}

void GhostBall::Follow(std::shared_ptr<const RunRecording> run, int ball,
                       const BoardGeometry& geometry, double startedAt) {
  run_ = std::move(run);
  ball_ = ball;
  geometry_ = geometry;
  startedAt_ = startedAt;
  inAt_ = run_ ? RunBallInSeconds(*run_, ball) : 0;
  Update();
}

Vec2 GhostBall::PlaceAt(double seconds) const {
  if (!run_) return {};
  const Vec2 cell = RunPlaceAt(*run_, ball_, seconds);
  // Cell 3 at unit size 2 and offset 5 lands at 3 * 2 - 5 = 1.
  return {cell.x * geometry_.unitSize - geometry_.offset.x,
          cell.y * geometry_.unitSize - geometry_.offset.y};
}

void GhostBall::Update() {
  if (!run_) return;
  const double t = gameObject().engine().GameTime() - startedAt_;
  const Vec2 p = PlaceAt(t);
  const Vec3 now = gameObject().Position();
  gameObject().SetPosition({p.x, p.y, now.z});
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    // Read once, since the line below overwrites the sprite's alpha.
    if (alpha_ < 0) alpha_ = sprite->color.a;
    // 0.1 s after going in, fade is 0.25.
    const double fade = std::clamp((t - inAt_) / kFadeSeconds, 0.0, 1.0);
    sprite->color.a = alpha_ * static_cast<float>(1.0 - fade);
  }
}

void GhostBall::ResetComputedState() {
  run_ = nullptr;
  ball_ = 0;
  geometry_ = {};
  startedAt_ = 0;
  inAt_ = 0;
  alpha_ = -1;
}

}  // namespace tw
