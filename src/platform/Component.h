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

#include <memory>
#include <string>
#include <string_view>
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

// CRTP helper that gives a component its clone operation.
template <class D, class Base = Component>
class Behaviour : public Base {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    std::unique_ptr<Component> copy = std::make_unique<D>(static_cast<const D&>(*this));
    copy->ResetComputedState();
    return copy;
  }
};

}  // namespace tw
