// SPDX-License-Identifier: MIT
#include "play/HoldToPause.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"

namespace tw {

// Turns a still press on the board into a call to PauseMenu. A press off the buttons sets origin_,
// later updates add up held_, and moving too far, lifting the finger or leaving play clears
// origin_. A cleared hold needs a new press to begin again.
void HoldToPause::Update() {
  Engine& engine = gameObject().engine();
  const Input& input = engine.input();
  GameView* view = game.Get();
  SceneObject* controls = view ? view->returnMenu.Get() : nullptr;
  SceneObject* pausePanel = view ? view->pauseMenu.Get() : nullptr;
  const bool inPlay = controls && controls->ActiveInHierarchy() &&
                      !(pausePanel && pausePanel->ActiveSelf()) && engine.TimeScale() > 0 &&
                      !view->Watching();
  if (!inPlay || !input.PointerDown()) {
    origin_.reset();
    return;
  }
  const Camera& cam = engine.mainCamera();
  if (!origin_ && !input.PointerPresses().empty()) {
    // A press on a button is the button's; anywhere else on the board may become a hold.
    std::vector<UIElement> elements = LayoutUI(engine, cam.pixelWidth, cam.pixelHeight);
    for (Vec2 press : input.PointerPresses()) {
      if (ButtonUnder(elements, press)) continue;
      origin_ = press;
      held_ = 0;
      break;
    }
    // Timing starts with the next update, so the frame of the press adds nothing to held_.
    return;
  }
  if (!origin_) return;
  float scale = 1;
  for (const SceneObject* o = &gameObject(); o; o = o->Parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>()) {
      scale = canvas->ScaleFor(cam.pixelWidth, cam.pixelHeight);
      break;
    }
  }
  // The slop is in canvas units: at a scale of 0.5 it allows 12 screen pixels.
  if ((input.PointerPosition() - *origin_).Magnitude() > kSlop * scale) {
    // Moved: this press steers, whatever it does from here.
    origin_.reset();
    return;
  }
  held_ += engine.RealDeltaTime();
  if (held_ >= kHoldSeconds) {
    // Cleared before pausing, so one press pauses once.
    origin_.reset();
    view->PauseMenu();
    return;
  }
  engine.WakeWithin(kHoldSeconds - held_);
}

}  // namespace tw
