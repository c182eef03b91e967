// SPDX-License-Identifier: MIT
// The identifiers of the 26 achievements on the game service, 13 per mode. The constant's
// name is the achievement's key; its value is the identifier the game service knows it by.
// Mode-two keys end in _ii.
#pragma once

#include <array>
#include <string>

#include "base/Mode.h"

namespace tw {

class TiltwickResources {
 public:
  TiltwickResources() = delete;

  static constexpr const char* achievement_first = "tiltwick.classic.first";
  static constexpr const char* achievement_five = "tiltwick.classic.five";
  static constexpr const char* achievement_ten = "tiltwick.classic.ten";
  static constexpr const char* achievement_fifteen = "tiltwick.classic.fifteen";
  static constexpr const char* achievement_twenty = "tiltwick.classic.twenty";
  static constexpr const char* achievement_twenty_five = "tiltwick.classic.twenty_five";
  static constexpr const char* achievement_thirty = "tiltwick.classic.thirty";
  static constexpr const char* achievement_thirty_five = "tiltwick.classic.thirty_five";
  static constexpr const char* achievement_forty = "tiltwick.classic.forty";
  static constexpr const char* achievement_forty_five = "tiltwick.classic.forty_five";
  static constexpr const char* achievement_fifty = "tiltwick.classic.fifty";
  static constexpr const char* achievement_fifty_five = "tiltwick.classic.fifty_five";
  static constexpr const char* achievement_tiltwicks = "tiltwick.classic.tiltwicks";

  static constexpr const char* achievement_first_ii = "tiltwick.keys.first";
  static constexpr const char* achievement_five_ii = "tiltwick.keys.five";
  static constexpr const char* achievement_ten_ii = "tiltwick.keys.ten";
  static constexpr const char* achievement_fifteen_ii = "tiltwick.keys.fifteen";
  static constexpr const char* achievement_twenty_ii = "tiltwick.keys.twenty";
  static constexpr const char* achievement_twenty_five_ii = "tiltwick.keys.twenty_five";
  static constexpr const char* achievement_thirty_ii = "tiltwick.keys.thirty";
  static constexpr const char* achievement_thirty_five_ii = "tiltwick.keys.thirty_five";
  static constexpr const char* achievement_forty_ii = "tiltwick.keys.forty";
  static constexpr const char* achievement_forty_five_ii = "tiltwick.keys.forty_five";
  static constexpr const char* achievement_fifty_ii = "tiltwick.keys.fifty";
  static constexpr const char* achievement_fifty_five_ii = "tiltwick.keys.fifty_five";
  static constexpr const char* achievement_tiltwicks_ii = "tiltwick.keys.tiltwicks";
};

// One achievement as a list of them shows it (the desktop game service's overlay).
struct AchievementInfo {
  const char* id;
  Mode mode;
  int levels;  // completed levels of its mode that earn it
  const char* title;
};

// Completed levels that earn each of a mode's achievements, in the order they are reported.
inline constexpr std::array<int, 13> kAchievementThresholds = {1,  5,  10, 15, 20, 25, 30,
                                                               35, 40, 45, 50, 55, 60};

// A mode's 13 identifiers, in threshold order.
constexpr std::array<const char*, 13> AchievementIds(Mode mode) {
  using R = TiltwickResources;
  if (mode == Mode::ONE) {
    return {R::achievement_first,      R::achievement_five,        R::achievement_ten,
            R::achievement_fifteen,    R::achievement_twenty,      R::achievement_twenty_five,
            R::achievement_thirty,     R::achievement_thirty_five, R::achievement_forty,
            R::achievement_forty_five, R::achievement_fifty,       R::achievement_fifty_five,
            R::achievement_tiltwicks};
  }
  return {
      R::achievement_first_ii,      R::achievement_five_ii,        R::achievement_ten_ii,
      R::achievement_fifteen_ii,    R::achievement_twenty_ii,      R::achievement_twenty_five_ii,
      R::achievement_thirty_ii,     R::achievement_thirty_five_ii, R::achievement_forty_ii,
      R::achievement_forty_five_ii, R::achievement_fifty_ii,       R::achievement_fifty_five_ii,
      R::achievement_tiltwicks_ii};
}

// What an achievement asks, for a list: "Ten Mazes: 10 Classic levels".
std::string AchievementGoal(const AchievementInfo& achievement);
// How far the player is towards it with `completed` levels of its mode: "7 of 10 levels".
std::string AchievementProgress(const AchievementInfo& achievement, int completed);
// The progress key ("level" or "levels") of the achievement's mode.
const char* AchievementProgressKey(const AchievementInfo& achievement);

// All 26, mode one first, each with a title fit for a list.
const std::array<AchievementInfo, 26>& AllAchievements();
// The entry of an identifier, or nullptr for one this game does not have.
const AchievementInfo* FindAchievement(const char* id);

}  // namespace tw
