// SPDX-License-Identifier: MIT
#include "scenes/AchievementToast.h"

#include <string>

#include "menu/MenuView.h"
#include "menu/TiltwickResources.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace tw {

// Turns a rise in the menu's top level into a queue of toasts shown one at a time. Update compares
// the level with the last one seen and queues the index of each threshold crossed; it then hides
// the toast during play, or ages the one on screen and hands the next index to Show. shownFor_
// ties these together: negative means the toast is free, otherwise it is the seconds shown so far.
std::string AchievementToast::Caption(const char* title) {
  return Tr("Achievement unlocked") + "\n" + Tr(title);
}

void AchievementToast::Update() {
  MenuView* m = menu.Get();
  // A level from outside earns nothing.
  if (!m || !m->KeepsRecords()) return;
  int top = m->TopLevel();
  // The progress the scene starts with was earned before: nothing to celebrate.
  if (!primed_) {
    primed_ = true;
    lastTop_ = top;
    pending_.reserve(kAchievementThresholds.size());
  }
  if (top > lastTop_) {
    for (std::size_t i = 0; i < kAchievementThresholds.size(); ++i) {
      int t = kAchievementThresholds[i];
      // Open below and closed above: going from 9 to 10 queues a threshold of 10, and the next
      // frame, with both at 10, does not. A jump over several queues them in table order.
      if (lastTop_ < t && t <= top) pending_.push_back(static_cast<int>(i));
    }
  }
  lastTop_ = top;

  const SceneObject* controls = inPlay.Get();
  // Play cuts a visible toast short, but the return leaves pending_ alone, so queued ones wait
  // until the controls are gone.
  if (controls && controls->ActiveInHierarchy()) {
    if (shownFor_ >= 0) {
      shownFor_ = -1;
      if (SceneObject* t = toast.Get()) t->SetActive(false);
    }
    return;
  }
  if (shownFor_ >= 0) {
    shownFor_ += Engine::Current().DeltaTime();
    float left = kShowSeconds - shownFor_;
    if (left <= 0) {
      shownFor_ = -1;
      if (SceneObject* t = toast.Get()) t->SetActive(false);
    } else {
      // The last 0.4 of the 3 seconds fade: with 0.1 left, alpha is 0.25.
      SetAlpha(left < kFadeSeconds ? left / kFadeSeconds : 1.0f);
      // Still until its fade: the frame loop may rest till then.
      Engine::Current().WakeWithin(left > kFadeSeconds ? left - kFadeSeconds : 0);
    }
  }
  // A successful Show sets shownFor_ to 0 and ends the loop; an entry that cannot be shown is
  // dropped and the next one tried in the same frame.
  while (shownFor_ < 0 && !pending_.empty()) {
    int next = pending_.front();
    pending_.erase(pending_.begin());
    // A win taken back (restarted in the second after the last ball) earned nothing.
    if (kAchievementThresholds[static_cast<std::size_t>(next)] <= top) Show(next);
  }
}

void AchievementToast::Show(int index) {
  SceneObject* t = toast.Get();
  const MenuView* m = menu.Get();
  if (!t || !m) return;
  // A threshold's index is also the index into the mode's achievement ids, so the two tables must
  // keep the same order.
  const AchievementInfo* a =
      FindAchievement(AchievementIds(m->mode())[static_cast<std::size_t>(index)]);
  if (!a) return;
  if (SceneObject* text = t->FindChild("Text")) {
    if (Text* label = text->GetComponent<Text>()) {
      label->text = Caption(a->title);
    }
  }
  shownFor_ = 0;
  // The previous toast's fade left the alpha low.
  SetAlpha(1);
  t->SetActive(true);
}

void AchievementToast::SetAlpha(float alpha) {
  SceneObject* t = toast.Get();
  if (!t) return;
  if (UIImage* pill = t->GetComponent<UIImage>()) pill->color.a = alpha;
  if (SceneObject* text = t->FindChild("Text")) {
    if (Text* label = text->GetComponent<Text>()) label->color.a = alpha;
  }
}

// Clearing primed_ makes the next Update take the level it finds as its starting point.
void AchievementToast::ResetComputedState() {
  primed_ = false;
  lastTop_ = 0;
  pending_.clear();
  shownFor_ = -1;
}

}  // namespace tw
