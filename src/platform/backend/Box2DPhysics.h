// SPDX-License-Identifier: MIT
// The physics backend on Box2D: one body per scene object that has a Rigidbody2D or a
// collider, kept in step with the hierarchy by the engine's notifications and by Step.
//
// Lifetime: construct it after the Engine and destroy it before; it registers itself in
// engine.systems().physics on construction (adopting every physics component already
// active) and unregisters in its destructor.
//
// What it reads, and when:
// - Rigidbody2D fields (bodyType, mass, linearDrag, fixedRotation) and collider fields
//   (size, radius, offset, isTrigger) are read when the component becomes active and again
//   at every step, so fields set right after AddComponent, or tuned later, take effect at the
//   next step. A collider without a Rigidbody2D that stood still is read again only after
//   some collider's shape field was written, or its own transform or an ancestor's (its
//   object is watched, see TransformWatch): a board of still walls costs a step next
//   to nothing beyond Box2D's own work.
// - A transform written by code (teleport, tween, a new scale) is pushed to the body at the
//   next step; the body keeps its velocity.
// - Colliders attach to the body of their own object; a collider on a child of a
//   Rigidbody2D's object gets a static body of its own.
// - A collider whose scaled size is (near) zero gets no fixture: maps produce zero-length
//   walls, and Box2D cannot take a degenerate shape.
// - A WallLayer (a board's walls) is one static body with a box per run (WallBodies.h).
// - Box2D's world is the game's scaled by the finest board's cells (WorldScale.h): every
//   length, velocity and force is converted on its way in and out, contacts included, and on
//   the finest boards each step is two Box2D steps of half the time, the step's forces acting
//   through both. The game sees world units and whole steps only.
#pragma once

#include <memory>

#include "platform/Physics.h"
#include "platform/Systems.h"

namespace tw {

class Engine;
class SceneObject;

class Box2DPhysics : public PhysicsSystem {
 public:
  explicit Box2DPhysics(Engine& engine);
  ~Box2DPhysics() override;
  Box2DPhysics(const Box2DPhysics&) = delete;
  Box2DPhysics& operator=(const Box2DPhysics&) = delete;

  // See PhysicsSystem. Trigger entries are delivered at the end of Step, after the world
  // has been stepped and written back, so their handlers may change anything.
  void Step(float dt) override;
  void ComponentEnabled(Component& comp, bool enabled) override;
  void ComponentDestroyed(Component& comp) override;
  void BodyChanged(Rigidbody2D& body) override;
  // Bodies lost inside a teardown are freed at its end; when they are every body the world
  // holds, the world is made anew rather than emptied body by body.
  void TeardownBegins() override;
  void TeardownEnds() override;

  // For tests and tools: how many bodies the world holds, and how many fixtures the body of
  // `obj` has (0 when it has no body).
  int BodyCount() const;
  int FixtureCount(const SceneObject& obj) const;
  // Box2D units per world unit the world stands at since the last step: 1 but on boards of
  // cells too small for Box2D's fixed tolerances (WorldScale.h).
  float LengthScale() const;
  // How many Box2D steps make one step of the game: 1 but on the finest boards.
  int Substeps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
