// A small toast when an achievement unlocks: the moment the mode's progress reaches one of
// the thresholds (a first completion, never a replay), "Achievement unlocked: Ten Mazes"
// slides up for a few seconds, one achievement after another.
#pragma once

#include <vector>

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

template <Mode M>
class MenuViewOf;

template <Mode M>
class AchievementToastOf : public Behaviour<AchievementToastOf<M>> {
 public:
  static constexpr float kShowSeconds = 3;
  static constexpr float kFadeSeconds = 0.4f;

  ComponentHandle<MenuViewOf<M>> menu;
  // The toast: a canvas element with a UIImage and a "Text" child label; hidden at rest.
  ObjectHandle toast;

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

extern template class AchievementToastOf<Mode::ONE>;
extern template class AchievementToastOf<Mode::TWO>;

}  // namespace tw
