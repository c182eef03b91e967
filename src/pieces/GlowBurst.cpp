// SPDX-License-Identifier: MIT
#include "pieces/GlowBurst.h"

#include "tween/Tweener.h"

namespace tw {

namespace {
constexpr Vec3 kBurstScale{4, 4, 4};
constexpr float kBurstSeconds = 0.6f;
// A little after both tweens have ended, so the clone never vanishes mid-fade.
constexpr float kBurstLifetime = 1.0f;
}  // namespace

ObjectHandle FindGlow(const SceneObject& piece) { return ObjectHandle(piece.FindChild("Glow")); }

void PlayGlowBurst(const ObjectHandle& glow, const SceneObject& piece) {
  SceneObject* source = glow.Get();
  if (!source) return;
  SceneObject& clone = Instantiate(*source, source->Position(), Vec3{});
  clone.SetParent(piece.Parent(), true);
  if (Tweener* tweener = Tweener::Find(clone.engine())) {
    tweener->ScaleTo(clone, kBurstScale, kBurstSeconds, 0);
    tweener->FadeTo(clone, 0, kBurstSeconds, 0);
  }
  Destroy(clone, kBurstLifetime);
}

}  // namespace tw
