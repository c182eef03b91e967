// SPDX-License-Identifier: MIT
// Tearing down a large grid: n objects under one parent, each with a physics collider,
// destroyed one by one within a frame and carried out at its end (how a level grid and a
// board go away). Teardown must be linear in what is destroyed: the "per_object_ns" of the
// big grid over the small one's is reported as "ratio_to_small", about 1 when linear (it
// was about n_big / n_small when every object scanned its siblings and the pending starts).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/backend/Box2DPhysics.h"

namespace tw {
namespace {

constexpr int kSmall = 500;
constexpr int kBig = 16000;

// Nanoseconds per object to destroy a grid of `count`, built fresh each time.
double TeardownNanosPerObject(int count) {
  Engine engine;
  Box2DPhysics physics(engine);
  SceneObject& cell = engine.CreateTemplate("Cell");
  cell.AddComponent<BoxCollider2D>();
  SceneObject& grid = engine.CreateObject("Grid");
  std::vector<SceneObject*> cells;
  for (int i = 0; i < count; ++i) {
    SceneObject& c = engine.Instantiate(cell, {static_cast<float>(i % 100), 0});
    c.SetParent(&grid, false);
    cells.push_back(&c);
  }
  engine.Frame(0.02f);  // everything started, bodies made
  auto start = std::chrono::steady_clock::now();
  for (SceneObject* c : cells) Destroy(*c);
  engine.Frame(0.02f);
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / count;
}

void BM_GridTeardown(benchmark::State& state) {
  double small = 0;
  double big = 0;
  int rounds = 0;
  for (auto _ : state) {
    small += TeardownNanosPerObject(kSmall);
    big += TeardownNanosPerObject(kBig);
    ++rounds;
  }
  state.counters["per_object_ns_small"] = small / rounds;
  state.counters["per_object_ns_big"] = big / rounds;
  state.counters["ratio_to_small"] = big / small;
}
BENCHMARK(BM_GridTeardown)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tw
