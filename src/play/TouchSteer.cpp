// SPDX-License-Identifier: MIT
#include "play/TouchSteer.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"

namespace tw {

namespace {

// Steers the ball from a finger drag and draws the stick under it. While the level is in play, a
// press off the buttons fixes origin_, and each Update sends the push from there to Input and
// moves ring and knob to match. Release undoes both, and runs when the finger lifts, play stops or
// the component is disabled.
void Place(const ObjectHandle& handle, Vec2 canvasPos, bool shown) {
  SceneObject* obj = handle.Get();
  if (!obj) return;
  if (obj->ActiveSelf() != shown) obj->SetActive(shown);
  if (auto* rect = obj->GetComponent<RectTransform>()) rect->anchoredPosition = canvasPos;
}

// Screen pixels per canvas unit of the canvas `obj` is drawn on.
float PixelsPerUnit(const SceneObject* obj, int width, int height) {
  for (const SceneObject* o = obj; o; o = o->Parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>()) return canvas->ScaleFor(width, height);
  }
  return 1;
}

}  // namespace

Vec2 TouchSteer::Push(Vec2 origin, Vec2 finger, float pixelsPerUnit) {
  // At 2 pixels per unit the edge is 340 pixels away, so a drag of 170 pixels right gives (0.5,
  // 0). Longer drags keep their direction but are cut to length 1.
  Vec2 push = (finger - origin) * (1.0f / (kRadius * pixelsPerUnit));
  float length = push.Magnitude();
  return length > 1 ? push * (1.0f / length) : push;
}

void TouchSteer::Update() {
  Engine& engine = gameObject().engine();
  Input& input = engine.input();
  GameView* view = game.Get();
  SceneObject* controls = view ? view->returnMenu.Get() : nullptr;
  SceneObject* pausePanel = view ? view->pauseMenu.Get() : nullptr;
  bool inPlay = controls && controls->ActiveInHierarchy() &&
                !(pausePanel && pausePanel->ActiveSelf()) && engine.TimeScale() > 0;

  // Said at the start of each level, while it matters: the player chose to tilt.
  if (inPlay && !wasInPlay_) {
    // Decided only on the update where play begins; later updates just count the time down.
    bool noSensor = input.IsDesktopDevelopment() && input.TouchScreen();
    noticeLeft_ = noSensor && input.Tuning().steering != Steering::TOUCH ? kNoticeSeconds : 0;
  }
  wasInPlay_ = inPlay;
  noticeLeft_ = inPlay ? noticeLeft_ - engine.DeltaTime() : 0;
  if (noticeLeft_ > 0) engine.WakeWithin(noticeLeft_);
  if (SceneObject* n = notice.Get(); n && n->ActiveSelf() != (noticeLeft_ > 0)) {
    n->SetActive(noticeLeft_ > 0);
  }

  if (!inPlay || !input.TouchSteers()) {
    Release();
    return;
  }
  const Camera& cam = engine.mainCamera();
  float scale = PixelsPerUnit(ring.Get(), cam.pixelWidth, cam.pixelHeight);
  // Presses are ignored while a stick is held, so a second finger cannot move its centre.
  if (!origin_ && !input.PointerPresses().empty()) {
    // A press on a button is the button's; anywhere else on the board starts the stick.
    std::vector<UIElement> elements = LayoutUI(engine, cam.pixelWidth, cam.pixelHeight);
    for (Vec2 press : input.PointerPresses()) {
      if (ButtonUnder(elements, press)) continue;
      origin_ = press;
      break;
    }
  }
  if (!origin_) return;
  // A press already lifted by this update ends here without ever steering.
  if (!input.PointerDown()) {
    Release();
    return;
  }
  input.SetTouchSteer(Push(*origin_, input.PointerPosition(), scale));
  Show(input.PointerPosition(), scale);
}

void TouchSteer::Show(Vec2 finger, float pixelsPerUnit) {
  float k = 1.0f / pixelsPerUnit;
  Vec2 push = Push(*origin_, finger, pixelsPerUnit);
  Place(ring, *origin_ * k, true);
  // The knob uses the limited push, so it stops at the ring's edge however far the finger goes.
  Place(knob, *origin_ * k + push * kRadius, true);
}

void TouchSteer::Release() {
  // Input keeps the last push it was given, so it has to be cleared here or the ball would go on
  // being steered.
  if (origin_ || gameObject().engine().input().TouchSteer()) {
    gameObject().engine().input().SetTouchSteer(std::nullopt);
  }
  origin_.reset();
  Place(ring, {}, false);
  Place(knob, {}, false);
}

void TouchSteer::OnDisable() {
  Release();
  noticeLeft_ = 0;
}

}  // namespace tw
