// SPDX-License-Identifier: MIT
#include "platform/WallLayer.h"

#include <atomic>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Systems.h"

namespace tw {

namespace {

// Keeps wall runs in the layer object's space and works out their world placement on each request,
// so moving the object needs no edit of the list. Enabling, disabling and destroying the layer are
// passed on to the physics system, and do nothing when the engine has none.
PhysicsSystem* Backend(const Component& c) { return c.gameObject().engine().systems().physics; }

}  // namespace

std::uint64_t WallLayer::NextVersion() {
  // One atomic counter serves every layer, so no two calls get the same number, even from
  // different threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void WallLayer::AddRun(Vec3 position, Vec3 scale) {
  runs_.push_back({position, scale});
  Touch();
}

void WallLayer::Clear() {
  runs_.clear();
  Touch();
}

Vec3 WallLayer::RunPosition(std::size_t i) const {
  return gameObject().TransformPoint(runs_[i].position);
}

Vec3 WallLayer::RunScale(std::size_t i) const {
  const Vec3 layer = gameObject().LossyScale();
  const Vec3 run = runs_[i].scale;
  return {layer.x * run.x, layer.y * run.y, layer.z * run.z};
}

void WallLayer::RunBox(std::size_t i, Vec2& lo, Vec2& hi) const {
  const Vec3 pos = RunPosition(i);
  const Vec3 scale = RunScale(i);
  const Vec2 centre{pos.x + boxOffset.x * scale.x, pos.y + boxOffset.y * scale.y};
  // Extents drop the sign of a mirrored run, which keeps lo below hi: size 1 at scale -3 gives a
  // half of 1.5.
  const Vec2 half{std::fabs(boxSize.x * scale.x) * 0.5f, std::fabs(boxSize.y * scale.y) * 0.5f};
  lo = centre - half;
  hi = centre + half;
}

void WallLayer::OnEnable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, true);
}

void WallLayer::OnDisable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, false);
}

void WallLayer::OnDestroy() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentDestroyed(*this);
}

}  // namespace tw
