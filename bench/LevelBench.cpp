// SPDX-License-Identifier: MIT
// What a headless frame of real play costs: the largest shipped levels of each mode through
// the real scene, the ball rolling under the keyboard axes. This is the budget of the bot's
// run over every level, which the tests and the level generator make.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchLevel.h"
#include "platform/Engine.h"
#include "platform/backend/Platform.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {
namespace {

void HeadlessFrameOfALevel(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const int level = LargestLevel(scene == 2);
  auto platform = GameAtLevel(state, scene, level);
  if (!platform) return;
  Engine& engine = platform->engine();
  RollWithoutClock(engine);
  for (auto _ : state) engine.Frame(Engine::kFixedDeltaTime);
  if (!engine.FindRoot("Level")->ActiveSelf()) state.SkipWithError("the level ended");
  state.SetLabel((scene == 1 ? "classic level " : "keys level ") + std::to_string(level + 1));
}
BENCHMARK(HeadlessFrameOfALevel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
