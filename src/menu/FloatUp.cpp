// SPDX-License-Identifier: MIT
#include "menu/FloatUp.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

void FloatUp::Start() {
  text = GetComponent<Text>();
  StartTask(Fade());
}

void FloatUp::Update() {
  SceneObject& self = gameObject();
  // Under reduced motion the text stays where it appeared, and fades there.
  if (MotionReduced(self.engine())) return;
  float step = speed * self.engine().DeltaTime();
  self.SetPosition(self.Position() + self.Up() * step);
}

Task FloatUp::Fade() {
  // A zero (or, from a bad template, negative) duration fades at once: the text shows for
  // the one frame before the task's first resumption, even while the game is paused.
  float fadespeed = fadeDuration > 0 ? 1.0f / fadeDuration : std::numeric_limits<float>::infinity();
  Color c = text ? text->color : Color::White();
  float t = 0;
  for (;;) {
    c.a = Lerp(1.0f, 0.0f, t);
    if (Text* label = text.Get()) label->color = c;
    co_await NextFrame();
    SceneObject& self = gameObject();
    float dt = self.engine().DeltaTime();
    // inf x 0 (paused) would be NaN: an instant fade ends at its first resumption.
    t += fadespeed == std::numeric_limits<float>::infinity() ? 1.0f : dt * fadespeed;
    if (t >= 1) {
      self.engine().Destroy(self);
      // Destruction lands after this frame is drawn; hiding now keeps the finished text
      // off that last frame.
      self.SetActive(false);
      co_return;
    }
  }
}

}  // namespace tw
