// SPDX-License-Identifier: MIT
// What a headless frame of real play costs: the largest shipped levels of each mode through
// the real scene, the ball rolling under the keyboard axes. This is the budget of the bot's
// run over every level, which the tests and the level generator make.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchLevel.h"
#include "clock/TimeCounter.h"
#include "platform/Engine.h"
#include "platform/backend/Platform.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {
namespace {

void HeadlessFrameOfALevel(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  auto platform = GameAtLevel(state, scene, 59);
  if (!platform) return;
  Engine& engine = platform->engine();
  // No time limit, so every measured frame is one of play, however many the run needs.
  for (const auto& root : engine.Roots()) {
    if (SceneObject* clock = root->FindChild("Clock")) {
      if (auto* counter = clock->GetComponent<TimeCounter>()) counter->StopCount();
    }
  }
  engine.input().SetAxis("Horizontal", 1);
  engine.input().SetAxis("Vertical", 0.5f);
  engine.RunFrames(10);
  for (auto _ : state) engine.Frame(Engine::kFixedDeltaTime);
  if (!engine.FindRoot("Level")->ActiveSelf()) state.SkipWithError("the level ended");
  state.SetLabel(scene == 1 ? "classic level 60" : "keys level 60");
}
BENCHMARK(HeadlessFrameOfALevel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
