// SPDX-License-Identifier: MIT
#include "menu/LevelRecords.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/Catalogue.h"
#include "platform/PreferenceStore.h"

namespace tw {

namespace {

// The prefix keeps the two modes' records apart in one store. Changing it would leave records
// already saved unread.
const char* ModeKey(Mode mode) { return mode == Mode::ONE ? "classic." : "keys."; }

// Zero, negative and NaN times all fail the first test and give 1, and so does 0.0004 s, which
// rounds to 0.
int ToMilliseconds(double seconds) {
  // At least 1: a stored 0 means "never won".
  if (!(seconds > 0)) return 1;
  double ms = std::round(seconds * 1000.0);
  // Compared as a double before the cast, because converting a value outside int's range is
  // undefined.
  if (ms >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return ms < 1 ? 1 : static_cast<int>(ms);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// A level without a time limit gives full stars. With a par, the third star depends on the time
// taken alone and the share of time left only decides between two and one; without a par the share
// decides everything.
int StarsFor(double seconds, double secondsLeft, const StarRule& rule) {
  if (rule.timeLimit <= 0) return kMaxStars;
  const double share = secondsLeft / static_cast<double>(rule.timeLimit);
  if (rule.par > 0) {
    if (seconds <= static_cast<double>(rule.par)) return 3;
    return share >= kNewcomerShare ? 2 : 1;
  }
  if (share >= kThreeStarShare) return 3;
  if (share >= kTwoStarShare) return 2;
  return 1;
}

std::string BestTimeKey(Mode mode, int level) {
  return ModeKey(mode) + std::to_string(level) + ".bestMs";
}

std::string StarsKey(Mode mode, int level) {
  return ModeKey(mode) + std::to_string(level) + ".stars";
}

std::string TimeOutsKey(Mode mode, int level) {
  return ModeKey(mode) + std::to_string(level) + ".timeOuts";
}

// Stored values out of range read as 0, "never won", so the next win can write good ones over
// them.
LevelRecord ReadRecord(const PreferenceStore& prefs, Mode mode, int level) {
  LevelRecord record;
  record.bestMs = prefs.GetInt(BestTimeKey(mode, level));
  record.stars = prefs.GetInt(StarsKey(mode, level));
  if (record.bestMs < 0) record.bestMs = 0;
  if (record.stars < 0 || record.stars > kMaxStars) record.stars = 0;
  return record;
}

std::string RelaxedWinsKey(Mode mode, int level) {
  return ModeKey(mode) + std::to_string(level) + ".relaxed";
}

// No level number here: this is one value per mode.
std::string RelaxedProgressKey(Mode mode) { return ModeKey(mode) + std::string("relaxedLevel"); }

int ReadRelaxedWins(const PreferenceStore& prefs, Mode mode, int level) {
  const int wins = prefs.GetInt(RelaxedWinsKey(mode, level));
  return wins > 0 ? wins : 0;
}

int ReadRelaxedProgress(const PreferenceStore& prefs, Mode mode) {
  const int progress = prefs.GetInt(RelaxedProgressKey(mode));
  return progress > 0 ? progress : 0;
}

// Changes nothing in the store itself: the new values are appended to `writes` for the caller to
// apply. The best time and stars are left alone.
LevelResult CountRelaxedWin(const PreferenceStore& prefs, Mode mode, int level,
                            PreferenceWrites& writes) {
  LevelResult result;
  result.level = level;
  result.relaxed = true;
  const int wins = ReadRelaxedWins(prefs, mode, level);
  // A count at the top of the range stays there rather than wrapping to "never".
  writes.emplace_back(RelaxedWinsKey(mode, level), wins < INT_MAX ? wins + 1 : wins);
  // The value is the level after the furthest one won: winning level 4 stores 5, and replaying
  // level 2 then leaves it at 5.
  if (level >= ReadRelaxedProgress(prefs, mode)) {
    writes.emplace_back(RelaxedProgressKey(mode), level + 1);
  }
  return result;
}

int StarsWon(const PreferenceStore& prefs, Mode mode, int levelCount) {
  int stars = 0;
  for (int i = 0; i < levelCount; ++i) stars += ReadRecord(prefs, mode, i).stars;
  return stars;
}

LevelResult ScoreWin(const PreferenceStore& prefs, Mode mode, int level, double seconds,
                     double secondsLeft, const StarRule& rule, PreferenceWrites& writes) {
  const LevelRecord before = ReadRecord(prefs, mode, level);
  LevelResult result;
  result.level = level;
  result.timeMs = ToMilliseconds(seconds);
  result.stars = StarsFor(seconds, secondsLeft, rule);
  result.par = rule.par;
  // A stored 0 means no earlier win, so any time beats it; an equal time is not a new best.
  result.newBest = before.bestMs == 0 || result.timeMs < before.bestMs;
  result.bestMs = result.newBest ? result.timeMs : before.bestMs;
  result.previousBestMs = before.bestMs;
  if (result.newBest) writes.emplace_back(BestTimeKey(mode, level), result.timeMs);
  // Judged apart from the time, so a win that sets no best can still raise the stars, and a poorer
  // one never lowers them.
  if (result.stars > before.stars) writes.emplace_back(StarsKey(mode, level), result.stars);
  return result;
}

std::string FormatTimeAgainst(int ms, int bestMs) {
  // Compared as shown, in hundredths, so "12.34 s" against "12.34 s" is never "0.00 s faster".
  const int shown = (ms + 5) / 10 - (bestMs + 5) / 10;
  if (shown == 0) return Tr("Same as your best");
  const std::string by = FormatLevelTime(std::abs(shown) * 10);
  return shown < 0 ? Tr("{1} faster", by) : Tr("{1} slower", by);
}

std::string FormatLevelTime(int ms) {
  if (ms < 0) ms = 0;
  // Rounded before the split into minutes, so 59996 ms becomes 6000 hundredths and reads
  // "1:00.00", not "60.00 s".
  const int hundredths = (ms + 5) / 10;
  const int minutes = hundredths / 6000;
  const int rest = hundredths % 6000;
  // The decimal mark and the unit are the language's: "12.34 s", "12,34 s", "12,34 с".
  if (minutes > 0) {
    return Tr("{1}:{2}.{3}", minutes, TwoDigits(rest / 100), TwoDigits(rest % 100));
  }
  return Tr("{1}.{2} s", rest / 100, TwoDigits(rest % 100));
}

std::string FormatShortTime(int ms) {
  if (ms < 0) ms = 0;
  // Rounds up, so only 0 ms shows as zero: 1 ms reads "0.1 s". 59901 ms reaches 600 tenths and
  // switches to whole seconds, also rounded up, as "1:00".
  const int tenths = (ms + 99) / 100;
  if (tenths < 600) return Tr("{1}.{2} s", tenths / 10, tenths % 10);
  const int seconds = (ms + 999) / 1000;
  return std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

}  // namespace tw
