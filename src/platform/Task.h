// SPDX-License-Identifier: MIT
// Resumable tasks: C++20 coroutines run by the engine's frame loop.
//
// A task function returns `Task` and suspends on one of three waits:
//   co_await WaitSeconds(s);   // s seconds of game time (stands still at time scale 0)
//   co_await NextFrame();      // the next frame's task phase
//   co_await EndOfFrame();     // after this frame is drawn, before it is presented
// A Task does nothing until it is handed to Component::StartTask, which runs it at once,
// inside that call, up to its first wait. From then on the engine's TaskScheduler owns it: it is
// resumed when its wait is over and destroyed (releasing its locals) when it finishes, when it is
// stopped, or when its component's object is deactivated or destroyed. An ended task is
// never resumed again.
//
// Write task functions as member functions or free functions taking inputs by value; a
// coroutine lambda dangles once its full expression ends (see docs/frame.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Coroutine.h"

namespace tw {

class Component;
class TaskScheduler;
struct TaskRecord;

enum class WaitKind { NONE, SECONDS, NEXT_FRAME, END_OF_FRAME };

class Task {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    Task get_return_object() { return Task{Handle::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
    // Frames come from a pool of freed ones of the same size, so a task started again and
    // again in play (a spin every few seconds, a tween) allocates nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Hands the coroutine over (used by the engine); the Task is empty afterwards.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// The record the scheduler keeps for each started task.
struct TaskRecord {
  Task::Handle handle;
  Component* owner = nullptr;
  TaskScheduler* scheduler = nullptr;
  std::string name;
  WaitKind wait = WaitKind::NONE;
  double wakeAt = 0;            // game time, for SECONDS
  std::uint64_t waitFrame = 0;  // the frame in which the wait began
  bool running = false;
  bool ended = false;
};

namespace detail {
void BeginWait(TaskRecord* record, WaitKind kind, float seconds);
}

template <WaitKind K>
struct WaitAwaiter {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  // bool-returning suspend: no symmetric transfer, so long chains never grow the stack.
  template <class P>
  bool await_suspend(coro::coroutine_handle<P> h) noexcept {
    detail::BeginWait(h.promise().record, K, seconds);
    return true;
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter<WaitKind::SECONDS> WaitSeconds(float seconds) { return {seconds}; }
inline WaitAwaiter<WaitKind::NEXT_FRAME> NextFrame() { return {}; }
inline WaitAwaiter<WaitKind::END_OF_FRAME> EndOfFrame() { return {}; }

}  // namespace tw
