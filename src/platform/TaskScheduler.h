// SPDX-License-Identifier: MIT
// The scheduler of resumable tasks (see Task.h): the records of every started task, the
// waits they are in, and when each is resumed. The engine owns one and drives it from its
// frame loop; components reach it through StartTask, StopTask and StopAllTasks.
//
// Order: tasks resume in the order they were started. A wait for seconds or for the next
// frame is over at the earliest in the frame after the one in which it began; the engine
// resumes those in phase 6 (ResumeDue) and those waiting for the end of the frame in
// phase 8 (ResumeEndOfFrame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Task.h"

namespace tw {

class Component;

class TaskScheduler {
 public:
  TaskScheduler() = default;
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs the coroutine at once, inside this call, up to its first wait, as a task of
  // `owner` (which must be active in the hierarchy). The scheduler owns it from here on.
  void Start(Component& owner, Task::Handle handle, std::string name);
  // Ends `owner`'s tasks started under `name` (StopAll: all of them). An ended task is never
  // resumed; its frame is destroyed at once, or, for the task making the call, at its next
  // wait.
  void Stop(Component& owner, std::string_view name);
  void StopAll(Component& owner);

  // The frame loop's calls. A new frame began at this game time: waits begun from now on
  // are measured from it.
  void BeginFrame(double gameTime);
  void ResumeDue();         // seconds and next-frame waits that are over
  void ResumeEndOfFrame();  // every end-of-frame wait
  // Some task will resume at the end of this frame (so the frame must be drawn).
  bool AnyWaitsForEndOfFrame() const;
  // The game time of the earliest timed wait, or infinity when none; -infinity when some
  // task waits for the next frame or the end of one (something runs every frame).
  double NextWakeTime() const;
  // Hands the records of ended tasks back for reuse (after a batch of stops).
  void SweepEnded();
  // Destroys every task frame, ended or not, before what their locals refer to goes.
  void DestroyAll();

 private:
  friend void detail::BeginWait(TaskRecord*, WaitKind, float);
  void BeginWait(TaskRecord& record, WaitKind kind, float seconds);
  void Stop(Component& owner, const std::string_view* name);
  void Resume(TaskRecord* record);
  void End(TaskRecord* record);
  void Resume(bool endOfFrame);

  std::vector<std::unique_ptr<TaskRecord>> tasks_;
  std::vector<std::unique_ptr<TaskRecord>> spare_;  // ended, reset, ready for reuse
  TaskRecord* running_ = nullptr;
  bool toSweep_ = false;
  std::uint64_t frame_ = 0;
  double gameTime_ = 0;
};

}  // namespace tw
