// SPDX-License-Identifier: MIT
// The soak: the autoplay bot plays a thousand levels of both modes through the real menus,
// in one process, on one engine, as a player on a long evening would. After the first
// cycle through both packs (the warm-up: fonts, pictures, caches) the process's memory must stay
// flat, no level object may be left behind between levels, and each mode keeps one tween engine.
//
// Not part of the test run (it takes minutes). Run it on an optimised build:
//   cmake --preset release && cmake --build --preset release -j 6 --target SoakBench
//   build/release/bench/SoakBench                 # 1000 levels
//   TILTWICK_SOAK_LEVELS=200 build/release/bench/SoakBench
// TILTWICK_SOAK_VERBOSE=1 prints the objects and memory after every ten levels.
// A check that does not hold prints "soak: WHAT", marks the run ERROR OCCURRED and makes the
// program exit with 1; the counters give resident memory after warm-up and at the end, and
// the objects counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/PlayMap.h"
#include "platform/Engine.h"
#include "platform/backend/Platform.h"
#include "scenes/Scenes.h"
#include "tween/Tweener.h"

namespace tw {
namespace {

// Any check that did not hold, so that the run's exit status says so to whoever ran it.
bool g_failed = false;

// Resident memory in kilobytes, from /proc/self/statm (pages).
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

std::size_t CountObjects(const SceneObject& obj) {
  std::size_t n = 1;
  for (const auto& child : obj.Children()) n += CountObjects(*child);
  return n;
}

std::size_t CountScene(const Engine& engine) {
  std::size_t n = 0;
  for (const auto& root : engine.Roots()) n += CountObjects(*root);
  return n;
}

template <class T>
int CountComponents(const Engine& engine) {
  int n = 0;
  for (const auto& root : engine.Roots()) {
    if (root->GetComponent<T>()) ++n;
  }
  return n;
}

void BM_Soak(benchmark::State& state) {
  const char* env = std::getenv("TILTWICK_SOAK_LEVELS");
  const int wanted = env ? std::atoi(env) : 1000;
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<Platform> platform = Platform::Create(PlatformOptions{}, error);
    if (!platform) {
      g_failed = true;
      state.SkipWithError(error.c_str());
      return;
    }
    Engine& engine = platform->engine();
    RegisterScenes(engine);
    int played = 0;
    int won = 0;
    long warmKb = 0;
    long peakKb = 0;
    // Objects in each mode's scene with its menu showing, by mode and by the level played up
    // to (the grid shows fewer locks as progress grows), as first seen after warm-up.
    constexpr int kRoundsPerCycle = 60 / kLevelsPerRun;
    std::size_t sceneObjects[2][kRoundsPerCycle] = {};
    std::string fault;
    for (int round = 0; played < wanted && fault.empty(); ++round) {
      for (Mode mode : {Mode::ONE, Mode::TWO}) {
        std::vector<PackLevelRun> runs;
        const int count = std::min(kLevelsPerRun, wanted - played);
        if (count <= 0) break;
        const int first = (round * kLevelsPerRun) % 60;
        if (!PlayPackLevels(*platform, mode, first, count, BotInput::KEYS, runs, error)) {
          fault = error;
          break;
        }
        for (const PackLevelRun& run : runs) won += run.result.won ? 1 : 0;
        played += static_cast<int>(runs.size());
        engine.RunFrames(3, kPlayFrameSeconds);  // the menu settled, destructions done
        const std::size_t objects = CountScene(engine);
        if (std::getenv("TILTWICK_SOAK_VERBOSE")) {
          std::fprintf(stderr, "soak: round %d mode %d: %zu objects, %ld kB\n", round,
                       mode == Mode::TWO ? 2 : 1, objects, ResidentKb());
          for (const auto& root : engine.Roots())
            std::fprintf(stderr, "  %s %zu\n", root->name.c_str(), CountObjects(*root));
        }
        std::size_t& seen = sceneObjects[mode == Mode::TWO ? 1 : 0][round % kRoundsPerCycle];
        if (round / kRoundsPerCycle == 1) seen = objects;
        if (round / kRoundsPerCycle > 1 && objects > seen) {
          fault = "objects left behind: " + std::to_string(objects) + " in the scene, " +
                  std::to_string(seen) + " after warm-up";
        }
        if (CountComponents<Tweener>(engine) > 1) fault = "more than one tween engine in a scene";
      }
      const long now = ResidentKb();
      if (round == kRoundsPerCycle - 1) warmKb = now;  // both packs played through once
      if (now > peakKb) peakKb = now;
    }
    const long endKb = ResidentKb();
    // Flat: within 8 MB of the warm process, whatever the number of levels.
    if (fault.empty() && warmKb > 0 && endKb - warmKb > 8 * 1024) {
      fault =
          "memory grew from " + std::to_string(warmKb) + " kB to " + std::to_string(endKb) + " kB";
    }
    state.counters["levels"] = played;
    state.counters["won"] = won;
    state.counters["rss_warm_kB"] = static_cast<double>(warmKb);
    state.counters["rss_end_kB"] = static_cast<double>(endKb);
    state.counters["rss_peak_kB"] = static_cast<double>(peakKb);
    state.counters["objects_one"] = static_cast<double>(sceneObjects[0][0]);
    state.counters["objects_two"] = static_cast<double>(sceneObjects[1][0]);
    if (!fault.empty()) {
      g_failed = true;
      std::fprintf(stderr, "soak: %s\n", fault.c_str());
      state.SkipWithError(fault.c_str());
    }
  }
}
BENCHMARK(BM_Soak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return tw::g_failed ? 1 : 0;
}
