// The benchmarks measure the heaviest board the game ships: the classic level with the most
// cells.
#pragma once

#include <cstddef>
#include <string>

#include "scenes/LevelPack.h"

namespace tw {

inline int LargestLevel() {
  LevelPack pack;
  std::string error;
  if (!LoadLevelPack(PackDirectory(false), pack, error)) return 0;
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

}  // namespace tw
