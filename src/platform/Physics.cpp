// SPDX-License-Identifier: MIT
#include "platform/Physics.h"

#include <atomic>

#include "platform/Engine.h"

namespace tw {

namespace {
// Tells the engine's physics system when a body or collider changes, is switched on or off, or
// goes away. The component's own fields are written before the call, so the system is handed the
// new state; without a physics system the fields change all the same. Collider shape writes do not
// come this way: they raise a counter shared by the process.
PhysicsSystem* Backend(const Component& c) { return c.gameObject().engine().systems().physics; }
// One for the process, as colliders do not know their engine; atomic, so that a collider set
// up off the main thread cannot tear it.
std::atomic<std::uint64_t> g_shapeWrites{0};
}  // namespace

std::uint64_t ColliderShapeWrites() { return g_shapeWrites.load(std::memory_order_relaxed); }
// Relaxed order loses no increment but orders no other memory: the count says that something was
// written, not what.
void NoteColliderShapeWrite() { g_shapeWrites.fetch_add(1, std::memory_order_relaxed); }

void Rigidbody2D::SetBodyType(BodyType type) {
  if (type == bodyType) return;
  bodyType = type;
  typeDirty = true;
  if (type == BodyType::STATIC) velocity = {};
  if (PhysicsSystem* p = Backend(*this)) p->BodyChanged(*this);
}

Vec2 Rigidbody2D::Velocity() const { return velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity = v;
  velocityDirty = true;
  if (PhysicsSystem* p = Backend(*this)) p->BodyChanged(*this);
}

// Keeps the configured fields, such as bodyType and mass, and does not notify the backend.
void Rigidbody2D::ResetComputedState() {
  pendingForce = {};
  velocity = {};
  velocityDirty = false;
  typeDirty = false;
}

void Rigidbody2D::OnEnable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, true);
}
void Rigidbody2D::OnDisable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, false);
}
void Rigidbody2D::OnDestroy() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentDestroyed(*this);
}
void Collider2D::OnEnable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, true);
}
void Collider2D::OnDisable() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentEnabled(*this, false);
}
void Collider2D::OnDestroy() {
  if (PhysicsSystem* p = Backend(*this)) p->ComponentDestroyed(*this);
}

}  // namespace tw
