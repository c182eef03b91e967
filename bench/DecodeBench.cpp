// SPDX-License-Identifier: MIT
// Building a level from its map: 64 x 64, 256 x 256 and 1024 x 1024 maps (the largest the
// reader takes), a maze of one-cell corridors, random wall pixels and rows of short runs
// (about the most wall runs a map can make), decoded into the level's objects. Reported: the
// time per map pixel, the objects and wall runs made and the heap they hold (goal at 1024:
// random under 200 MB, maze under 40 MB); DecodeScaling reports the time per pixel at 1024 over
// that at 64 of each kind of map, measured in one run (goal: within 1.5). Pieces are few on
// purpose: a map over the pieces-per-map limit (src/maps/MapLimits.h) is refused with a message
// before it is built.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <string>
#include <vector>

#include "BenchMaps.h"
#include "maps/BoardCamera.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"
#include "scenes/BoardLevel.h"
#include "scenes/Templates.h"

namespace tw {
namespace {

using bench::Maze;
using bench::RandomPixels;
using bench::ShortRuns;

// Heap bytes in use: unlike the resident size, this does not depend on how much freed memory
// the allocator had kept from an earlier iteration.
double HeapBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

enum Pattern { RANDOM, MAZE, SHORT_RUNS };

Image MapOf(Pattern pattern, int side) {
  return pattern == MAZE         ? Maze(side)
         : pattern == SHORT_RUNS ? ShortRuns(side)
                                 : RandomPixels(side);
}

double WallRuns(const SceneObject& root) {
  double runs = 0;
  for (const auto& child : root.Children()) {
    if (const auto* layer = child->GetComponent<WallLayer>()) runs += layer->RunCount();
  }
  return runs;
}

// This thread's CPU time: the decoding runs on it alone, and a busy machine slows it less
// than the wall clock.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds of CPU to decode `map` once on a fresh level, the level's making and teardown not
// counted.
double DecodeSeconds(const Image& map) {
  Engine engine;
  FitBoardCamera(engine.mainCamera(), 1080, 1920);
  BoardTemplates templates = CreateBoardTemplates(engine, Mode::ONE);
  BoardLevel level = CreateBoardLevel(engine, Mode::ONE, templates);
  level.root.SetActive(false);
  const double start = ThreadSeconds();
  level.Decode(map);
  return ThreadSeconds() - start;
}

void DecodeMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto pattern = static_cast<Pattern>(state.range(1));
  const Image map = MapOf(pattern, side);
  double objects = 0;
  double runs = 0;
  double megabytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine;
      FitBoardCamera(engine.mainCamera(), 1080, 1920);
      BoardTemplates templates = CreateBoardTemplates(engine, Mode::ONE);
      BoardLevel level = CreateBoardLevel(engine, Mode::ONE, templates);
      level.root.SetActive(false);  // before the clock starts: only the decoding is measured
      double before = HeapBytes();
      state.ResumeTiming();
      level.Decode(map);
      state.PauseTiming();
      objects = static_cast<double>(level.root.ChildCount());
      runs = WallRuns(level.root);
      megabytes = (HeapBytes() - before) / (1024.0 * 1024.0);
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);  // items/s: map pixels
  state.counters["objects"] = objects;
  state.counters["walls"] = runs;
  state.counters["MB"] = megabytes;
  static const char* const kNames[] = {"random pixels", "maze", "short runs"};
  state.SetLabel(kNames[pattern]);
}
BENCHMARK(DecodeMap)
    ->ArgsProduct({{64, 256, 1024}, {MAZE, RANDOM, SHORT_RUNS}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The time per pixel of a 1024 map over a 64 one of the same kind: many decodes of the small
// map (its own is a few hundred microseconds), a few of the large, in one run.
void DecodeScaling(benchmark::State& state) {
  const auto pattern = static_cast<Pattern>(state.range(0));
  const Image small = MapOf(pattern, 64);
  const Image big = MapOf(pattern, 1024);
  constexpr int kSmallRuns = 64;
  double smallSeconds = 0;
  double bigSeconds = 0;
  int rounds = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSmallRuns; ++i) smallSeconds += DecodeSeconds(small);
    bigSeconds += DecodeSeconds(big);
    ++rounds;
  }
  const double smallPerPixel = smallSeconds / (kSmallRuns * rounds * 64.0 * 64.0);
  const double bigPerPixel = bigSeconds / (rounds * 1024.0 * 1024.0);
  state.counters["ns_per_pixel_64"] = smallPerPixel * 1e9;
  state.counters["ns_per_pixel_1024"] = bigPerPixel * 1e9;
  state.counters["ratio_1024_to_64"] = bigPerPixel / smallPerPixel;
  static const char* const kNames[] = {"random pixels", "maze", "short runs"};
  state.SetLabel(kNames[pattern]);
}
BENCHMARK(DecodeScaling)
    ->Arg(MAZE)
    ->Arg(RANDOM)
    ->Arg(SHORT_RUNS)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tw
