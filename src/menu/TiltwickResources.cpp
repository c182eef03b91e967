// SPDX-License-Identifier: MIT
#include "menu/TiltwickResources.h"

#include <cstring>

namespace tw {

namespace {

constexpr std::array<const char*, 13> kTitles = {
    "First Roll",     "Getting the Hang", "Ten Mazes",      "Fifteen Mazes", "Twenty Mazes",
    "Quarter Way",    "Thirty Mazes",     "Thirty-Five",    "Forty Mazes",   "Forty-Five",
    "Half a Hundred", "Fifty-Five",       "Tiltwick Master"};
constexpr std::array<const char*, 13> kTitlesTwo = {
    "First Key",       "Key Holder",       "Ten Locks",         "Fifteen Locks", "Twenty Locks",
    "Quarter Keyring", "Thirty Locks",     "Thirty-Five Locks", "Forty Locks",   "Forty-Five Locks",
    "Fifty Locks",     "Fifty-Five Locks", "Keymaster"};

std::array<AchievementInfo, 26> MakeTable() {
  std::array<AchievementInfo, 26> table{};
  constexpr auto one = AchievementIds(Mode::ONE);
  constexpr auto two = AchievementIds(Mode::TWO);
  for (std::size_t i = 0; i < 13; ++i) {
    table[i] = {one[i], Mode::ONE, kAchievementThresholds[i], kTitles[i]};
    table[13 + i] = {two[i], Mode::TWO, kAchievementThresholds[i], kTitlesTwo[i]};
  }
  return table;
}

}  // namespace

std::string AchievementGoal(const AchievementInfo& a) {
  return std::string(a.title) + ": " + std::to_string(a.levels) +
         (a.mode == Mode::ONE ? " Classic level" : " Keys level") + (a.levels == 1 ? "" : "s");
}

std::string AchievementProgress(const AchievementInfo& a, int completed) {
  int done = completed < 0 ? 0 : (completed > a.levels ? a.levels : completed);
  return std::to_string(done) + " of " + std::to_string(a.levels) +
         (a.levels == 1 ? " level" : " levels");
}

const char* AchievementProgressKey(const AchievementInfo& a) {
  // The menus' own keys: the stored progress is the number of levels completed in order.
  return a.mode == Mode::ONE ? "level" : "levels";
}

const std::array<AchievementInfo, 26>& AllAchievements() {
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
