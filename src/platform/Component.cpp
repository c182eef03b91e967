// SPDX-License-Identifier: MIT
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace tw {

// Passes task calls on to the engine's task runner, naming this component as the one they belong
// to. Without an owner, stopping does nothing and a new task is dropped. TaskCount reads the
// component's own records instead.
const ComponentType& Component::Type() const { return ComponentTypeOf<Component>::value; }

Component::~Component() = default;

bool Component::IsActiveAndStarted() const {
  return owner_ && started_ && enabledState_ && owner_->ActiveInHierarchy();
}

void Component::StartTask(Task task, std::string name) {
  // Release hands the coroutine over, so from here on it must be either destroyed or given to the
  // runner.
  Task::Handle handle = task.Release();
  if (!handle) return;
  // Like a disabled behaviour, an inactive object runs no tasks: the task is dropped.
  if (!owner_ || !owner_->ActiveInHierarchy()) {
    handle.destroy();
    return;
  }
  owner_->engine().tasks().Start(*this, handle, std::move(name));
}

void Component::StopTask(std::string_view name) {
  if (owner_) owner_->engine().tasks().Stop(*this, name);
}

void Component::StopAllTasks() {
  if (owner_) owner_->engine().tasks().StopAll(*this);
}

int Component::TaskCount(std::string_view name) const {
  int n = 0;
  for (const TaskRecord* r : tasks_) n += (r->name == name) ? 1 : 0;
  return n;
}

}  // namespace tw
