// SPDX-License-Identifier: MIT
// Building a level from its map: 64 x 64, 256 x 256 and 1024 x 1024 maps (the largest the
// reader takes), a maze of one-cell corridors, random wall pixels and rows of short runs
// (about the most wall objects a map can make), decoded into the level's objects. Reported: the
// time per map pixel (goal: flat within 2x across the sizes), the objects made and the heap they
// hold (goal at 1024: random under 200 MB, maze under 40 MB). Pieces are few on purpose: a map over
// the pieces-per-map limit (src/maps/MapLimits.h) is refused with a message before it is built.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "maps/BoardCamera.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "scenes/BoardLevel.h"
#include "scenes/Templates.h"

namespace tw {
namespace {

const Color kWall{0, 0, 0, 1};
const Color kEmpty{1, 1, 1, 1};

// Walls on every even row and column, a passage knocked through each wall segment at random:
// the corridors of a maze, with its wall runs.
Image Maze(int side) {
  std::mt19937 rng(7);
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool wall = (x % 2 == 0 && y % 2 == 0) || ((x % 2 == 0) != (y % 2 == 0) && rng() % 2 == 0);
      if (wall) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(1, 1, {0, 0, 1, 1});                // a ball
  map.SetPixel(side - 3, side - 3, {1, 0, 0, 1});  // an exit
  return map;
}

// Runs of two wall pixels and a gap, row after row: a lone wall pixel makes no wall, so this
// is about the most wall objects a map of its side can make.
Image ShortRuns(int side) {
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (x % 3 != 2) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(2, 1, {0, 0, 1, 1});
  return map;
}

Image RandomPixels(int side) {
  std::mt19937 rng(11);
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (rng() % 2 == 0) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(1, 1, {0, 0, 1, 1});
  return map;
}

// Heap bytes in use: unlike the resident size, this does not depend on how much freed memory
// the allocator had kept from an earlier iteration.
double HeapBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

enum Pattern { RANDOM, MAZE, SHORT_RUNS };

void DecodeMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto pattern = static_cast<Pattern>(state.range(1));
  const Image map = pattern == MAZE         ? Maze(side)
                    : pattern == SHORT_RUNS ? ShortRuns(side)
                                            : RandomPixels(side);
  double objects = 0;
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
      megabytes = (HeapBytes() - before) / (1024.0 * 1024.0);
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);  // items/s: map pixels
  state.counters["objects"] = objects;
  state.counters["MB"] = megabytes;
  static const char* const kNames[] = {"random pixels", "maze", "short runs"};
  state.SetLabel(kNames[pattern]);
}
BENCHMARK(DecodeMap)
    ->ArgsProduct({{64, 256, 1024}, {MAZE, RANDOM, SHORT_RUNS}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tw
