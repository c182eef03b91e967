// SPDX-License-Identifier: MIT
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/TransformWatch.h"

namespace tw {

namespace {

// Keeps the object tree and derives world transforms from local ones. Only local values are
// stored; each world query walks up the parents, so its cost grows with depth. Every transform
// write ends in MarkTransformChanged, which stamps the object from one engine-wide counter.
// SetParent ties the parts together: it moves ownership, watch counts, scene membership and, on
// request, the world placement.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The 2D affine part of a world transform, plus depth.
struct Affine {
  // The rows are (a b tx) and (c d ty); depth has only its own offset and scale.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;

  // Scales first, then rotates, then moves: with 90 degrees and scale (2, 1), the point (1, 0)
  // lands on (0, 2) from the position.
  static Affine Local(Vec3 pos, float rotZ, Vec3 scale) {
    float cs = std::cos(rotZ * kDegToRad);
    float sn = std::sin(rotZ * kDegToRad);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, pos.x, pos.y, pos.z, scale.z};
  }
  // The right side applies first, so a parent's matrix stands on the left of its child's.
  Affine operator*(const Affine& o) const {
    return {
        a * o.a + b * o.c,        a * o.b + b * o.d,        c * o.a + d * o.c, c * o.b + d * o.d,
        a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty, tz + sz * o.tz,    sz * o.sz};
  }
  Vec3 Apply(Vec3 p) const {
    return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, tz + sz * p.z};
  }
  Vec3 ApplyInverse(Vec3 p) const {
    float det = a * d - b * c;
    float x = p.x - tx;
    float y = p.y - ty;
    // A scale of zero has no inverse; only the offset is taken off, which avoids a division by
    // zero.
    if (std::fabs(det) < 1e-12f) return {x, y, p.z - tz};
    return {(d * x - b * y) / det, (-c * x + a * y) / det,
            std::fabs(sz) < 1e-12f ? 0.0f : (p.z - tz) / sz};
  }
};

Affine WorldMatrix(const SceneObject& obj) {
  Affine local = Affine::Local(obj.LocalPosition(), obj.LocalEulerAngles().z, obj.LocalScale());
  return obj.Parent() ? WorldMatrix(*obj.Parent()) * local : local;
}

float SafeDivide(float num, float den, float fallback) {
  return std::fabs(den) < 1e-12f ? fallback : num / den;
}

}  // namespace

SceneObject::SceneObject(Engine& engine, std::string objName, bool inScene)
    : name(std::move(objName)), engine_(&engine), inScene_(inScene) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& child : children_) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // World values are read before any link changes, while the old ancestors still define them.
  Vec3 worldPos = Position();
  float worldRot = WorldRotationZ();
  Vec3 worldScale = LossyScale();

  // The watches below this object move to its new ancestors.
  for (SceneObject* o = parent_; o && watches_ > 0; o = o->parent_) o->watches_ -= watches_;
  // watches_ covers the whole subtree, so an object with 2 takes 2 from each old ancestor and adds
  // 2 to each new one; a shared ancestor ends unchanged.
  for (SceneObject* o = parent; o && watches_ > 0; o = o->parent_) o->watches_ += watches_;

  // Holds the object while it is in no list; without it, the erase below could free `this`.
  std::shared_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    self = *it;
    siblings.erase(it);
  } else {
    self = engine_->DetachRoot(*this);
  }

  parent_ = parent;
  if (parent) {
    parent->children_.push_back(self);
    // Moving between a template tree and the scene changes membership for the whole subtree.
    if (parent->inScene_ != inScene_) SetInSceneRecursive(parent->inScene_);
  } else {
    engine_->AdoptRoot(self);
  }

  if (keepWorld) {
    if (parent) {
      Vec3 parentScale = parent->LossyScale();
      localPosition_ = parent->InverseTransformPoint(worldPos);
      localEuler_.z = worldRot - parent->WorldRotationZ();
      // World scale 6 under a parent of 2 becomes local 3. Where the parent's scale is zero, the
      // local scale stays as it was.
      localScale_ = {SafeDivide(worldScale.x, parentScale.x, localScale_.x),
                     SafeDivide(worldScale.y, parentScale.y, localScale_.y),
                     SafeDivide(worldScale.z, parentScale.z, localScale_.z)};
    } else {
      localPosition_ = worldPos;
      localEuler_.z = worldRot;
      localScale_ = worldScale;
    }
  }
  // Marked even without keepWorld, since the same local values give another world place under a
  // new parent.
  MarkTransformChanged();
  // The object's own flag has not changed, but its new ancestors may be inactive.
  engine_->OnActivityChanged(*this);
}

void SceneObject::SetInSceneRecursive(bool inScene) {
  inScene_ = inScene;
  for (auto& child : children_) child->SetInSceneRecursive(inScene);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  // A template is never active, even with every flag on its path set.
  return inScene_;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  engine_->OnActivityChanged(*this);
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkTransformChanged();
}

void SceneObject::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  MarkTransformChanged();
}

void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformChanged();
}

Vec3 SceneObject::Position() const {
  // The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? WorldMatrix(*parent_).Apply(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? WorldMatrix(*parent_).ApplyInverse(world) : world;
  MarkTransformChanged();
}

float SceneObject::WorldRotationZ() const {
  float rot = 0;
  // A plain sum, not wrapped: 350 under 20 gives 370.
  for (const SceneObject* o = this; o; o = o->parent_) rot += o->localEuler_.z;
  return rot;
}

Vec3 SceneObject::LossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  }
  return s;
}

Vec3 SceneObject::Up() const {
  float rot = WorldRotationZ() * kDegToRad;
  // At 90 degrees this is (-1, 0, 0); scale plays no part, so the length stays 1.
  return {-std::sin(rot), std::cos(rot), 0};
}

Vec3 SceneObject::TransformPoint(Vec3 local) const { return WorldMatrix(*this).Apply(local); }

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  return WorldMatrix(*this).ApplyInverse(world);
}

std::uint64_t SceneObject::TransformVersion() const {
  std::uint64_t v = 0;
  // The newest stamp on the path counts: a parent at 12 over a child at 7 gives 12. A write
  // therefore need not visit the descendants.
  for (const SceneObject* o = this; o; o = o->parent_) v = std::max(v, o->transformVersion_);
  return v;
}

void SceneObject::MarkTransformChanged() {
  // A fresh stamp is higher than all earlier ones, so reparenting cannot make an object's version
  // go backwards.
  transformVersion_ = ++engine_->transformCounter_;
  if (watches_ > 0 && engine_->transformWatch_) engine_->transformWatch_->Note(*this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> comp) {
  comp->owner_ = this;
  Component& ref = *comp;
  components_.push_back(std::move(comp));
  // Called last, so the component already has its owner and can be found among its siblings. The
  // reference stays good because the vector moves only the pointers when it grows.
  engine_->ComponentAttached(ref);
}

}  // namespace tw
