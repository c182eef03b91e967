// SPDX-License-Identifier: MIT
// What the finished level's panels say, written from the menu's last result whenever it
// changes: the level-complete panel's heading, stars and time (with the best time, or "New
// best!", or that the win could not be kept; a relaxed win has neither and says so), and the
// out-of-time panel's word on how close the player came.
#pragma once

#include <string>

#include "menu/LevelRecords.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace tw {

class MenuView;
class GameView;

class LevelCompleteCard : public Behaviour<LevelCompleteCard> {
 public:
  ComponentHandle<MenuView> menu;
  ComponentHandle<Text> heading;
  ComponentHandle<Text> time;
  ComponentHandle<UIImage> stars[kMaxStars];
  Color won{1, 1, 1, 1};
  Color missing{1, 1, 1, 0.2f};

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shownVersion_ = -1; }

  // "12.34 s  Best 11.02 s", or "12.34 s  New best!", then "  Par 12 s" on a level with a par;
  // "12.34 s  This result could not be kept" when its save failed.
  static std::string TimeLine(const LevelResult& result);

 private:
  void Refresh();
  int shownVersion_ = -1;
};

class OutOfTimeCard : public Behaviour<OutOfTimeCard> {
 public:
  ComponentHandle<MenuView> menu;
  ComponentHandle<GameView> game;
  ComponentHandle<Text> closeness;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shownVersion_ = -1; }

  // "So close! The exit was 1 cell away", "The key was 6 cells away", "" when unknown.
  static std::string Closeness(int cellsLeft, bool keyLeft);

 private:
  void Refresh();
  int shownVersion_ = -1;
};

}  // namespace tw
