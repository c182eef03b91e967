// SPDX-License-Identifier: MIT
// How play scales with the board: classic level 60 (the largest shipped level) and mazes of
// one-cell corridors of 128 to 1024 pixels a side, each played in the real level scene
// (headless, 1080 x 1920, no time limit) with the ball rolling. Logic frames are what a
// headless game runs (input, logic, physics); drawn frames add the renderer. The counter
// `walls` is the board's wall runs; compare each row with level 60 of the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "BenchLevel.h"
#include "clock/TimeCounter.h"
#include "maps/LevelLink.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/backend/Platform.h"
#include "scenes/SharedLevel.h"

namespace tw {
namespace {

// Walls on every even row and column, a passage knocked through each wall segment at random
// (the maze of DecodeBench), the ball in one corner and the exit in the other.
Image Maze(int side) {
  std::mt19937 rng(7);
  Image map = Image::Filled(side, side, {1, 1, 1, 1});
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool wall = (x % 2 == 0 && y % 2 == 0) || ((x % 2 == 0) != (y % 2 == 0) && rng() % 2 == 0);
      if (wall) map.SetPixel(x, y, {0, 0, 0, 1});
    }
  }
  map.SetPixel(1, 1, {0, 0, 1, 1});
  map.SetPixel(side - 3, side - 3, {1, 0, 0, 1});
  return map;
}

// The game in play on board `side` (0: classic level 60); empty and skipped when not.
std::unique_ptr<Platform> GameOnBoard(benchmark::State& state, int side) {
  std::unique_ptr<Platform> platform;
  if (side == 0) {
    platform = GameAtLevel(state, 1, 59);
  } else {
    std::string error;
    platform = Platform::Create({}, error);
    if (!platform) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
    SharedLevel level;
    level.map = Maze(side);
    if (!OpenSharedLevel(platform->engine(), level)) {
      state.SkipWithError("the maze did not open");
      return nullptr;
    }
  }
  if (!platform) return nullptr;
  Engine& engine = platform->engine();
  for (const auto& root : engine.Roots()) {
    if (SceneObject* clock = root->FindChild("Clock")) {
      if (auto* counter = clock->GetComponent<TimeCounter>()) counter->StopCount();
    }
  }
  engine.input().SetAxis("Horizontal", 1);
  engine.input().SetAxis("Vertical", 0.5f);
  engine.RunFrames(10);
  return platform;
}

double WallRuns(const SceneObject& obj) {
  double walls = obj.name.rfind("Wall", 0) == 0 ? 1 : 0;
  for (const auto& child : obj.Children()) walls += WallRuns(*child);
  return walls;
}

double WallRuns(Engine& engine) {
  double walls = 0;
  for (const auto& root : engine.Roots()) walls += WallRuns(*root);
  return walls;
}

void Label(benchmark::State& state, int side, Engine& engine) {
  state.counters["walls"] = WallRuns(engine);
  state.SetLabel(side == 0 ? "classic level 60" : "maze " + std::to_string(side));
}

void LogicFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  auto platform = GameOnBoard(state, side);
  if (!platform) return;
  Engine& engine = platform->engine();
  for (auto _ : state) engine.Frame(Engine::kFixedDeltaTime);
  Label(state, side, engine);
}
BENCHMARK(LogicFrame)
    ->Arg(0)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

void DrawnFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  auto platform = GameOnBoard(state, side);
  if (!platform) return;
  Engine& engine = platform->engine();
  for (auto _ : state) {
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  Label(state, side, engine);
}
BENCHMARK(DrawnFrame)
    ->Arg(0)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
