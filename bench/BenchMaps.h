// SPDX-License-Identifier: MIT
// The synthetic maps of the benchmarks of large boards: a maze of one-cell corridors, rows of
// short runs (about the most wall runs a map can make) and random wall pixels, each of any
// side up to the largest the reader takes.
#pragma once

#include <random>

#include "platform/Image.h"
#include "platform/Math.h"

namespace tw::bench {

inline const Color kWall{0, 0, 0, 1};
inline const Color kEmpty{1, 1, 1, 1};
inline const Color kBall{0, 0, 1, 1};
inline const Color kExit{1, 0, 0, 1};

// Walls on every even row and column, a passage knocked through each wall segment at random:
// the corridors of a maze, with its wall runs; the ball in one corner and the exit in the
// other.
inline Image Maze(int side) {
  std::mt19937 rng(7);
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool wall = (x % 2 == 0 && y % 2 == 0) || ((x % 2 == 0) != (y % 2 == 0) && rng() % 2 == 0);
      if (wall) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(1, 1, kBall);
  map.SetPixel(side - 3, side - 3, kExit);
  return map;
}

// Runs of two wall pixels and a gap, row after row: a lone wall pixel makes no wall, so this
// is about the most wall runs a map of its side can make.
inline Image ShortRuns(int side) {
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (x % 3 != 2) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(2, 1, kBall);
  return map;
}

inline Image RandomPixels(int side) {
  std::mt19937 rng(11);
  Image map = Image::Filled(side, side, kEmpty);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (rng() % 2 == 0) map.SetPixel(x, y, kWall);
    }
  }
  map.SetPixel(1, 1, kBall);
  return map;
}

}  // namespace tw::bench
