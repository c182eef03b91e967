// SPDX-License-Identifier: MIT
// Playing one map headless, and the time limit a shipped level gets from the bot's and the
// human model's times.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/PlayMap.h"
#include "support/AsciiMap.h"

namespace tw {
namespace {

// Limits for people: at least 1.3 times the human model and 2.5 times the bot, a quarter
// to spare on the bot's worst teleport draw, rounded up to 5 s; the first ten levels give
// 1.6 and 3 times.
TEST(FairTimeLimit, FollowsTheHumanModelAndTheBot) {
  struct Case {
    int level;
    double bot, human, worst;
    int limit;
  };
  for (const Case& c :
       std::vector<Case>{{20, 10.0, 20.0, 10.0, 30},    // 1.3 x 20 = 26
                         {20, 12.0, 15.0, 12.0, 30},    // 2.5 x 12 = 30 beats 1.3 x 15
                         {20, 10.0, 15.0, 30.0, 40},    // a bad draw of 30 s: 40 leaves a quarter
                         {20, 10.0, 23.1, 10.0, 35},    // 30.03 rounds up
                         {3, 10.0, 20.0, 10.0, 35},     // early: 1.6 x 20 = 32
                         {3, 12.0, 15.0, 12.0, 40}}) {  // early: 3 x 12 = 36
    EXPECT_EQ(FairTimeLimit(c.level, c.bot, c.human, c.worst), c.limit)
        << c.level << " " << c.bot << " " << c.human << " " << c.worst;
  }
  for (double t = 1; t < 200; t += 0.71) {
    const int limit = FairTimeLimit(30, t, 2.2 * t, t);
    EXPECT_EQ(limit % 5, 0);
    EXPECT_GE(limit, 1.3 * 2.2 * t);
    EXPECT_GE(limit, 2.5 * t);
    EXPECT_LT(limit, 1.3 * 2.2 * t + 5);
  }
}

// Nothing to steer: the answer comes at once instead of a level that never ends.
TEST(PlayMap, AMapWithNoBallIsAnsweredAtOnce) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    PlayOptions options;
    options.mode = mode;
    options.maxSeconds = 30;
    const PlayResult result = PlayMapHeadless(AsciiMap({"E.#", "..K", "T.."}), options);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.detail, "the map has no ball");
    EXPECT_LT(result.seconds, 1) << "game time spent before answering";
  }
}

}  // namespace
}  // namespace tw
