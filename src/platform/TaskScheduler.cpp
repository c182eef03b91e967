// SPDX-License-Identifier: MIT
#include "platform/TaskScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/Component.h"

namespace tw {

namespace {
// Game time is summed in double from float frame times; a wait counts as over within this
// margin so that 50 frames of 0.02 s make one second.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Runs coroutines as tasks that belong to components. Start runs a coroutine up to its first wait,
// BeginWait stores that wait in the task's record, and the two resume passes continue the records
// whose wait is over. BeginFrame has to come before a frame's passes, because they compare waits
// with the frame number and time it sets. A task goes in two steps: End destroys the coroutine and
// unlinks its owner, then SweepEnded moves the record to the spares.
TaskScheduler::~TaskScheduler() { DestroyAll(); }

void TaskScheduler::DestroyAll() {
  for (auto& rec : tasks_) {
    if (rec->handle) rec->handle.destroy();
    rec->handle = {};
  }
  tasks_.clear();
}

void TaskScheduler::Start(Component& owner, Task::Handle handle, std::string name) {
  std::unique_ptr<TaskRecord> record;
  if (spare_.empty()) {
    record = std::make_unique<TaskRecord>();
  } else {
    record = std::move(spare_.back());
    spare_.pop_back();
  }
  record->handle = handle;
  record->owner = &owner;
  record->scheduler = this;
  record->name = std::move(name);
  // The record is fully linked before Resume, because the coroutine runs inside this call: its
  // first wait needs the scheduler, and a stop it makes looks tasks up in the owner's list.
  handle.promise().record = record.get();
  TaskRecord* rec = record.get();
  owner.tasks_.push_back(rec);
  tasks_.push_back(std::move(record));
  Resume(rec);
}

void TaskScheduler::Stop(Component& owner, std::string_view name) { Stop(owner, &name); }

void TaskScheduler::StopAll(Component& owner) { Stop(owner, nullptr); }

void TaskScheduler::Stop(Component& owner, const std::string_view* name) {
  // Walks a copy, since End erases from owner.tasks_. A null name matches every task.
  std::vector<TaskRecord*> snapshot = owner.tasks_;
  for (TaskRecord* rec : snapshot) {
    if (!name || rec->name == *name) End(rec);
  }
}

void TaskScheduler::BeginFrame(double gameTime) {
  ++frame_;
  gameTime_ = gameTime;
}

void TaskScheduler::BeginWait(TaskRecord& record, WaitKind kind, float seconds) {
  record.wait = kind;
  record.waitFrame = frame_;
  record.wakeAt = gameTime_ + static_cast<double>(seconds);
}

void TaskScheduler::Resume(TaskRecord* record) {
  // Calls nest when a running task starts another, so the outer task is put back afterwards.
  TaskRecord* previous = running_;
  running_ = record;
  record->running = true;
  record->wait = WaitKind::NONE;
  record->handle.resume();
  record->running = false;
  running_ = previous;
  if (record->ended || record->handle.done()) End(record);
}

void TaskScheduler::End(TaskRecord* record) {
  // Marked before the early return, so that Resume sees the flag once the coroutine suspends and
  // calls End again, this time with running false.
  record->ended = true;
  // A task that stops itself runs on to its next wait; it is destroyed there.
  if (record->running || !record->handle) return;
  record->handle.destroy();
  record->handle = {};
  if (record->owner) {
    auto& list = record->owner->tasks_;
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
    record->owner = nullptr;
  }
  toSweep_ = true;
}

void TaskScheduler::ResumeDue() { Resume(false); }

void TaskScheduler::ResumeEndOfFrame() { Resume(true); }

void TaskScheduler::Resume(bool endOfFrame) {
  // Tasks started during the pass are appended past this count and left for a later pass.
  std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TaskRecord* rec = tasks_[i].get();
    if (rec->ended || rec->running || !rec->handle) continue;
    bool due = false;
    switch (rec->wait) {
      case WaitKind::END_OF_FRAME:
        due = endOfFrame;
        break;
      case WaitKind::NEXT_FRAME:
        due = !endOfFrame && rec->waitFrame < frame_;
        break;
      case WaitKind::SECONDS:
        // The frame test holds even a zero-second wait until a later frame. With wakeAt 3.0, a
        // game time of 2.9999995 is due and 2.9999 is not.
        due = !endOfFrame && rec->waitFrame < frame_ && gameTime_ + kTimeEpsilon >= rec->wakeAt;
        break;
      case WaitKind::NONE:
        break;
    }
    if (due) Resume(rec);
  }
  SweepEnded();
}

bool TaskScheduler::AnyWaitsForEndOfFrame() const {
  for (const auto& rec : tasks_) {
    if (!rec->ended && rec->wait == WaitKind::END_OF_FRAME) return true;
  }
  return false;
}

double TaskScheduler::NextWakeTime() const {
  double earliest = std::numeric_limits<double>::infinity();
  for (const auto& rec : tasks_) {
    // A stopped task keeps its old wait and wakeAt until the sweep, so it must not count here.
    if (rec->ended || !rec->handle) continue;
    if (rec->wait == WaitKind::NEXT_FRAME || rec->wait == WaitKind::END_OF_FRAME) {
      return -std::numeric_limits<double>::infinity();
    }
    if (rec->wait == WaitKind::SECONDS && rec->wakeAt < earliest) earliest = rec->wakeAt;
  }
  return earliest;
}

void TaskScheduler::SweepEnded() {
  if (!toSweep_) return;
  toSweep_ = false;
  // Ended records wait, reset, for the next task started: starting one allocates nothing.
  std::size_t kept = 0;
  // Closes the gaps while keeping start order: for A, ended B, C, the third record moves to slot 1
  // and kept ends at 2.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    std::unique_ptr<TaskRecord>& rec = tasks_[i];
    if (rec->ended && !rec->handle) {
      std::string name = std::move(rec->name);  // keeps its storage for the next name
      *rec = TaskRecord{};
      rec->name = std::move(name);
      rec->name.clear();
      spare_.push_back(std::move(rec));
    } else if (kept++ != i) {
      tasks_[kept - 1] = std::move(rec);
    }
  }
  tasks_.resize(kept);
}

namespace detail {

void BeginWait(TaskRecord* record, WaitKind kind, float seconds) {
  if (record && record->scheduler) record->scheduler->BeginWait(*record, kind, seconds);
}

}  // namespace detail

}  // namespace tw
