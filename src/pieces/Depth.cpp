// SPDX-License-Identifier: MIT
#include "pieces/Depth.h"

#include <cmath>
#include <string>

#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace tw {

namespace {

constexpr float kTiny = 1e-6f;

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Spread over the sphere so that two or three always show.
constexpr std::array<Vec3, BallRoll::kSpots> kStart = {{
    {0.0f, 0.0f, 1.0f},
    {0.9f, 0.3f, 0.3f},
    {-0.5f, 0.8f, -0.3f},
    {-0.6f, -0.6f, 0.5f},
    {0.3f, -0.7f, -0.65f},
    {0.2f, 0.4f, -0.9f},
}};

void SetAlpha(const ObjectHandle& handle, float alpha) {
  SceneObject* obj = handle.Get();
  auto* sprite = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  if (sprite) sprite->color.a = alpha;
}

}  // namespace

void BallRoll::Start() {
  SceneObject& self = gameObject();
  for (int i = 0; i < kSpots; ++i) {
    if (SceneObject* spot = self.FindChild("Spot" + std::to_string(i))) {
      spotObjects_[static_cast<std::size_t>(i)] = ObjectHandle(*spot);
    }
  }
  if (SceneObject* shine = self.FindChild("Shine")) shine_ = ObjectHandle(*shine);
  if (SceneObject* shadow = self.FindChild("Shadow")) shadow_ = ObjectHandle(*shadow);
  for (int i = 0; i < kSpots; ++i) {
    Vec3 v = kStart[static_cast<std::size_t>(i)];
    spots_[static_cast<std::size_t>(i)] = v * (1.0f / v.Magnitude());
  }
  lastPosition_ = self.Position();
  placed_ = false;
  Place();
}

void BallRoll::Update() {
  SceneObject& self = gameObject();
  Vec3 now = self.Position();
  Vec3 moved = now - lastPosition_;
  lastPosition_ = now;
  float scale = std::fabs(self.LossyScale().x);
  float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
  // A jump (a teleport) is not rolling, and a ball shrinking into the exit has no size.
  if (scale > kTiny && distance > kTiny && distance < radius * scale * 4) {
    float angle = distance / (radius * scale);
    // Rolling along d turns the sphere about z x d: its top moves the way it rolls.
    Vec3 axis{-moved.y / distance, moved.x / distance, 0};
    float c = std::cos(angle);
    float s = std::sin(angle);
    for (Vec3& v : spots_) {
      Vec3 turned = v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
      v = turned * (1.0f / turned.Magnitude());  // no drift over a long game
    }
    placed_ = false;
  }
  Place();
}

void BallRoll::Place() {
  const auto* body = GetComponent<SpriteRenderer>();
  float alpha = body ? body->materialColor.a * body->color.a : 1.0f;
  if (placed_ && alpha == lastAlpha_) return;
  for (int i = 0; i < kSpots; ++i) {
    SceneObject* spot = spotObjects_[static_cast<std::size_t>(i)].Get();
    if (!spot) continue;
    Vec3 v = spots_[static_cast<std::size_t>(i)];
    // Inside the rim: the marks are painted on the lit part of the ball.
    float r = radius * 0.82f;
    spot->SetLocalPosition({centre.x + v.x * r, centre.y + v.y * r, 0});
    float facing = v.z > 0 ? v.z : 0;
    float size = 0.35f + 0.65f * facing;
    spot->SetLocalScale({size, size, 1});
    SetAlpha(spotObjects_[static_cast<std::size_t>(i)],
             alpha * (facing < 0.3f ? facing / 0.3f : 1.0f) * 0.75f);
  }
  SetAlpha(shine_, alpha);
  SetAlpha(shadow_, alpha);
  lastAlpha_ = alpha;
  placed_ = true;
}

void BallRoll::ResetComputedState() {
  spots_ = {};
  spotObjects_ = {};
  shine_ = ObjectHandle();
  shadow_ = ObjectHandle();
  lastPosition_ = {};
  lastAlpha_ = -1;
  placed_ = false;
}

}  // namespace tw
