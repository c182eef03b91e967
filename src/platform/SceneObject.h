// SPDX-License-Identifier: MIT
// A node of the scene hierarchy: name, active flag, transform, parent, ordered children
// and components.
//
// Ownership: a root object is owned by the engine's scene, a child by its parent, a
// template tree by the scene's template list. Everything else refers to objects through
// ObjectHandle. Destroy (see Engine) detaches and frees an object at the end of the frame.
//
// The transform is 2D with depth: position and scale are 3D, but only the rotation about
// z composes through the hierarchy (x and y angles are kept and read back, never drawn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class Engine;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // Use Engine::CreateObject / CreateTemplate / Instantiate rather than this directly.
  SceneObject(Engine& engine, std::string name, bool inScene);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;

  Engine& engine() const { return *engine_; }
  ObjectHandle Handle() { return ObjectHandle(shared_from_this()); }

  // --- hierarchy ---
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t i) const { return *children_[i]; }
  SceneObject* FindChild(std::string_view childName) const;  // direct children only
  // Moves this object under `parent` (nullptr: the scene root), as the last child. With
  // keepWorld the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  // True for a template tree: not part of the scene, never gets hooks.
  bool IsTemplate() const { return !inScene_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // --- activity ---
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Survives scene loads; only for root objects.
  bool survivesSceneLoad = false;

  // --- transform ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 Position() const;  // world
  void SetPosition(Vec3 world);
  float WorldRotationZ() const;  // degrees
  Vec3 LossyScale() const;       // world scale, signs kept
  Vec3 Up() const;               // world direction of local +y
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Bumped by every transform write, here or on an ancestor's; the physics backend uses it
  // to tell code-moved objects.
  std::uint64_t TransformVersion() const;
  // Something watches this object's transform or one below it (TransformWatch).
  bool IsWatched() const { return watches_ > 0; }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto comp = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *comp;
    AttachComponent(std::move(comp));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class TransformWatch;
  void AttachComponent(std::unique_ptr<Component> comp);
  void MarkTransformChanged();
  void SetInSceneRecursive(bool inScene);

  Engine* engine_;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool inScene_;
  bool destroyPending_ = false;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t transformVersion_ = 0;
  int watches_ = 0;  // on this object and below it (see TransformWatch)
  bool listedAsMoved_ = false;
  std::uint64_t tornIn_ = 0;  // the engine's teardown that reached it, 0 for none yet
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

inline ObjectHandle::ObjectHandle(SceneObject* obj) {
  if (obj) obj_ = obj->shared_from_this();
}

template <class T>
ComponentHandle<T>::ComponentHandle(T* comp) : comp_(comp) {
  if (comp) obj_ = ObjectHandle(&comp->gameObject());
}

// The game's short forms of Engine::Current().Instantiate and .Destroy, for code that needs
// nothing else of the engine.
SceneObject& Instantiate(const SceneObject& original, Vec3 position, Vec3 euler = {});
void Destroy(SceneObject& obj, float delaySeconds = 0);

}  // namespace tw
