#include "platform/Task.h"

#include "platform/Engine.h"

namespace tw {

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// A Task that was built but never started still owns its frame.
Task::~Task() {
  if (handle_) handle_.destroy();
}

namespace detail {

void BeginWait(TaskRecord* record, WaitKind kind, float seconds) {
  if (!record) return;
  Engine& engine = Engine::Current();
  record->wait = kind;
  record->waitFrame = engine.frameCount_;
  record->wakeAt = engine.gameTime_ + static_cast<double>(seconds);
}

}  // namespace detail

}  // namespace tw
