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
  constexpr auto one = AchievementIds<Mode::ONE>();
  constexpr auto two = AchievementIds<Mode::TWO>();
  for (std::size_t i = 0; i < 13; ++i) {
    table[i] = {one[i], Mode::ONE, kAchievementThresholds[i], kTitles[i]};
    table[13 + i] = {two[i], Mode::TWO, kAchievementThresholds[i], kTitlesTwo[i]};
  }
  return table;
}

}  // namespace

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
