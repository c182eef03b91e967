// SPDX-License-Identifier: MIT
// Records and stars: the thresholds, what a win changes in the store, damaged values, and
// how a time reads.
#include "menu/LevelRecords.h"

#include <gtest/gtest.h>

#include "platform/Catalogue.h"
#include "platform/Languages.h"
#include "platform/PreferenceStore.h"

namespace tw {
namespace {

// A level with a par: three stars at or under par, two with a fifth of the limit left, one
// for any win. Boosts count towards the clock's share, never towards par.
TEST(LevelRecordsTest, StarsOnALevelWithAParAreEarnedBySkill) {
  struct Case {
    double seconds;
    double left;
    int stars;
  };
  const StarRule rule{60, 15};
  const Case cases[] = {
      {10, 50, 3},       {15, 45, 3}, {15.01, 44.99, 2}, {20, 40, 2}, {48, 12, 2},
      {48.01, 11.99, 1}, {59, 1, 1},  {59, 21, 2},  // a boost's seconds keep two stars
      {14, 0, 3},                                   // under par whatever the clock says
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StarsFor(c.seconds, c.left, rule), c.stars)
        << c.seconds << " s, " << c.left << " s left";
  }
  // The pace of a person who knows the route (the limit is at least 1.3 times it) is two
  // stars, not three.
  EXPECT_EQ(StarsFor(60 / 1.3, 60 - 60 / 1.3, rule), 2);
  EXPECT_EQ(StarsFor(5, 55, StarRule{0, 15}), 3) << "no limit: nothing to beat";
}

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
    EXPECT_EQ(StarsFor(1, c.left, StarRule{c.limit, 0}), c.stars)
        << c.left << " s left of " << c.limit;
  }
  // Without a par, a player as quick as the timing model finishes with 23% of a tight limit
  // left.
  EXPECT_EQ(StarsFor(30 / 1.3, 30 - 30 / 1.3, StarRule{30, 0}), 3);
}

