// SPDX-License-Identifier: MIT
// How play scales with the board: classic level 60 (the reference board of these figures; the
// largest shipped board is keys level 56, 15 x 30) and mazes of one-cell corridors of 128 to
// 1024 pixels a side, each played in the real level scene (headless, 1080 x 1920, no time
// limit) with the ball rolling. Logic frames are what a headless game runs (input, logic,
// physics); drawn frames add the renderer. The counter `walls` is the board's wall runs;
// `to_level60` is a maze's frame over level 60's, both measured in the same run (goals at
// 512: drawn within 2, logic within 1.5). FirstFrame is the time from opening a map to its
// first drawn frame, for the map of the most wall runs (goal: under half a second).
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>

#include "BenchLevel.h"
#include "BenchMaps.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"
#include "platform/backend/Platform.h"
#include "scenes/SharedLevel.h"

namespace tw {
namespace {

// The game with `map` open as a shared level; empty and skipped when not.
std::unique_ptr<Platform> GameWithMap(benchmark::State& state, const Image& map) {
  std::string error;
  auto platform = Platform::Create({}, error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  SharedLevel level;
  level.map = map;
  if (!OpenSharedLevel(platform->engine(), level)) {
    state.SkipWithError("the map did not open");
    return nullptr;
  }
  return platform;
}

// The game in play on board `side` (0: classic level 60), rolling; empty and skipped when not.
std::unique_ptr<Platform> GameOnBoard(benchmark::State& state, int side) {
  auto platform = side == 0 ? GameAtLevel(state, 1, 59) : GameWithMap(state, bench::Maze(side));
  if (!platform) return nullptr;
  RollWithoutClock(platform->engine());
  return platform;
}

double WallRuns(const SceneObject& obj) {
  double walls = 0;
  if (const auto* layer = obj.GetComponent<WallLayer>()) walls += layer->RunCount();
  for (const auto& child : obj.Children()) walls += WallRuns(*child);
  return walls;
}

double WallRuns(Engine& engine) {
  double walls = 0;
  for (const auto& root : engine.Roots()) walls += WallRuns(*root);
  return walls;
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per frame over `frames` frames, each drawn or not.
double SecondsPerFrame(Engine& engine, bool drawn, int frames) {
  const double start = ProcessSeconds();
  for (int i = 0; i < frames; ++i) {
    if (drawn) engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  return (ProcessSeconds() - start) / frames;
}

// Level 60's frame, measured on its own game before the board's: the reference of the ratio.
double Level60SecondsPerFrame(benchmark::State& state, bool drawn) {
  auto platform = GameOnBoard(state, 0);
  if (!platform) return 0;
  return SecondsPerFrame(platform->engine(), drawn, drawn ? 600 : 3000);
}

void MeasureFrames(benchmark::State& state, bool drawn) {
  const int side = static_cast<int>(state.range(0));
  const double reference = side == 0 ? 0 : Level60SecondsPerFrame(state, drawn);
  auto platform = GameOnBoard(state, side);
  if (!platform) return;
  Engine& engine = platform->engine();
  for (auto _ : state) {
    if (drawn) engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  state.counters["walls"] = WallRuns(engine);
  if (reference > 0) {
    // Long enough to be steady under a shared machine's load: a 512 maze's logic frame is a
    // few microseconds.
    state.counters["to_level60"] = SecondsPerFrame(engine, drawn, drawn ? 100 : 1000) / reference;
  }
  state.SetLabel(side == 0 ? "classic level 60" : "maze " + std::to_string(side));
}

void LogicFrame(benchmark::State& state) { MeasureFrames(state, false); }
BENCHMARK(LogicFrame)
    ->Arg(0)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

void DrawnFrame(benchmark::State& state) { MeasureFrames(state, true); }
BENCHMARK(DrawnFrame)
    ->Arg(0)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

// Opening the map of the most wall runs (rows of short runs, 1024 a side) up to its first
// drawn frame: decoding, the physics body, the wall pictures, the frame.
void FirstFrame(benchmark::State& state) {
  const Image map = bench::ShortRuns(1024);
  double walls = 0;
  for (auto _ : state) {
    auto platform = GameWithMap(state, map);
    if (!platform) return;
    Engine& engine = platform->engine();
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
    state.PauseTiming();
    walls = WallRuns(engine);
    platform.reset();
    state.ResumeTiming();
  }
  state.counters["walls"] = walls;
  state.SetLabel("short runs 1024");
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tw
