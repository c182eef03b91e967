// SPDX-License-Identifier: MIT
#include "autoplay/ProveLevel.h"

#include <algorithm>

#include "autoplay/PlayMap.h"

namespace tw {

namespace {
// A board a person makes on a phone is won in well under this, or not at all.
constexpr double kProofMaxSeconds = 300;
}  // namespace

LevelProof ProveLevel(const Image& map, Mode mode) {
  LevelProof proof;
  PlayOptions options;
  options.mode = mode;
  options.maxSeconds = kProofMaxSeconds;
  const PlayResult bot = PlayMapHeadless(map, options);
  if (!bot.won) {
    proof.detail = bot.detail.empty() ? "the bot did not reach the exit" : bot.detail;
    return proof;
  }
  double worst = bot.seconds;
  if (bot.stats.teleports > 0) {
    for (unsigned draw = 1; draw <= kProofTeleportDraws; ++draw) {
      options.randomSeed = 7919u * draw;
      const PlayResult other = PlayMapHeadless(map, options);
      if (!other.won) {
        proof.detail = "the bot did not win every draw of the teleports: " + other.detail;
        return proof;
      }
      worst = std::max(worst, other.seconds);
    }
  }
  PlayOptions person;
  person.mode = mode;
  person.maxSeconds = kProofMaxSeconds;
  person.human.enabled = true;
  const PlayResult human = PlayHumanModel(map, person);
  proof.won = true;
  proof.botSeconds = bot.seconds;
  proof.humanSeconds = human.won ? human.seconds : 0;
  // A board is a level of its own, not one of the first ten of a pack.
  proof.timeLimit = FairTimeLimit(kGenerousLevels, bot.seconds, proof.humanSeconds, worst);
  return proof;
}

}  // namespace tw
