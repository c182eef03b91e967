// SPDX-License-Identifier: MIT
// What the Box2D backend knows of one scene object's body: its components, the Box2D body
// and fixtures built from them, and what the last sync read, so that a step touches only
// what changed.
//
// Private to src/platform/backend.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace tw::physics {

inline b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::DYNAMIC:
      return b2_dynamicBody;
    case BodyType::KINEMATIC:
      return b2_kinematicBody;
    case BodyType::STATIC:
      return b2_staticBody;
  }
  return b2_staticBody;
}

// The shape a collider asks for, in body space. Two keys compare equal when the fixture
// built from one already is the other, so a step only touches colliders that changed.
struct ShapeKey {
  bool present = false;
  bool sensor = false;
  float halfX = 0;  // box half extents; a circle keeps its radius in halfX
  float halfY = 0;
  float centerX = 0;
  float centerY = 0;
  bool operator==(const ShapeKey&) const = default;
};

// A collider's own fields as the last full sync read them. Comparing these is far cheaper
// than working out the shape again, and a board is mostly walls that never change.
struct ColliderFields {
  bool isTrigger = false;
  bool turnAboutCentre = false;
  Vec2 offset{};
  Vec2 size{};
  float radius = 0;
  bool operator==(const ColliderFields&) const = default;
};

inline ColliderFields ReadFields(const Collider2D& collider, const BoxCollider2D* box,
                                 const CircleCollider2D* circle) {
  ColliderFields f;
  f.isTrigger = collider.isTrigger;
  f.turnAboutCentre = collider.turnAboutCentre;
  f.offset = collider.offset;
  if (box) f.size = box->size;
  if (circle) f.radius = circle->radius;
  return f;
}

inline constexpr std::size_t kNotStill = static_cast<std::size_t>(-1);

struct ColliderSlot {
  Collider2D* collider = nullptr;
  BoxCollider2D* box = nullptr;  // exactly one of box and circle is set
  CircleCollider2D* circle = nullptr;
  bool active = false;
  b2Fixture* fixture = nullptr;
  ShapeKey built;
  ColliderFields seen;

  ColliderFields Current() const { return ReadFields(*collider, box, circle); }
};

// Everything known about one scene object's body. Component pointers are valid until their
// ComponentDestroyed; the record goes with the last of them. Each component the record holds
// points back at it (its BodySlot), so that finding the record is no lookup. `handle` both
// guards against an object freed without notice and keeps its address from being reused
// while we hold it.
struct BodyRecord {
  SceneObject* obj = nullptr;
  std::size_t index = 0;  // in the backend's list of records, so forgetting one costs no search
  ObjectHandle handle;
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  bool rigidbodyActive = false;
  std::vector<ColliderSlot> colliders;
  std::uint64_t version = 0;  // transform version last pushed to or written from the body
  Vec3 scale{1, 1, 1};        // lossy scale at that version
  float turn = 0;             // world rotation at that version, radians
  float appliedMass = 0;      // as given to Box2D; 0 until first applied
  b2Vec2 stepStartPosition{0, 0};
  float stepStartAngle = 0;
  // Set by a full sync of a record with no active Rigidbody2D: while its transform version
  // and its colliders' fields stay as they were, another sync would change nothing.
  bool settled = false;
  // Where a settled record of one collider waits among the still colliders, or kNotStill.
  std::size_t still = kNotStill;

  bool AnyActive() const {
    if (rigidbody && rigidbodyActive) return true;
    for (const ColliderSlot& s : colliders) {
      if (s.active) return true;
    }
    return false;
  }
  bool HasActiveRigidbody() const { return rigidbody && rigidbodyActive; }
  // True when a full sync would find nothing to do. Only a record without an active
  // Rigidbody2D can tell cheaply: a body's fields have no change mark of their own.
  bool Unchanged() const {
    if (!settled || HasActiveRigidbody() || obj->TransformVersion() != version) return false;
    for (const ColliderSlot& s : colliders) {
      if (!(s.Current() == s.seen)) return false;
    }
    return true;
  }
  b2BodyType WantedType() const {
    return rigidbody && rigidbodyActive ? ToBox2D(rigidbody->bodyType) : b2_staticBody;
  }
};

// The slot of a component that can hold a body (a Rigidbody2D or a collider), or nullptr.
inline BodySlot* SlotOf(Component& comp) {
  if (auto* rb = ComponentAs<Rigidbody2D>(&comp)) return &rb->bodySlot;
  if (auto* collider = ComponentAs<Collider2D>(&comp)) return &collider->bodySlot;
  return nullptr;
}

// The record of `obj`'s body, found through its components: an object holds a few.
inline BodyRecord* RecordOn(const SceneObject& obj) {
  for (const auto& comp : obj.Components()) {
    BodySlot* slot = SlotOf(*comp);
    if (slot && slot->Get()) return static_cast<BodyRecord*>(slot->Get());
  }
  return nullptr;
}

}  // namespace tw::physics
