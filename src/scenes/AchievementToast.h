// SPDX-License-Identifier: MIT
// A small toast when an achievement unlocks: the moment the mode's progress reaches one of
// the thresholds (a first completion, never a replay), "Achievement unlocked" over "Ten Mazes"
// slides up for a few seconds, one achievement after another. It belongs to the menu screen
// where it was earned: it never shows over a level in play (a win in the second before the
// result card waits for the card), and one still up when the next level starts goes.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class MenuView;

class AchievementToast : public Behaviour<AchievementToast> {
 public:
  static constexpr float kShowSeconds = 3;
  static constexpr float kFadeSeconds = 0.4f;

  ComponentHandle<MenuView> menu;  // its mode is the toast's
  // The toast: a canvas element with a UIImage and a "Text" child label; hidden at rest.
  ObjectHandle toast;
  // The in-play controls: while they show, a level is in play.
  ObjectHandle inPlay;

  // What the toast says for an achievement: two lines, so that the longest name fits.
  static std::string Caption(const char* title);

  void Update() override;
  void ResetComputedState() override;

 private:
  void Show(int index);
  void SetAlpha(float alpha);

  bool primed_ = false;
  int lastTop_ = 0;
  std::vector<int> pending_;  // indices into the mode's thresholds
  float shownFor_ = -1;       // < 0: nothing on screen
};

}  // namespace tw
