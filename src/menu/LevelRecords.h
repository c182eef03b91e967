// SPDX-License-Identifier: MIT
// The player's records, per level and mode: the best time and the most stars won. They live
// in the preference store beside the progress keys ("level", "levels", which keep their
// meaning), under keys of their own, so a save from before records simply has none:
//   "classic.<i>.bestMs", "keys.<i>.bestMs"  the best time, in milliseconds
//   "classic.<i>.stars",  "keys.<i>.stars"   the most stars won, 1 to 3
// with <i> the 0-based level index, as the progress keys count levels.
//
// Wins in relaxed play (no clock) are kept apart, beside them, so they never set a record,
// win stars, or count towards the achievements (which follow the progress keys):
//   "classic.<i>.relaxed", "keys.<i>.relaxed"   how many times the level was won relaxed
//   "classic.relaxedLevel", "keys.relaxedLevel" one more than the highest level won relaxed
// A relaxed win opens the next level as any win does: the level grid opens levels up to the
// larger of the progress key and the relaxed one.
//
// Stars are earned by skill. A level of the shipped packs has a par time: what a fast run
// that knows the way takes (the bot's time with a person's margin). Three stars for a win at
// or under par; two for a win at a newcomer's pace, with a fifth of the limit still on the
// clock (the limit, plus the time boosts' seconds, less the time taken), which a person who
// knows the route reaches on every shipped level (its limit is at least 1.3 times their
// time); one for any win. A level without a par (a player's own map, a shared link) keeps the
// clock's rule: three stars from a fifth of the limit left, two from a tenth. A level without
// a limit gives three stars to every win.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Mode.h"

namespace tw {

class PreferenceStore;

inline constexpr int kMaxStars = 3;
// The share of the limit left on the clock that wins two stars on a level with a par (a
// newcomer's pace), and on a level without one two and three stars; any win earns one.
inline constexpr double kNewcomerShare = 0.20;
inline constexpr double kTwoStarShare = 0.10;
inline constexpr double kThreeStarShare = 0.20;

// What a level's stars are measured against: its limit and its par, in seconds (0: none).
struct StarRule {
  int timeLimit = 0;
  int par = 0;
};

int StarsFor(double seconds, double secondsLeft, const StarRule& rule);

std::string BestTimeKey(Mode mode, int level);
std::string StarsKey(Mode mode, int level);
std::string RelaxedWinsKey(Mode mode, int level);
std::string RelaxedProgressKey(Mode mode);
// A damaged value (negative) reads as none.
int ReadRelaxedWins(const PreferenceStore& prefs, Mode mode, int level);
int ReadRelaxedProgress(const PreferenceStore& prefs, Mode mode);
// "classic.<i>.timeOuts": how often the clock ran out on a level, for the offer to show
// the way (MenuView::OffersWay).
std::string TimeOutsKey(Mode mode, int level);

struct LevelRecord {
  int bestMs = 0;  // 0: never won since records began
  int stars = 0;   // 0: none yet
};
// A damaged value (negative, or stars above three) reads as no record.
LevelRecord ReadRecord(const PreferenceStore& prefs, Mode mode, int level);
// Stars won over levels [0, levelCount).
int StarsWon(const PreferenceStore& prefs, Mode mode, int levelCount);

// One win, as the level-complete panel shows it.
struct LevelResult {
  int level = -1;
  int timeMs = 0;  // this win
  int stars = 0;   // this win
  int bestMs = 0;  // the record after this win
  bool newBest = false;
  int par = 0;             // the level's par in seconds; 0: none
  int previousBestMs = 0;  // the record before this win; 0 for none
  bool relaxed = false;    // won without the clock: no time, stars or record
  // False when the win could not be kept (its save failed, or the browser refuses its
  // storage): the panel then says so, and claims no record.
  bool kept = true;
};

using PreferenceWrites = std::vector<std::pair<std::string, int>>;

// Scores a win of `seconds` with `secondsLeft` on the clock against what is stored, and
// appends the record's changed keys to `writes` for the caller to save in one go with the
// progress. A slower win keeps the better time; stars only ever grow.
LevelResult ScoreWin(const PreferenceStore& prefs, Mode mode, int level, double seconds,
                     double secondsLeft, const StarRule& rule, PreferenceWrites& writes);

// A win of `level` in relaxed play: appends its count and, when it opens a level, the
// relaxed progress to `writes`, for the caller to save with the rest.
LevelResult CountRelaxedWin(const PreferenceStore& prefs, Mode mode, int level,
                            PreferenceWrites& writes);

// "12.34 s", or "1:05.20" from a minute on.
std::string FormatLevelTime(int ms);
// The short form a level button has room for: "9.8 s", "59.9 s", then "1:05" (tenths and
// seconds rounded up, so a time under par never reads as over it).
std::string FormatShortTime(int ms);
// How a time of `ms` stands against `bestMs`: "0.84 s faster", "1.02 s slower", or "Same as
// your best" (to the hundredth shown).
std::string FormatTimeAgainst(int ms, int bestMs);

}  // namespace tw
