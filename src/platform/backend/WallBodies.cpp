// SPDX-License-Identifier: MIT
#include "platform/backend/WallBodies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/WallLayer.h"

namespace tw::physics {

namespace {

// As for any box collider: a wall's friction, and below half of Box2D's linear slop a run
// (the zero-length wall of a lone dark pixel) gets no fixture.
constexpr float kFriction = 0.4f;
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

// Boxes of exactly the same left and right edges that overlap or meet, one on top of the
// other, become one: the same area to collide with. Rows of the same run one above the other
// are the board that has the most runs (tens of thousands of rows of short runs make a few
// hundred columns), and a box costs Box2D a proxy whose first step pairs it with every box its
// fattened bounds reach. A board of one-cell walls has no such boxes: its bodies are the runs.
void MergeColumns(std::vector<WallBodies::Box>& boxes) {
  if (boxes.size() < 2) return;
  std::sort(boxes.begin(), boxes.end(), [](const WallBodies::Box& p, const WallBodies::Box& q) {
    if (p.Left() != q.Left()) return p.Left() < q.Left();
    if (p.Right() != q.Right()) return p.Right() < q.Right();
    if (p.Bottom() != q.Bottom()) return p.Bottom() < q.Bottom();
    return p.index < q.index;
  });
  // Edges computed from different cells differ in their last bits.
  constexpr float kMeet = 1e-5f;
  std::size_t out = 0;
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    WallBodies::Box& last = boxes[out];
    const WallBodies::Box& next = boxes[i];
    if (next.Left() == last.Left() && next.Right() == last.Right() &&
        next.Bottom() <= last.Top() + kMeet) {
      const float bottom = last.Bottom();
      const float top = std::max(last.Top(), next.Top());
      last.centreY = 0.5f * (bottom + top);
      last.halfY = 0.5f * (top - bottom);
      last.index = std::min(last.index, next.index);
    } else {
      boxes[++out] = next;
    }
  }
  boxes.resize(out + 1);
  // Back in the order of the runs: the order Box2D meets its contacts in stays the one of
  // the runs, whatever was merged.
  std::sort(boxes.begin(), boxes.end(),
            [](const WallBodies::Box& p, const WallBodies::Box& q) { return p.index < q.index; });
}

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
    DecideScale();
    if (!Current(body)) Build(body);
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
  DecideScale();
}

void WallBodies::BeforeStep() {
  DecideScale();
  for (auto& [layer, body] : bodies_) {
    // A disabled one is built again, if need be, when it is enabled.
    if (!body->rec.body || !body->rec.body->IsEnabled()) continue;
    if (!Current(*body)) Build(*body);
  }
}

bool WallBodies::Current(const Body& body) const {
  return body.rec.body && body.version == body.layer->Version() &&
         body.transform == body.layer->gameObject().TransformVersion() &&
         body.scale == scale_.scale;
}

void WallBodies::DecideScale() {
  float finest = 0;
  for (const auto& [layer, body] : bodies_) {
    const float cell = layer->cellSize;
    if (cell > 0 && (finest == 0 || cell < finest)) finest = cell;
  }
  scale_ = WorldScaleForCell(finest);
}

void WallBodies::Build(Body& body) {
  const WallLayer& layer = *body.layer;
  const SceneObject& obj = layer.gameObject();
  const bool enabled = !body.rec.body || body.rec.body->IsEnabled();
  if (body.rec.body) world_.DestroyBody(body.rec.body);
  b2BodyDef def;
  def.type = b2_staticBody;
  const Vec3 origin = obj.Position();
  def.position = scale_.ToBox2D(origin);
  def.enabled = enabled;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body.rec);
  b2Body* b = world_.CreateBody(&def);
  body.rec.body = b;
  // The layer's own turn is not taken: boards do not turn.
  boxes_.clear();
  for (std::size_t i = 0; i < layer.RunCount(); ++i) {
    const Vec3 pos = layer.RunPosition(i);
    const Vec3 scale = layer.RunScale(i);
    Box box;
    box.halfX = std::fabs(layer.boxSize.x * scale.x) * 0.5f;
    box.halfY = std::fabs(layer.boxSize.y * scale.y) * 0.5f;
    box.centreX = pos.x - origin.x + layer.boxOffset.x * scale.x;
    box.centreY = pos.y - origin.y + layer.boxOffset.y * scale.y;
    box.index = i;
    // Measured as Box2D will have it.
    if (!(scale_.ToBox2D(box.halfX) >= kMinHalfExtent &&
          scale_.ToBox2D(box.halfY) >= kMinHalfExtent) ||
        !std::isfinite(box.halfX) || !std::isfinite(box.halfY) || !std::isfinite(box.centreX) ||
        !std::isfinite(box.centreY)) {
      continue;
    }
    boxes_.push_back(box);
  }
  MergeColumns(boxes_);
  b2PolygonShape polygon;
  b2FixtureDef fixture;
  fixture.shape = &polygon;
  fixture.density = 1;
  fixture.friction = kFriction;
  fixture.restitution = 0;
  // Merged in world units, where the edges of neighbouring runs were computed.
  for (const Box& box : boxes_) {
    polygon.SetAsBox(scale_.ToBox2D(box.halfX), scale_.ToBox2D(box.halfY),
                     scale_.ToBox2D(Vec2{box.centreX, box.centreY}), 0);
    b->CreateFixture(&fixture);
  }
  boxes_.clear();
  boxes_.shrink_to_fit();
  body.version = layer.Version();
  body.transform = obj.TransformVersion();
  body.scale = scale_.scale;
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
