// SPDX-License-Identifier: MIT
#include "menu/TiltwickResources.h"

#include <cstring>

#include "platform/Catalogue.h"

namespace tw {

namespace {

// Builds the achievement table and answers lookups and display text from it. Position ties the
// data together: entry i of the titles, the thresholds and a mode's identifiers describe the same
// achievement, so an insertion or reordering has to be made in all of them. Titles are stored
// untranslated and go through Tr each time a goal is written.
constexpr std::array<const char*, 13> kTitles = {
    TrMark("First Roll"),     TrMark("Getting the Hang"), TrMark("Ten Mazes"),
    TrMark("Fifteen Mazes"),  TrMark("Twenty Mazes"),     TrMark("Quarter Way"),
    TrMark("Thirty Mazes"),   TrMark("Thirty-Five"),      TrMark("Forty Mazes"),
    TrMark("Forty-Five"),     TrMark("Half a Hundred"),   TrMark("Fifty-Five"),
    TrMark("Tiltwick Master")};
constexpr std::array<const char*, 13> kTitlesTwo = {
    TrMark("First Key"),        TrMark("Key Holder"),        TrMark("Ten Locks"),
    TrMark("Fifteen Locks"),    TrMark("Twenty Locks"),      TrMark("Quarter Keyring"),
    TrMark("Thirty Locks"),     TrMark("Thirty-Five Locks"), TrMark("Forty Locks"),
    TrMark("Forty-Five Locks"), TrMark("Fifty Locks"),       TrMark("Fifty-Five Locks"),
    TrMark("Keymaster")};

std::array<AchievementInfo, 26> MakeTable() {
  std::array<AchievementInfo, 26> table{};
  constexpr auto one = AchievementIds(Mode::ONE);
  constexpr auto two = AchievementIds(Mode::TWO);
  for (std::size_t i = 0; i < 13; ++i) {
    // Mode one fills entries 0 to 12 and mode two 13 to 25: i = 2 gives the ten-level pair at 2
    // and 15.
    table[i] = {one[i], Mode::ONE, kAchievementThresholds[i], kTitles[i]};
    table[13 + i] = {two[i], Mode::TWO, kAchievementThresholds[i], kTitlesTwo[i]};
  }
  return table;
}

}  // namespace

std::string AchievementGoal(const AchievementInfo& a) {
  if (a.mode == Mode::ONE) {
    return TrN("{1}: {n} Classic level", "{1}: {n} Classic levels", a.levels, Tr(a.title));
  }
  return TrN("{1}: {n} Keys level", "{1}: {n} Keys levels", a.levels, Tr(a.title));
}

std::string AchievementProgress(const AchievementInfo& a, int completed) {
  // Clamped to what the achievement asks: 12 completed of 10 reads as 10 of 10, a negative count
  // as 0.
  int done = completed < 0 ? 0 : (completed > a.levels ? a.levels : completed);
  return TrN("{1} of {n} level", "{1} of {n} levels", a.levels, done);
}

const char* AchievementProgressKey(const AchievementInfo& a) {
  // The menus' own keys: the stored progress is the number of levels completed in order.
  return a.mode == Mode::ONE ? "level" : "levels";
}

const std::array<AchievementInfo, 26>& AllAchievements() {
  // Built on the first call and kept from then on, so pointers from FindAchievement stay valid.
  static const std::array<AchievementInfo, 26> table = MakeTable();
  return table;
}

const AchievementInfo* FindAchievement(const char* id) {
  if (!id) return nullptr;
  for (const AchievementInfo& a : AllAchievements()) {
    if (std::strcmp(a.id, id) == 0) return &a;
  }
  return nullptr;
}

}  // namespace tw
