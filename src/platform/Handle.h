// SPDX-License-Identifier: MIT
// Weak references to scene objects and components. A handle reads as empty once its
// object has been destroyed (at the end of the frame of the Destroy call), so anything
// that may outlive an object - a tween, a task, a remembered key - holds one of these
// instead of a raw pointer.
#pragma once

#include <memory>

namespace tw {

class SceneObject;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(const std::shared_ptr<SceneObject>& obj) : obj_(obj) {}  // NOLINT: implicit
  ObjectHandle(SceneObject* obj);                                       // NOLINT: implicit
  ObjectHandle(SceneObject& obj) : ObjectHandle(&obj) {}                // NOLINT: implicit

  // The object, or nullptr once it has been destroyed (or for an empty handle).
  SceneObject* Get() const { return obj_.lock().get(); }
  SceneObject* operator->() const { return Get(); }
  SceneObject& operator*() const { return *Get(); }
  explicit operator bool() const { return !obj_.expired(); }
  bool operator==(const ObjectHandle& other) const {
    return !obj_.owner_before(other.obj_) && !other.obj_.owner_before(obj_);
  }

 private:
  std::weak_ptr<SceneObject> obj_;
};

// A component on a scene object; empty once that object is destroyed. Components are
// never removed from a living object, so the object's lifetime is the component's.
template <class T>
class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(T* comp);                             // NOLINT: implicit
  ComponentHandle(T& comp) : ComponentHandle(&comp) {}  // NOLINT: implicit

  T* Get() const { return obj_ ? comp_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectHandle Object() const { return obj_; }

 private:
  ObjectHandle obj_;
  T* comp_ = nullptr;
};

}  // namespace tw