TEST(LevelRecordsTest, AWinWritesOnlyWhatItImproves) {
  PreferenceStore prefs;
  auto win = [&](double seconds, double left) {
    PreferenceWrites writes;
    LevelResult r = ScoreWin(prefs, Mode::ONE, 4, seconds, left, StarRule{30, 0}, writes);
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

// A save from before par times keeps its stars: a slower win under the new rule never takes
// any away, and a win under par adds the third.
TEST(LevelRecordsTest, OldStarsStayWhenParArrives) {
  PreferenceStore prefs;
  prefs.SetInts({{"classic.2.bestMs", 30000}, {"classic.2.stars", 3}, {"keys.2.stars", 2}});
  const StarRule rule{60, 12};
  PreferenceWrites writes;
  LevelResult r = ScoreWin(prefs, Mode::ONE, 2, 28.0, 32.0, rule, writes);
  EXPECT_EQ(r.stars, 2);
  EXPECT_EQ(r.par, 12);
  EXPECT_EQ(writes, (PreferenceWrites{{"classic.2.bestMs", 28000}}));
  writes.clear();
  r = ScoreWin(prefs, Mode::TWO, 2, 11.5, 48.5, rule, writes);
  EXPECT_EQ(r.stars, 3);
  EXPECT_EQ(writes, (PreferenceWrites{{"keys.2.bestMs", 11500}, {"keys.2.stars", 3}}));
}

TEST(LevelRecordsTest, DamagedValuesReadAsNoRecord) {
  PreferenceStore prefs;
  prefs.SetInts({{"keys.0.bestMs", -40}, {"keys.0.stars", 9}, {"keys.1.stars", -1}});
  EXPECT_EQ(ReadRecord(prefs, Mode::TWO, 0).bestMs, 0);
  EXPECT_EQ(ReadRecord(prefs, Mode::TWO, 0).stars, 0);
  EXPECT_EQ(StarsWon(prefs, Mode::TWO, 2), 0);
  PreferenceWrites writes;
  LevelResult r = ScoreWin(prefs, Mode::TWO, 0, 0.0, 10, StarRule{10, 0}, writes);
  EXPECT_TRUE(r.newBest);
  EXPECT_EQ(r.timeMs, 1) << "a stored time is never 0, which means none";
}

// A relaxed win counts itself and opens the next level, never touching the records; a
// damaged count or progress reads as none and is counted on from there.
TEST(LevelRecordsTest, ARelaxedWinIsCountedApartFromTheRecords) {
  struct Case {
    const char* what;
    PreferenceWrites stored;
    int level;
    PreferenceWrites written;
  } cases[] = {
      {"a first win", {}, 0, {{"classic.0.relaxed", 1}, {"classic.relaxedLevel", 1}}},
      {"a replay",
       {{"classic.0.relaxed", 4}, {"classic.relaxedLevel", 3}},
       0,
       {{"classic.0.relaxed", 5}}},
      {"past the relaxed progress",
       {{"classic.relaxedLevel", 1}, {"level", 6}},
       2,
       {{"classic.2.relaxed", 1}, {"classic.relaxedLevel", 3}}},
      {"damaged",
       {{"classic.1.relaxed", -7}, {"classic.relaxedLevel", -2}},
       1,
       {{"classic.1.relaxed", 1}, {"classic.relaxedLevel", 2}}},
      {"at the top of the count",
       {{"classic.0.relaxed", 2147483647}, {"classic.relaxedLevel", 1}},
       0,
       {{"classic.0.relaxed", 2147483647}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreferenceStore prefs;
    prefs.SetInts(c.stored);
    PreferenceWrites writes;
    LevelResult r = CountRelaxedWin(prefs, Mode::ONE, c.level, writes);
    EXPECT_TRUE(r.relaxed);
    EXPECT_EQ(r.level, c.level);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.bestMs, 0);
    EXPECT_FALSE(r.newBest);
    EXPECT_EQ(writes, c.written);
  }
  PreferenceStore prefs;
  prefs.SetInts({{"keys.3.relaxed", -1}, {"keys.relaxedLevel", -5}});
  EXPECT_EQ(ReadRelaxedWins(prefs, Mode::TWO, 3), 0);
  EXPECT_EQ(ReadRelaxedProgress(prefs, Mode::TWO), 0);
  EXPECT_EQ(RelaxedWinsKey(Mode::TWO, 3), "keys.3.relaxed");
}

TEST(LevelRecordsTest, TimesReadInHundredthsAndMinutes) {
  const std::pair<int, const char*> cases[] = {
      {0, "0.00 s"},      {4, "0.00 s"},      {5, "0.01 s"},      {12340, "12.34 s"},
      {59994, "59.99 s"}, {59995, "1:00.00"}, {65200, "1:05.20"}, {3600000, "60:00.00"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(FormatLevelTime(ms), text) << ms;
  const std::pair<int, const char*> shortCases[] = {
      {0, "0.0 s"},    {9801, "9.9 s"}, {9800, "9.8 s"},    {59900, "59.9 s"},
      {59901, "1:00"}, {65001, "1:06"}, {3600000, "60:00"},
  };
  for (auto [ms, text] : shortCases) EXPECT_EQ(FormatShortTime(ms), text) << ms;
}

TEST(LevelRecordsTest, TimesTakeTheLanguagesDecimalMarkAndUnit) {
  struct Case {
    const char* language;
    const char* seconds;  // 12.34 s
    const char* minutes;  // 1:05.20
    const char* shortTime;
  } cases[] = {
      {"de", "12,34 s", "1:05,20", "9,9 s"},
      {"ru", "12,34 с", "1:05,20", "9,9 с"},
      {"tr", "12,34 sn", "1:05,20", "9,9 sn"},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(UseLanguage(TILTWICK_LOCALE_DIR, c.language, error)) << error;
    EXPECT_EQ(FormatLevelTime(12340), c.seconds) << c.language;
    EXPECT_EQ(FormatLevelTime(65200), c.minutes) << c.language;
    EXPECT_EQ(FormatShortTime(9801), c.shortTime) << c.language;
  }
  UseEnglish();
  EXPECT_EQ(FormatLevelTime(12340), "12.34 s");
}

}  // namespace
}  // namespace tw
