// SPDX-License-Identifier: MIT
#include "platform/Task.h"

#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_POOL_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TW_POOL_POISONS 1
#endif
#ifdef TW_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace tw {

namespace {

// Task frames by size class. A freed frame waits in its class for the next task of that
// size; the pool only ever holds as many as were alive at once, up to kKeepPerClass each,
// and frames larger than the classes go straight back to the heap. The waiting frames are
// listed outside themselves: under AddressSanitizer a waiting frame stays poisoned, so a
// dangling use of an ended task is still caught, and the leak checker still sees it held.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kKeepPerClass = 64;

// Made once and never destroyed: a frame freed during static destruction still finds it.
struct FramePool {
  std::mutex lock;  // frames are made on the main thread, but nothing depends on that
  void* frames[kClasses][kKeepPerClass] = {};
  std::size_t counts[kClasses] = {};
};

FramePool& Pool() {
  static FramePool* pool = new FramePool;
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

void Poison(void* p, std::size_t size) {
#ifdef TW_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(p, size);
#else
  (void)p;
  (void)size;
#endif
}

void Unpoison(void* p, std::size_t size) {
#ifdef TW_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(p, size);
#else
  (void)p;
  (void)size;
#endif
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  const std::size_t bytes = (c + 1) * kGrain;
  FramePool& pool = Pool();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.counts[c] > 0) {
      void* frame = pool.frames[c][--pool.counts[c]];
      Unpoison(frame, bytes);
      return frame;
    }
  }
  return ::operator new(bytes);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  FramePool& pool = Pool();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.counts[c] < kKeepPerClass) {
      Poison(frame, (c + 1) * kGrain);
      pool.frames[c][pool.counts[c]++] = frame;
      return;
    }
  }
  ::operator delete(frame);
}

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

}  // namespace tw
