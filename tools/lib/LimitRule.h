// SPDX-License-Identifier: MIT
// How a shipped level's time limit is made fair to a person who knows the route, shared by
// the level generator, which sets the limits, and the pack tests, which hold the packs to
// them. The human model (solver/Bot.h) plays the level once for each of kSteeringSeeds
// seeds, each seed drawing both its steering errors and the teleports' exits, and the limit
// must hold for the 90th percentile of those single runs (a person having a bad day, not a
// lucky one), over the floors of FairTimeLimit (1.3 times the model's mean, 2.5 times the
// bot's). The tests replay a share of the seeds on every level (TestedSeeds), a different
// share on each level, so a test case of ten levels goes through all of them.
#pragma once

#include <vector>

#include "autoplay/PlayMap.h"
#include "platform/Image.h"

namespace tw {

inline constexpr int kSteeringSeeds = 40;
inline constexpr double kLimitPercentile = 0.9;
// The seeds a test replays on each level, and how many of those may end over the limit.
inline constexpr int kTestedSeedsPerLevel = 4;
inline constexpr int kTestedSeedsOverLimit = 1;

// The human model's seed number `k` (0 to kSteeringSeeds - 1).
unsigned SteeringSeed(int k);

// The seed numbers the tests replay on level `level` (0-based).
std::vector<int> TestedSeeds(int level);

// One run of the human model on `map` with seed number `k`.
PlayResult PlayHumanSeed(const Image& map, Mode mode, int k);

// The `share` percentile of `seconds` by nearest rank (0.9 of 40 runs: the 36th fastest).
double Percentile(std::vector<double> seconds, double share);

}  // namespace tw
