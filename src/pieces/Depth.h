// SPDX-License-Identifier: MIT
// Depth on the ball, drawn by separate pictures so that nothing allocates in a frame of play.
// (A wall's shadow is its sprite's own: SpriteRenderer::shadow.)
//
// BallRoll: on the ball. Its "Spot0".."Spot5" children are marks on the ball's surface:
// every frame they turn with the distance rolled, as on a sphere seen from above (marks on
// the far side hide, marks near the rim shrink), while the "Shine" child, the light, stays
// put. The "Shadow", "Shine" and spots follow the ball's own fade into the exit.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class BallRoll : public Behaviour<BallRoll> {
 public:
  static constexpr int kSpots = 6;
  float radius = 0.03f;  // the ball's, in its object's own units
  Vec2 centre{};         // the ball's middle, in its object's own units

  // A mark's place on the unit sphere, z towards the viewer (tests).
  Vec3 Spot(int i) const { return spots_[static_cast<std::size_t>(i)]; }

  void Start() override;
  void Update() override;
  void ResetComputedState() override;

 private:
  void Place();

  std::array<Vec3, kSpots> spots_{};
  std::array<ObjectHandle, kSpots> spotObjects_{};
  ObjectHandle shine_;
  ObjectHandle shadow_;
  Vec3 lastPosition_{};
  float lastAlpha_ = -1;
  bool placed_ = false;
};

}  // namespace tw
