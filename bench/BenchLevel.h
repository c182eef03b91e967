// SPDX-License-Identifier: MIT
// What the benchmarks of play stand on: a headless game with a level of a mode open, the
// heaviest board the game ships (the level of a mode with the most cells; classic unless
// asked), and play made steady for measuring (no time limit, the ball rolling).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "clock/TimeCounter.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/backend/Platform.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {

inline int LargestLevel(bool modeTwo = false) {
  LevelPack pack;
  std::string error;
  if (!LoadLevelPack(PackDirectory(modeTwo), pack, error)) return 0;
  int best = 0;
  long long cells = -1;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    long long c = static_cast<long long>(pack.maps[i]->width()) * pack.maps[i]->height();
    if (c > cells) {
      cells = c;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The game with `scene` loaded and its level `level` (0-based) in play; empty, with the
// benchmark marked as skipped, when either cannot be had.
inline std::unique_ptr<Platform> GameAtLevel(benchmark::State& state, int scene, int level,
                                             const PlatformOptions& options = {}) {
  std::string error;
  auto platform = Platform::Create(options, error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  Engine& engine = platform->engine();
  RegisterScenes(engine);
  engine.scenes().Load(scene);
  if (!OpenLevel(engine, level)) {
    state.SkipWithError("no such level");
    return nullptr;
  }
  return platform;
}

// Steady play: the clock stopped, so that every measured frame is one of play however many
// the run needs, the ball pushed right and up by the keyboard's axes, ten frames to get it
// rolling. MazeBench and LevelBench measure the same play this way.
inline void RollWithoutClock(Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (SceneObject* clock = root->FindChild("Clock")) {
      if (auto* counter = clock->GetComponent<TimeCounter>()) counter->StopCount();
    }
  }
  engine.input().SetAxis("Horizontal", 1);
  engine.input().SetAxis("Vertical", 0.5f);
  engine.RunFrames(10);
}

}  // namespace tw
