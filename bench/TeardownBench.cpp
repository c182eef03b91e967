// SPDX-License-Identifier: MIT
// Tearing down a large grid: n objects under one parent, each with a physics collider,
// destroyed one by one within a frame and carried out at its end (how a level grid and a
// board go away). Teardown must be linear in what is destroyed: the "per_object_ns" of the
// big grid over the small one's is reported as "ratio_to_small", about 1 when linear (it
// was about n_big / n_small when every object scanned its siblings and the pending starts).
//
// The reference, in the same run: bare Box2D making the same bodies and destroying them one
// by one after a step. Its own cost per body rises with n too (each DestroyBody walks up a
// deeper tree, and 16000 bodies do not stay in the caches as 500 do): "box2d_ratio". What
// is ours of the rise is "ratio_vs_box2d", ratio_to_small over box2d_ratio. Each figure is
// the fastest of the rounds, as the machine is shared and a slow round says nothing of us.
//
// Torn down at once after it was built, a small grid is still in the caches and a big one
// is not; a level is played a while first. The "cold_" figures tear each grid down after
// the caches were filled with other memory, so that both sizes start from memory: the
// work per object, without what the caches hold.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/backend/Box2DPhysics.h"

namespace tw {
namespace {

constexpr int kSmall = 500;
constexpr int kBig = 16000;
constexpr int kColumns = 100;

// Cell i of a grid kColumns wide, one unit apart: each cell's box touches its neighbours',
// as a board's pieces and walls do.
Vec3 CellPlace(int i) {
  return {static_cast<float>(i % kColumns), static_cast<float>(i / kColumns)};
}

double NanosPerObject(std::chrono::steady_clock::time_point start, int count) {
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / count;
}

// Fills the caches with other memory (more than the machine's last level holds).
void EvictCaches() {
  static std::vector<char> other(64 << 20);
  for (std::size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
  benchmark::DoNotOptimize(other.data());
}

// Nanoseconds per object to destroy a grid of `count`, built fresh each time.
double TeardownNanosPerObject(int count, bool cold) {
  Engine engine;
  Box2DPhysics physics(engine);
  SceneObject& cell = engine.CreateTemplate("Cell");
  cell.AddComponent<BoxCollider2D>();
  SceneObject& grid = engine.CreateObject("Grid");
  std::vector<SceneObject*> cells;
  for (int i = 0; i < count; ++i) {
    SceneObject& c = engine.Instantiate(cell, CellPlace(i));
    c.SetParent(&grid, false);
    cells.push_back(&c);
  }
  engine.Frame(0.02f);  // everything started, bodies made
  if (cold) EvictCaches();
  auto start = std::chrono::steady_clock::now();
  for (SceneObject* c : cells) Destroy(*c);
  engine.Frame(0.02f);
  return NanosPerObject(start, count);
}

// The same bodies in a bare world: a step, then each body destroyed.
double Box2DNanosPerBody(int count, bool cold) {
  b2World world(b2Vec2(0, 0));
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies;
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 1;
  for (int i = 0; i < count; ++i) {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 place = CellPlace(i);
    def.position.Set(place.x, place.y);
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  world.Step(0.02f, 8, 3);
  if (cold) EvictCaches();
  auto start = std::chrono::steady_clock::now();
  world.Step(0.02f, 8, 3);
  for (b2Body* body : bodies) world.DestroyBody(body);
  return NanosPerObject(start, count);
}

// The fastest of the rounds, ours and bare Box2D's, at both sizes.
struct Fastest {
  double small = std::numeric_limits<double>::infinity();
  double big = small;
  double box2dSmall = small;
  double box2dBig = small;

  void Round(bool cold) {
    small = std::min(small, TeardownNanosPerObject(kSmall, cold));
    big = std::min(big, TeardownNanosPerObject(kBig, cold));
    box2dSmall = std::min(box2dSmall, Box2DNanosPerBody(kSmall, cold));
    box2dBig = std::min(box2dBig, Box2DNanosPerBody(kBig, cold));
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "per_object_ns_small"] = small;
    state.counters[prefix + "per_object_ns_big"] = big;
    state.counters[prefix + "ratio_to_small"] = big / small;
    state.counters[prefix + "box2d_ns_small"] = box2dSmall;
    state.counters[prefix + "box2d_ns_big"] = box2dBig;
    state.counters[prefix + "box2d_ratio"] = box2dBig / box2dSmall;
    state.counters[prefix + "ratio_vs_box2d"] = (big / small) / (box2dBig / box2dSmall);
  }
};

void BM_GridTeardown(benchmark::State& state) {
  Fastest hot;
  Fastest cold;
  for (auto _ : state) {
    hot.Round(false);
    cold.Round(true);
  }
  hot.Report(state, "");
  cold.Report(state, "cold_");
}
BENCHMARK(BM_GridTeardown)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
}  // namespace tw
