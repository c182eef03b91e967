// SPDX-License-Identifier: MIT
#include "LimitRule.h"

#include <algorithm>
#include <cmath>

namespace tw {

// Picks which of the model's seeds a level is tested on, plays the model with one of them, and
// reads a percentile from a list of run times.
unsigned SteeringSeed(int k) { return 101u + static_cast<unsigned>(k) * 7717u; }

std::vector<int> TestedSeeds(int level) {
  std::vector<int> seeds;
  for (int j = 0; j < kTestedSeedsPerLevel; ++j) {
    // Level 3 gets seeds 12 to 15; level 10 wraps round to 0 to 3.
    seeds.push_back((level * kTestedSeedsPerLevel + j) % kSteeringSeeds);
  }
  return seeds;
}

PlayResult PlayHumanSeed(const Image& map, Mode mode, int k) {
  PlayOptions options;
  options.mode = mode;
  options.human.enabled = true;
  options.human.seed = SteeringSeed(k);
  options.randomSeed = options.human.seed;
  return PlayMapHeadless(map, options);
}

double Percentile(std::vector<double> seconds, double share) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  // The small subtraction keeps a product a hair above 36 from rounding up to rank 37.
  const double rank = std::ceil(share * static_cast<double>(seconds.size()) - 1e-9);
  const std::size_t at = static_cast<std::size_t>(std::max(1.0, rank)) - 1;
  return seconds[std::min(at, seconds.size() - 1)];
}

}  // namespace tw
