// SPDX-License-Identifier: MIT
#include "BoardWalls.h"

#include <algorithm>

namespace tw {

// Lists the straight black runs of a map and weighs how many of one board's runs recur in another.
// A run opens only at a black pixel with no black one just before it in that direction, so each is
// found once, at its lowest x or y, and SharedWalls can match runs by plain equality.
std::vector<WallRun> WallRuns(const Image& a) {
  std::vector<WallRun> runs;
  auto black = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < a.width() && y < a.height() &&
           a.GetPixel(x, y) == Color::Black();
  };
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!black(x, y)) continue;
      if (!black(x - 1, y)) {
        int n = 1;
        while (black(x + n, y)) ++n;
        if (n >= 2) runs.push_back({x, y, n, true});
      }
      if (!black(x, y - 1)) {
        int n = 1;
        while (black(x, y + n)) ++n;
        if (n >= 2) runs.push_back({x, y, n, false});
      }
    }
  }
  return runs;
}

double SharedWalls(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 0;
  const std::vector<WallRun> mine = WallRuns(a);
  const std::vector<WallRun> theirs = WallRuns(b);
  int total = 0;
  int shared = 0;
  for (const WallRun& r : mine) {
    total += r.length;
    // All four fields must match: a run of 5 against one of 6 from the same pixel adds nothing to
    // shared.
    if (std::find(theirs.begin(), theirs.end(), r) != theirs.end()) shared += r.length;
  }
  return total == 0 ? 0 : static_cast<double>(shared) / total;
}

}  // namespace tw
