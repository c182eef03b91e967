// SPDX-License-Identifier: MIT
// Every shipped level of both modes can be won, by the bot and by a person: the autoplay
// bot plays each one in the real mode scene (loaded through RegisterScenes, opened from the
// menu's grid, the real level controller, clock, tweens and physics) with keyboard-strength
// control and must finish with at least a quarter of the level's time limit to spare, and
// the limit must be at least two and a half times its time, and its time within the level's
// par (the bot earns three stars everywhere); then the human model (the
// bot's route steered with a person's reaction, keys and aim) plays the same levels and
// must finish each within its limit too.
//
// Ten levels per test case, so that ctest runs the runs side by side; each bot run is the
// one the level generator timed (PlayPackLevels), so the times are the same here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LimitRule.h"
#include "autoplay/PlayMap.h"
#include "scenes/LevelPack.h"
#include "support/ShippedChunks.h"

namespace tw {
namespace {

class PlayShippedLevels : public ::testing::TestWithParam<Chunk> {
 protected:
  void SetUp() override { setenv("TILTWICK_LEVELS_DIR", TILTWICK_LEVELS_DIR, 1); }
};

TEST_P(PlayShippedLevels, BotWinsEachWithinItsLimit) {
  const Chunk run = GetParam();
  std::vector<PackLevelRun> runs;
  std::string error;
  ASSERT_TRUE(
      PlayPackLevelsHeadless(run.mode, run.first, kLevelsPerRun, BotInput::KEYS, runs, error))
      << error;
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kLevelsPerRun));
  for (const PackLevelRun& r : runs) {
    SCOPED_TRACE("level " + std::to_string(r.level + 1));
    ASSERT_GT(r.timeLimit, 0) << "every shipped level has a time limit";
    EXPECT_TRUE(r.result.won) << r.result.detail << " after " << r.result.seconds << " s";
    EXPECT_LE(r.result.seconds, 0.75 * r.timeLimit)
        << "the bot must finish with a quarter of the " << r.timeLimit << " s to spare";
    EXPECT_GE(r.timeLimit, kBotShare * r.result.seconds - 1e-6)
        << "a limit of " << r.timeLimit << " s is less than " << kBotShare << " times the bot's "
        << r.result.seconds << " s";
    ASSERT_GT(r.par, 0) << "every shipped level has a par";
    EXPECT_LT(r.par, r.timeLimit);
    EXPECT_LE(r.result.seconds, r.par) << "the bot earns three stars";
  }
}

TEST_P(PlayShippedLevels, HumanModelWinsEachWithinItsLimit) {
  const Chunk run = GetParam();
  std::vector<PackLevelRun> runs;
  std::string error;
  HumanModel person;
  person.enabled = true;
  ASSERT_TRUE(PlayPackLevelsHeadless(run.mode, run.first, kLevelsPerRun,
                                     BotStyle(BotInput::KEYS, person), runs, error))
      << error;
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kLevelsPerRun));
  for (const PackLevelRun& r : runs) {
    SCOPED_TRACE("level " + std::to_string(r.level + 1));
    EXPECT_TRUE(r.result.won) << r.result.detail << " after " << r.result.seconds << " s";
    EXPECT_LE(r.result.seconds, r.timeLimit);
  }
}

// The limit holds for a person's bad run, not only a lucky one: the generator sets it for
// the 90th percentile of the human model's single runs over kSteeringSeeds seeds (each with
// its own teleport draws); here each level replays its share of those seeds, and at most
// kTestedSeedsOverLimit of them may end over the limit. Every run is won.
TEST_P(PlayShippedLevels, HumanModelsWorstPlausibleRunsKeepWithinTheLimit) {
  const Chunk run = GetParam();
  LevelPack pack;
  std::string error;
  ASSERT_TRUE(LoadLevelPack(
      std::string(TILTWICK_LEVELS_DIR) + (run.mode == Mode::TWO ? "/keys" : "/classic"), pack,
      error))
      << error;
  for (int level = run.first; level < run.first + kLevelsPerRun; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    const std::size_t i = static_cast<std::size_t>(level);
    ASSERT_LT(i, pack.maps.size());
    int over = 0;
    for (int seed : TestedSeeds(level)) {
      const PlayResult r = PlayHumanSeed(*pack.maps[i], run.mode, seed);
      EXPECT_TRUE(r.won) << "seed " << seed << ": " << r.detail;
      over += r.seconds > pack.levels[i].timeLimit ? 1 : 0;
    }
    EXPECT_LE(over, kTestedSeedsOverLimit)
        << over << " of " << kTestedSeedsPerLevel << " runs over the " << pack.levels[i].timeLimit
        << " s limit";
  }
}

INSTANTIATE_TEST_SUITE_P(Packs, PlayShippedLevels, ::testing::ValuesIn(AllChunks()), ChunkName);

}  // namespace
}  // namespace tw
