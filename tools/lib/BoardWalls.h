// SPDX-License-Identifier: MIT
// A board's walls as the decoder makes them (each straight run of two or more black pixels,
// across or up, is one wall: docs/levels.md), and how many of them two boards share. The
// generator refuses a Keys board that shares more than kMostSharedWalls of its walls with a
// Classic board, and the pack tests hold the shipped packs to it.
#pragma once

#include <vector>

#include "platform/Image.h"

namespace tw {

inline constexpr double kMostSharedWalls = 0.5;

struct WallRun {
  int x = 0;
  int y = 0;
  int length = 0;
  bool across = false;
  friend bool operator==(const WallRun& a, const WallRun& b) {
    return a.x == b.x && a.y == b.y && a.length == b.length && a.across == b.across;
  }
};

std::vector<WallRun> WallRuns(const Image& map);

// The share of `a`'s walls, by length, that `b` has too, the same wall in the same place; 0
// for boards of different sizes or a board without walls. Two mazes drawn independently
// share a few short walls by chance; a board remade from another shares most of them.
double SharedWalls(const Image& a, const Image& b);

}  // namespace tw
