// Rigid bodies and colliders as the game sees them. The physics backend builds its bodies
// from these fields and keeps them in step; gravity is 0, the tilt is the only pull.
//
// Colliders are sized by their object's world scale (absolute values: a negative scale
// mirrors the picture, not the shape). A collider without a Rigidbody2D is static. An
// inactive object's body is disabled and has no contacts. Moving a transform by code
// moves its body at the next step.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

enum class BodyType { DYNAMIC, KINEMATIC, STATIC };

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
  void ResetComputedState() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{};
  // The shape turns about its own centre, not about the object's origin: its centre stays
  // where the unturned offset puts it, however the object turns (a spinning piece whose
  // trigger must stay on its own cell).
  bool turnAboutCentre = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};  // in local units, before the world scale
};

class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;  // in local units; the larger of |scale x|, |scale y| applies
};

}  // namespace tw
