// SPDX-License-Identifier: MIT
// Reading a level pack whose every level names the one largest map (1024 x 1024): the time
// to read the pack and the heap the read pack holds, for 1 to 1000 levels, then playing
// its first level's map. A pack's cost should not grow with its levels beyond its list.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Image.h"
#include "platform/PngFile.h"
#include "scenes/LevelPack.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

double HeapBytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// A pack of `levels` levels in a fresh folder, each naming big.png.
fs::path WritePack(int levels) {
  fs::path dir = fs::temp_directory_path() / ("tiltwick-packbench-" + std::to_string(levels));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Image map = Image::Filled(kMaxMapSide, kMaxMapSide, Color::White());
  for (int x = 0; x < kMaxMapSide; x += 2) map.SetPixel(x, 7, {0, 0, 0, 1});
  map.SetPixel(1, 1, {0, 0, 1, 1});
  std::string error;
  SaveImagePng((dir / "big.png").string(), map, error);
  std::string list;
  for (int i = 0; i < levels; ++i) list += std::string(i ? "," : "") + R"({"map": "big.png"})";
  std::ofstream(dir / "pack.json") << R"({"levels": [)" << list << "]}";
  return dir;
}

void ReadPackOfLargestMaps(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  const fs::path dir = WritePack(levels);
  double megabytes = 0;
  for (auto _ : state) {
    double before = HeapBytes();
    LevelPack pack;
    std::string error;
    if (!LoadLevelPack(dir.string(), pack, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(pack.maps[0]);  // the first level played
    megabytes = (HeapBytes() - before) / (1024.0 * 1024.0);
  }
  state.counters["MB"] = megabytes;
  fs::remove_all(dir);
}
BENCHMARK(ReadPackOfLargestMaps)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
