// SPDX-License-Identifier: MIT
// What the best run's ghost adds to a frame of play: the largest classic level, headless and
// drawn, the ball rolling in a slow circle, in the same run with and without a ghost
// following the level's way (BenchGhost.h). Each round restarts the level without the ghost
// and times kFrames frames, then restarts it with the ghost and times the same frames with
// the same input, so both halves see the same board, the same ball and the same clock.
//
// Reported: plain_ms and ghost_ms per frame, ratio = ghost / plain, and ghost_us, the
// difference in microseconds a frame (goal: under 0.1 ms, a small share of a 60 Hz frame's
// 16.7 ms; the ratio is large only because a frame of this game is cheap, see
// docs/records.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "BenchGhost.h"
#include "BenchLevel.h"
#include "play/GhostBall.h"

namespace tw {
namespace {

constexpr int kFrames = 150;  // 3 s of game time a half
constexpr int kWarmUpFrames = 50;

int Ghosts(GameView& game) {
  int n = 0;
  SceneObject& root = game.gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    const SceneObject& child = root.Child(i);
    n += !child.IsDestroyPending() && child.GetComponent<GhostBall>() ? 1 : 0;
  }
  return n;
}

void FrameWithAndWithoutTheGhost(benchmark::State& state) {
  PlatformOptions options;
  options.window.width = static_cast<int>(state.range(0));
  options.window.height = static_cast<int>(state.range(1));
  const int level = LargestLevel();
  auto platform = GameAtLevel(state, 1, level, options);
  if (!platform) return;
  Engine& engine = platform->engine();
  engine.RunFrames(2);
  if (!KeepWayAsBestRun(engine)) {
    state.SkipWithError("no way to keep as the level's best run");
    return;
  }
  GameView& game = *LevelInPlay(engine);
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{};
  Clock::duration ghost{};
  long long frames = 0;
  int ghostsSeen = 0;
  // One half: the level from its start, warmed up, then kFrames frames timed.
  auto half = [&](bool withGhost) {
    SetGhost(engine, withGhost);
    game.RestartLevel();
    Clock::duration took{};
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
      const float a = static_cast<float>(frame) * 0.03f;
      engine.input().SetAxis("Horizontal", std::cos(a));
      engine.input().SetAxis("Vertical", std::sin(a));
      const auto t0 = Clock::now();
      engine.RequestRender();
      engine.Frame(Engine::kFixedDeltaTime);
      if (frame >= kWarmUpFrames) took += Clock::now() - t0;
    }
    if (withGhost) ghostsSeen = std::max(ghostsSeen, Ghosts(game));
    return took;
  };
  for (auto _ : state) {
    plain += half(false);
    ghost += half(true);
    frames += kFrames;
  }
  if (ghostsSeen == 0) {
    state.SkipWithError("the ghost did not follow");
    return;
  }
  auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(std::max<long long>(1, frames));
  };
  state.counters["plain_ms"] = ms(plain);
  state.counters["ghost_ms"] = ms(ghost);
  state.counters["ratio"] = ms(plain) > 0 ? ms(ghost) / ms(plain) : 0;
  state.counters["ghost_us"] = (ms(ghost) - ms(plain)) * 1000;
  state.SetLabel("classic level " + std::to_string(level + 1));
}
BENCHMARK(FrameWithAndWithoutTheGhost)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
