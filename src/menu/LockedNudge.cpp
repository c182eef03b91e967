// SPDX-License-Identifier: MIT
#include "menu/LockedNudge.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

void LockedNudge::Nudge() {
  left_ = kSeconds;
  if (AudioSource* knock = sound.Get()) knock->Play();
}

void LockedNudge::Update() {
  if (left_ <= 0) return;
  left_ -= gameObject().engine().DeltaTime();
  if (left_ <= 0) {
    left_ = 0;
    Place(0);
    return;
  }
  // Under reduced motion the knock alone says it is locked.
  if (MotionReduced(gameObject().engine())) return;
  const float t = kSeconds - left_;
  const float fade = left_ / kSeconds;
  Place(amplitude * fade * std::sin(2 * 3.14159265f * kWobblesPerSecond * t));
}

void LockedNudge::OnDisable() {
  left_ = 0;
  Place(0);
}

void LockedNudge::Place(float x) {
  // The grid places buttons by their local position; the wobble rides on the anchored one.
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition.x = x;
}

}  // namespace tw
