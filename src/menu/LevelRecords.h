// SPDX-License-Identifier: MIT
// The player's records, per level and mode: the best time and the most stars won. They live
// in the preference store beside the progress keys ("level", "levels", which keep their
// meaning), under keys of their own, so a save from before records simply has none:
//   "classic.<i>.bestMs", "keys.<i>.bestMs"  the best time, in milliseconds
//   "classic.<i>.stars",  "keys.<i>.stars"   the most stars won, 1 to 3
// with <i> the 0-based level index, as the progress keys count levels.
//
// Stars come from the seconds still on the clock at the finish (the limit, plus the time
// boosts' seconds, less the time taken), as a share of the level's limit. The packs give
// each level at least 1.3 times the time of a person who knows the route (and at least 2.5
// times the bot's), so such a player finishes with 23% of the limit left or more: three
// stars are theirs from 20%, and a boost on a detour pays off in stars only when it costs less time
// than it gives. A level without a limit gives three stars to every win.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Mode.h"

namespace tw {

class PreferenceStore;

inline constexpr int kMaxStars = 3;
// The share of the limit left on the clock that wins two and three stars; any win earns one.
inline constexpr double kTwoStarShare = 0.10;
inline constexpr double kThreeStarShare = 0.20;

int StarsFor(double secondsLeft, int timeLimit);

std::string BestTimeKey(Mode mode, int level);
std::string StarsKey(Mode mode, int level);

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
};

using PreferenceWrites = std::vector<std::pair<std::string, int>>;

// Scores a win of `seconds` with `secondsLeft` on the clock against what is stored, and
// appends the record's changed keys to `writes` for the caller to save in one go with the
// progress. A slower win keeps the better time; stars only ever grow.
LevelResult ScoreWin(const PreferenceStore& prefs, Mode mode, int level, double seconds,
                     double secondsLeft, int timeLimit, PreferenceWrites& writes);

// "12.34 s", or "1:05.20" from a minute on.
std::string FormatLevelTime(int ms);

}  // namespace tw
