// SPDX-License-Identifier: MIT
#include "platform/backend/ContactListener.h"

#include "platform/Engine.h"
#include "platform/backend/Box2DBodies.h"

namespace tw::physics {

namespace {

const BodyRecord& RecordOf(b2Fixture* f) {
  return *reinterpret_cast<const BodyRecord*>(f->GetBody()->GetUserData().pointer);
}

}  // namespace

ContactListener::ContactListener() {
  // Kept between steps so a steady frame allocates nothing.
  entries_.reserve(16);
  touches_.reserve(16);
  delivering_.reserve(16);
  deliveringTouches_.reserve(16);
}

void ContactListener::BeginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  if (!a->IsSensor() && !b->IsSensor()) {
    RecordTouch(*contact, *a, *b);
    return;
  }
  if (a->IsSensor() == b->IsSensor()) return;  // two triggers
  b2Fixture* trigger = a->IsSensor() ? a : b;
  b2Fixture* other = a->IsSensor() ? b : a;
  entries_.push_back({RecordOf(trigger).handle, RecordOf(other).handle});
}

// Called before the solver acts on the new contact, so the bodies still move as they did
// when they met: the closing speed along the normal is the speed of the impact.
void ContactListener::RecordTouch(b2Contact& contact, b2Fixture& a, b2Fixture& b) {
  b2WorldManifold manifold;
  contact.GetWorldManifold(&manifold);
  b2Vec2 point = a.GetBody()->GetWorldCenter();
  if (contact.GetManifold()->pointCount > 0) {
    point = manifold.points[0];
    if (contact.GetManifold()->pointCount > 1) {
      point = 0.5f * (manifold.points[0] + manifold.points[1]);
    }
  }
  b2Vec2 va = a.GetBody()->GetLinearVelocityFromWorldPoint(point);
  b2Vec2 vb = b.GetBody()->GetLinearVelocityFromWorldPoint(point);
  float closing = scale_.FromBox2D(b2Dot(va - vb, manifold.normal));
  touches_.push_back({RecordOf(&a).handle,
                      RecordOf(&b).handle,
                      closing > 0 ? closing : 0.0f,
                      scale_.FromBox2D(point),
                      {manifold.normal.x, manifold.normal.y}});
}

void ContactListener::DeliverEntries(Engine& engine) {
  // Handlers may deactivate, destroy or (outside a frame) unload whole scenes, so the
  // entries are taken out first and each pair is looked up again through its handles.
  delivering_.clear();
  delivering_.swap(entries_);
  for (const Entry& e : delivering_) {
    SceneObject* trigger = e.trigger.Get();
    SceneObject* other = e.other.Get();
    if (!trigger || !other) continue;
    // An earlier handler of this step may have deactivated one of them: no contacts then.
    if (!trigger->ActiveInHierarchy() || !other->ActiveInHierarchy()) continue;
    engine.DeliverTriggerEnter(*trigger, *other);
  }
  delivering_.clear();
}

void ContactListener::DeliverTouches(Engine& engine) {
  // Looked up again the same way: a trigger handler may have moved, hidden or destroyed
  // either object.
  deliveringTouches_.clear();
  deliveringTouches_.swap(touches_);
  for (const Touch& t : deliveringTouches_) {
    SceneObject* a = t.a.Get();
    SceneObject* b = t.b.Get();
    if (!a || !b || !a->ActiveInHierarchy() || !b->ActiveInHierarchy()) continue;
    Collision2D collision;
    collision.relativeSpeed = t.speed;
    collision.point = t.point;
    collision.normal = t.normal;
    engine.DeliverCollisionEnter(*a, *b, collision);
  }
  deliveringTouches_.clear();
}

}  // namespace tw::physics
