// SPDX-License-Identifier: MIT
// The base of every behaviour on a scene object.
//
// Hooks, called by the engine only while the object is active in the hierarchy:
//   OnCreate   - once, when the component exists on an active object or first becomes so
//   Start      - once, in the start phase of the first frame after it became active,
//                before its first FixedUpdate or Update
//   FixedUpdate, Update - every physics step / every frame, once started
//   OnTriggerEnter(other) - after a physics step, when a collider starts overlapping a
//                trigger on this object (or this object's collider enters a trigger)
//   OnCollisionEnter(collision) - after a physics step, when a solid collider of this
//                object starts touching another solid collider, with the speed they met at
//   OnEnable / OnDisable - whenever activity in the hierarchy changes (after OnCreate)
//   OnDestroy  - when the object is destroyed, before it is freed
// Public operations of an inactive component may still be called.
//
// Cloning copies every field (the authored ones) and then calls ResetComputedState(), which
// a component overrides to put its computed state back to its construction values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Task.h"

namespace tw {

class Engine;
class SceneObject;

// Two solid colliders that started touching in the last physics step.
struct Collision2D {
  SceneObject* other = nullptr;  // valid during the call only
  // How fast they met along the contact normal, in units per second (>= 0): a graze reads
  // near 0, a head-on hit the full closing speed.
  float relativeSpeed = 0;
  Vec2 point{};   // where they touched, in world units
  Vec2 normal{};  // unit, pointing from this object towards the other
};

// A component class's identity: one per class, linked to its base class's, so that finding a
// component of a type is a few pointer compares rather than a dynamic_cast per component.
struct ComponentType {
  const ComponentType* base = nullptr;
};

class Component {
 public:
  virtual ~Component();

  SceneObject& gameObject() const { return *owner_; }
  bool IsActiveAndStarted() const;

  virtual void OnCreate() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(SceneObject& /*other*/) {}
  virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Runs `task` at once up to its first wait, then leaves it to the frame loop. An empty
  // name starts an unnamed task, which only StopAllTasks (or deactivation) ends.
  void StartTask(Task task, std::string name = {});
  // Ends every task of this component started under `name`, and no other.
  void StopTask(std::string_view name);
  void StopAllTasks();
  int TaskCount() const { return static_cast<int>(tasks_.size()); }
  int TaskCount(std::string_view name) const;

  template <class T>
  T* GetComponent() const;

  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual void ResetComputedState() {}

  // The most derived class made with Behaviour (below) that this component is. Told by
  // the class, not stored: a board holds two components per wall run.
  virtual const ComponentType& Type() const;
  // Which per-step and per-frame hooks its class overrides: only those are called each
  // frame, so a board of walls costs nothing per frame in the logic. A class not made with
  // Behaviour is taken to have both.
  static constexpr std::uint8_t kUpdates = 1;
  static constexpr std::uint8_t kFixedUpdates = 2;
  virtual std::uint8_t Ticks() const { return kUpdates | kFixedUpdates; }

 protected:
  Component() = default;
  // Copies never take the engine's bookkeeping: a clone starts as a new component.
  Component(const Component&) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class TaskScheduler;
  SceneObject* owner_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // last OnEnable/OnDisable delivered
  std::vector<TaskRecord*> tasks_;
};

template <class T>
struct ComponentTypeOf;

// CRTP helper that gives a component its clone operation and its type id.
template <class D, class Base = Component>
class Behaviour : public Base {
 public:
  using ComponentBase = Base;

  const ComponentType& Type() const override { return ComponentTypeOf<D>::value; }
  std::uint8_t Ticks() const override { return TicksOf(); }

  std::unique_ptr<Component> CloneComponent() const override {
    std::unique_ptr<Component> copy = std::make_unique<D>(static_cast<const D&>(*this));
    copy->ResetComputedState();
    return copy;
  }

 private:
  // A hook D (or a base between it and Component) overrides has a member pointer type of
  // its own class. A hook declared private in D stops the build here, which is wanted:
  // the engine calls hooks through Component.
  static constexpr std::uint8_t TicksOf() {
    using Plain = void (Component::*)();
    return static_cast<std::uint8_t>(
        (std::is_same_v<decltype(&D::Update), Plain> ? 0 : Component::kUpdates) |
        (std::is_same_v<decltype(&D::FixedUpdate), Plain> ? 0 : Component::kFixedUpdates));
  }
};

// Whether T's type id is known: Component itself, a class made with Behaviour<T, ...>, or a
// base deriving straight from Component (Collider2D, Renderer). Any other class is looked
// for by dynamic_cast.
template <class T>
constexpr bool HasComponentType() {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else if constexpr (requires { typename T::ComponentBase; }) {
    return std::is_base_of_v<Behaviour<T, typename T::ComponentBase>, T>;
  } else {
    return std::is_base_of_v<Component, T>;
  }
}

template <class T>
struct ComponentBaseOf {
  using type = Component;
};
template <class T>
requires requires { typename T::ComponentBase; }
struct ComponentBaseOf<T> {
  using type = typename T::ComponentBase;
};

template <class T>
struct ComponentTypeOf {
  static constexpr ComponentType value{&ComponentTypeOf<typename ComponentBaseOf<T>::type>::value};
};
template <>
struct ComponentTypeOf<Component> {
  static constexpr ComponentType value{nullptr};
};

// `comp` as a T, or nullptr.
template <class T>
T* ComponentAs(Component* comp) {
  using Plain = std::remove_cv_t<T>;
  if (!comp) return nullptr;
  if constexpr (HasComponentType<Plain>()) {
    for (const ComponentType* t = &comp->Type(); t; t = t->base) {
      if (t == &ComponentTypeOf<Plain>::value) return static_cast<T*>(comp);
    }
    return nullptr;
  } else {
    return dynamic_cast<T*>(comp);
  }
}

template <class T>
const T* ComponentAs(const Component* comp) {
  return ComponentAs<T>(const_cast<Component*>(comp));
}

}  // namespace tw
