// SPDX-License-Identifier: MIT
// Rigid bodies and colliders as the game sees them. The physics backend builds its bodies
// from these fields and keeps them in step; gravity is 0, the tilt is the only pull.
//
// Colliders are sized by their object's world scale (absolute values: a negative scale
// mirrors the picture, not the shape). A collider without a Rigidbody2D is static. An
// inactive object's body is disabled and has no contacts. Moving a transform by code
// moves its body at the next step.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

enum class BodyType { DYNAMIC, KINEMATIC, STATIC };

// How many writes to any collider's shape fields there have been. The physics backend looks
// at a still collider again only when this or a transform has moved: a board of still walls
// then costs a step nothing to check.
std::uint64_t ColliderShapeWrites();
void NoteColliderShapeWrite();

// A collider's shape field: set it by assignment, read it by calling it (or let it convert).
// Every assignment is noted; its parts cannot be written one by one behind the backend's back.
template <class T>
class ShapeField {
 public:
  ShapeField(T value) : value_(value) {}  // NOLINT: implicit, so it reads as a plain field
  ShapeField& operator=(const T& value) {
    value_ = value;
    NoteColliderShapeWrite();
    return *this;
  }
  const T& operator()() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: implicit, as above

 private:
  T value_;
};

// Where the physics backend keeps the body of a Rigidbody2D's or a collider's object: the
// backend's own bookkeeping, opaque here, so that it reaches the body from the component
// without a lookup. A copy starts empty: a clone is a new component with no body yet.
class BodySlot {
 public:
  BodySlot() = default;
  BodySlot(const BodySlot& /*other*/) {}
  BodySlot& operator=(const BodySlot& /*other*/) { return *this; }
  void* Get() const { return body_; }
  void Set(void* body) { body_ = body; }

 private:
  void* body_ = nullptr;
};

class Rigidbody2D : public Behaviour<Rigidbody2D> {
 public:
  BodyType bodyType = BodyType::DYNAMIC;
  float mass = 1;
  float linearDrag = 0;
  bool fixedRotation = true;

  // Switching to STATIC stops the body at once.
  void SetBodyType(BodyType type);
  // A force for the next physics step only (call it every step for a continuous force).
  void AddForce(Vec2 force) { pendingForce = pendingForce + force; }
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);

  // --- backend state ---
  Vec2 pendingForce{};
  Vec2 velocity{};  // written back by the backend after each step
  bool velocityDirty = false;
  bool typeDirty = false;
  BodySlot bodySlot;
  void ResetComputedState() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class Collider2D : public Component {
 public:
  ShapeField<bool> isTrigger = false;
  ShapeField<Vec2> offset = Vec2{};
  // The shape turns about its own centre, not about the object's origin: its centre stays
  // where the unturned offset puts it, however the object turns (a spinning piece whose
  // trigger must stay on its own cell).
  ShapeField<bool> turnAboutCentre = false;

  BodySlot bodySlot;  // backend state, as Rigidbody2D's

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  ShapeField<Vec2> size = Vec2{1, 1};  // in local units, before the world scale
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  ShapeField<float> radius = 0.5f;  // in local units; the larger of |scale x|, |scale y| applies
};

}  // namespace tw
