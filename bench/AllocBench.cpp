// SPDX-License-Identifier: MIT
// Heap allocations in a steady frame of play, headless: the largest level of each mode (mode
// two's holds a key, teleports and time boosts), the ball rolling in circles, for a frame of
// logic and physics alone (what a headless game runs) and for a drawn one. Goal: 0 each.
//
// Steady means a returning player (every first-appearance hint already seen: each shows once
// per player) six seconds into the level, past the caches that fill in its first seconds;
// then ten seconds of game time are measured, so that the work done once a second (the
// clock's tick) or once in four seconds (a time boost's spin) falls inside the window. Every
// frame of play records the run (replay/RunRecorder.h); with `ghost` 1 a ghost also follows
// the level's way kept as its best run (BenchGhost.h), the whole window long.
//
// Counted: every operator new of the process (ours and the standard library's), reported per
// frame and per second of game time; and apart from those, every malloc, calloc and realloc
// (c_heap_calls_per_frame): what SDL, SDL_ttf, FreeType and HarfBuzz allocate themselves,
// which no change of ours reaches (docs/performance.md says where they come from).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "BenchGhost.h"
#include "BenchLevel.h"
#include "menu/Hints.h"
#include "platform/Engine.h"
#include "scenes/PieceHints.h"

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_heapCalls{0};
}  // namespace

#if defined(__GLIBC__)
// glibc's own entry points: the C heap calls below are counted and passed on to them, and
// operator new uses them directly so that it is not counted twice.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
  g_heapCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  g_heapCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) noexcept {
  g_heapCalls.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
#define TW_RAW_MALLOC __libc_malloc
#else
#define TW_RAW_MALLOC std::malloc
#endif

// Every allocation goes through malloc here, so free is the right partner whatever the
// compiler sees.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = TW_RAW_MALLOC(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tw {
namespace {

constexpr int kWarmUpFrames = 300;    // 6 s of game time
constexpr int kMeasuredFrames = 500;  // 10 s

void AllocationsPerSteadyFrame(benchmark::State& state) {
  const bool modeTwo = state.range(0) == 2;
  const bool drawn = state.range(1) != 0;
  const bool withGhost = state.range(2) != 0;
  auto platform = GameAtLevel(state, modeTwo ? 2 : 1, LargestLevel(modeTwo));
  if (!platform) return;
  Engine& engine = platform->engine();
  if (withGhost) {
    engine.RunFrames(2);
    if (!KeepWayAsBestRun(engine)) {
      state.SkipWithError("no way to keep as the level's best run");
      return;
    }
    LevelInPlay(engine)->RestartLevel();  // the ghost follows from the level's start
  }
  // Before the level's first frame, where the hints look at what the player has seen.
  engine.prefs().SetInt(kHintsSeenKey, HINT_BALL | HINT_EXIT | HINT_TIME_BOOST | HINT_TELEPORT |
                                           HINT_TELEPORT_EXIT | HINT_KEY);
  int frame = 0;
  auto step = [&] {
    float a = static_cast<float>(frame++) * 0.03f;
    engine.input().SetAxis("Horizontal", std::cos(a));
    engine.input().SetAxis("Vertical", std::sin(a));
    if (drawn) engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) step();
  const long long before = g_allocations.load();
  const long long heapBefore = g_heapCalls.load();
  long long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  const double n = frames > 0 ? static_cast<double>(frames) : 1;
  const double count = static_cast<double>(g_allocations.load() - before);
  state.counters["allocations_per_frame"] = count / n;
  state.counters["allocations_per_second"] = count / (n * Engine::kFixedDeltaTime);
#if defined(__GLIBC__)
  state.counters["c_heap_calls_per_frame"] =
      static_cast<double>(g_heapCalls.load() - heapBefore) / n;
#else
  (void)heapBefore;  // counted only where glibc's entry points can be wrapped
#endif
  state.SetLabel(std::string(drawn ? "drawn frames" : "logic and physics frames") +
                 (withGhost ? ", a ghost following" : ""));
}
BENCHMARK(AllocationsPerSteadyFrame)
    ->ArgNames({"mode", "drawn", "ghost"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({2, 0, 1})
    ->Args({2, 1, 1})
    ->Iterations(kMeasuredFrames);

}  // namespace
}  // namespace tw
