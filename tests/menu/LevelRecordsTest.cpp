// SPDX-License-Identifier: MIT
// Records and stars: the thresholds, what a win changes in the store, damaged values, and
// how a time reads.
#include "menu/LevelRecords.h"

#include <gtest/gtest.h>

#include "platform/PreferenceStore.h"

namespace tw {
namespace {

TEST(LevelRecordsTest, StarsFollowTheShareOfTheLimitLeftOnTheClock) {
  struct Case {
    double left;
    int limit;
    int stars;
  };
  const Case cases[] = {
      {30, 30, 3},   {6.0, 30, 3}, {5.99, 30, 2}, {3.0, 30, 2}, {2.99, 30, 1},
      {0.01, 30, 1}, {0, 30, 1},   {40, 30, 3},  // boosts can leave more than the limit
      {0, 0, 3},     {-5, 0, 3},                 // no limit: nothing to beat
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StarsFor(c.left, c.limit), c.stars) << c.left << " s left of " << c.limit;
  }
  // A player as quick as the timing model finishes with 23% of a tight limit left.
  EXPECT_EQ(StarsFor(30 - 30 / 1.3, 30), 3);
}

TEST(LevelRecordsTest, AWinWritesOnlyWhatItImproves) {
  PreferenceStore prefs;
  auto win = [&](double seconds, double left) {
    PreferenceWrites writes;
    LevelResult r = ScoreWin(prefs, Mode::ONE, 4, seconds, left, 30, writes);
    prefs.SetInts(writes);
    return std::make_pair(r, writes);
  };
  auto [first, firstWrites] = win(20.0, 5.0);  // 2 stars
  EXPECT_TRUE(first.newBest);
  EXPECT_EQ(first.timeMs, 20000);
  EXPECT_EQ(first.bestMs, 20000);
  EXPECT_EQ(first.stars, 2);
  EXPECT_EQ(firstWrites, (PreferenceWrites{{"classic.4.bestMs", 20000}, {"classic.4.stars", 2}}));

  auto [slower, slowerWrites] = win(25.0, 5.0);  // a boost kept the stars up
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.bestMs, 20000);
  EXPECT_TRUE(slowerWrites.empty());

  auto [faster, fasterWrites] = win(12.3456, 2.0);  // quicker, but fewer seconds left
  EXPECT_TRUE(faster.newBest);
  EXPECT_EQ(faster.stars, 1);
  EXPECT_EQ(fasterWrites, (PreferenceWrites{{"classic.4.bestMs", 12346}}));
  EXPECT_EQ(ReadRecord(prefs, Mode::ONE, 4).stars, 2) << "stars only grow";
  EXPECT_EQ(ReadRecord(prefs, Mode::TWO, 4).bestMs, 0) << "each mode its own records";
  EXPECT_EQ(StarsWon(prefs, Mode::ONE, 5), 2);
  EXPECT_EQ(StarsWon(prefs, Mode::ONE, 4), 0) << "only the levels counted";
}

TEST(LevelRecordsTest, DamagedValuesReadAsNoRecord) {
  PreferenceStore prefs;
  prefs.SetInts({{"keys.0.bestMs", -40}, {"keys.0.stars", 9}, {"keys.1.stars", -1}});
  EXPECT_EQ(ReadRecord(prefs, Mode::TWO, 0).bestMs, 0);
  EXPECT_EQ(ReadRecord(prefs, Mode::TWO, 0).stars, 0);
  EXPECT_EQ(StarsWon(prefs, Mode::TWO, 2), 0);
  PreferenceWrites writes;
  LevelResult r = ScoreWin(prefs, Mode::TWO, 0, 0.0, 10, 10, writes);
  EXPECT_TRUE(r.newBest);
  EXPECT_EQ(r.timeMs, 1) << "a stored time is never 0, which means none";
}

TEST(LevelRecordsTest, TimesReadInHundredthsAndMinutes) {
  const std::pair<int, const char*> cases[] = {
      {0, "0.00 s"},      {4, "0.00 s"},      {5, "0.01 s"},      {12340, "12.34 s"},
      {59994, "59.99 s"}, {59995, "1:00.00"}, {65200, "1:05.20"}, {3600000, "60:00.00"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(FormatLevelTime(ms), text) << ms;
}

}  // namespace
}  // namespace tw
