// SPDX-License-Identifier: MIT
#include "platform/backend/WallBodies.h"

#include <cmath>
#include <cstdint>

#include "platform/SceneObject.h"
#include "platform/WallLayer.h"

namespace tw::physics {

namespace {

// As for any box collider: a wall's friction, and below half of Box2D's linear slop a run
// (the zero-length wall of a lone dark pixel) gets no fixture.
constexpr float kFriction = 0.4f;
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

}  // namespace

void WallBodies::Enabled(WallLayer& layer, bool enabled) {
  auto it = bodies_.find(&layer);
  if (it == bodies_.end()) {
    if (!enabled) return;
    auto body = std::make_unique<Body>();
    body->layer = &layer;
    body->rec.obj = &layer.gameObject();
    body->rec.handle = ObjectHandle(layer.gameObject());
    it = bodies_.emplace(&layer, std::move(body)).first;
  }
  Body& body = *it->second;
  if (enabled) {
    if (!body.rec.body || body.version != layer.Version() ||
        body.transform != layer.gameObject().TransformVersion()) {
      Build(body);
    }
    if (!body.rec.body->IsEnabled()) body.rec.body->SetEnabled(true);
  } else if (body.rec.body && body.rec.body->IsEnabled()) {
    body.rec.body->SetEnabled(false);
  }
}

void WallBodies::Destroyed(WallLayer& layer) {
  auto it = bodies_.find(&layer);
  if (it == bodies_.end()) return;
  if (it->second->rec.body) world_.DestroyBody(it->second->rec.body);
  bodies_.erase(it);
}

void WallBodies::BeforeStep() {
  for (auto& [layer, body] : bodies_) {
    if (!body->rec.body || !body->rec.body->IsEnabled()) continue;
    if (body->version == layer->Version() &&
        body->transform == layer->gameObject().TransformVersion()) {
      continue;
    }
    Build(*body);
  }
}

void WallBodies::Build(Body& body) {
  const WallLayer& layer = *body.layer;
  const SceneObject& obj = layer.gameObject();
  const bool enabled = !body.rec.body || body.rec.body->IsEnabled();
  if (body.rec.body) world_.DestroyBody(body.rec.body);
  b2BodyDef def;
  def.type = b2_staticBody;
  const Vec3 origin = obj.Position();
  def.position.Set(origin.x, origin.y);
  def.enabled = enabled;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body.rec);
  b2Body* b = world_.CreateBody(&def);
  body.rec.body = b;
  // The layer's own turn is not taken: boards do not turn. Each run's box where a box collider on a wall object would put it: its centre from the
  // run's world placement, its offset mirrored by a negative scale, its extents positive.
  b2PolygonShape polygon;
  b2FixtureDef fixture;
  fixture.shape = &polygon;
  fixture.density = 1;
  fixture.friction = kFriction;
  fixture.restitution = 0;
  for (std::size_t i = 0; i < layer.RunCount(); ++i) {
    const Vec3 pos = layer.RunPosition(i);
    const Vec3 scale = layer.RunScale(i);
    const float halfX = std::fabs(layer.boxSize.x * scale.x) * 0.5f;
    const float halfY = std::fabs(layer.boxSize.y * scale.y) * 0.5f;
    const float cx = pos.x - origin.x + layer.boxOffset.x * scale.x;
    const float cy = pos.y - origin.y + layer.boxOffset.y * scale.y;
    if (!(halfX >= kMinHalfExtent && halfY >= kMinHalfExtent) || !std::isfinite(halfX) ||
        !std::isfinite(halfY) || !std::isfinite(cx) || !std::isfinite(cy)) {
      continue;
    }
    polygon.SetAsBox(halfX, halfY, b2Vec2(cx, cy), 0);
    b->CreateFixture(&fixture);
  }
  body.version = layer.Version();
  body.transform = obj.TransformVersion();
}

int WallBodies::FixtureCount(const SceneObject& obj) const {
  for (const auto& [layer, body] : bodies_) {
    if (body->rec.obj != &obj) continue;
    int n = 0;
    if (body->rec.body) {
      for (const b2Fixture* f = body->rec.body->GetFixtureList(); f; f = f->GetNext()) ++n;
    }
    return n;
  }
  return -1;
}

void WallBodies::Clear() {
  for (auto& [layer, body] : bodies_) {
    if (body->rec.body) world_.DestroyBody(body->rec.body);
  }
  bodies_.clear();
}

}  // namespace tw::physics
