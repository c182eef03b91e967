// Heap allocations in a steady frame of play, headless: the largest classic level, the ball
// rolling, counted by a global operator new that counts. Reported per frame for a frame of
// logic and physics alone (what a headless game runs) and for a drawn one (goal: 0 each).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "BenchLevel.h"
#include "platform/Engine.h"
#include "platform/backend/Platform.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Every allocation goes through malloc here, so free is the right partner whatever the
// compiler sees.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tw {
namespace {

void AllocationsPerSteadyFrame(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  auto platform = GameAtLevel(state, 1, LargestLevel());
  if (!platform) return;
  Engine& engine = platform->engine();
  int frame = 0;
  auto step = [&] {
    float a = static_cast<float>(frame++) * 0.03f;
    engine.input().SetAxis("Horizontal", std::cos(a));
    engine.input().SetAxis("Vertical", std::sin(a));
    if (drawn) engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  };
  for (int i = 0; i < 120; ++i) step();  // past the start, the hints and the first caches
  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  long long count = g_allocations.load() - before;
  state.counters["allocations_per_frame"] =
      frames > 0 ? static_cast<double>(count) / static_cast<double>(frames) : 0;
  state.SetLabel(drawn ? "drawn frames" : "logic and physics frames");
}
BENCHMARK(AllocationsPerSteadyFrame)->Arg(0)->Arg(1)->Iterations(500);

}  // namespace
}  // namespace tw
