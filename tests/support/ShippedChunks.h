// SPDX-License-Identifier: MIT
// The shipped levels cut into runs of kLevelsPerRun, one test case each, so that ctest plays
// them side by side. One list and one naming for every suite that plays them all.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "autoplay/PlayMap.h"
#include "base/Mode.h"

namespace tw {

struct Chunk {
  Mode mode;
  int first;  // the first level's index in its pack
};

inline void PrintTo(const Chunk& r, std::ostream* os) {
  *os << (r.mode == Mode::TWO ? "keys" : "classic") << " levels " << r.first + 1 << "-"
      << r.first + kLevelsPerRun;
}

inline std::vector<Chunk> AllChunks(int levelsPerMode = 60) {
  std::vector<Chunk> runs;
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    for (int first = 0; first < levelsPerMode; first += kLevelsPerRun)
      runs.push_back({mode, first});
  }
  return runs;
}

// "Classic1to10": a test name that says which levels failed.
inline std::string ChunkName(const ::testing::TestParamInfo<Chunk>& p) {
  return std::string(p.param.mode == Mode::TWO ? "Keys" : "Classic") +
         std::to_string(p.param.first + 1) + "to" + std::to_string(p.param.first + kLevelsPerRun);
}

}  // namespace tw
