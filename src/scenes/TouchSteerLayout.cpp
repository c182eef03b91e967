// SPDX-License-Identifier: MIT
#include "scenes/TouchSteerLayout.h"

#include "platform/Catalogue.h"
#include "play/GameView.h"
#include "play/HoldToPause.h"
#include "play/TouchSteer.h"
#include "scenes/UiStyle.h"

namespace tw {

using namespace ui;

// Builds the stick's canvas and its three pictures, then adds one TouchSteer component to the
// canvas object and gives it handles to them. The pictures come first because that component's
// fields refer to them. They are switched off one by one while the canvas object stays active, so
// hiding them does not disable the components on it. TouchSteer and HoldToPause both work on the
// same GameView.
void BuildTouchSteer(Engine& engine, GameView& game) {
  SceneObject& canvasObj = engine.CreateObject("TouchSteer");
  Canvas& canvas = canvasObj.AddComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = -1;      // under the in-play controls and every panel
  constexpr Vec2 kOrigin{0, 0};  // placed in canvas units from the bottom-left corner
  constexpr float kRing = TouchSteer::kRadius * 2;
  constexpr float kKnob = 120;
  SceneObject& ring = Shape(engine, canvasObj, "Ring", kOrigin, {}, {kRing, kRing},
                            Color{1, 1, 1, 0.14f}, kRing * 0.5f);
  // Element sets the pivot to the anchor, here the bottom-left corner. Moving it to the centre
  // makes a position mean the circle's middle, so ring and knob line up although their sizes
  // differ.
  ring.GetComponent<RectTransform>()->pivot = kCentre;
  SceneObject& knob = Shape(engine, canvasObj, "Knob", kOrigin, {}, {kKnob, kKnob},
                            Color{1, 1, 1, 0.4f}, kKnob * 0.5f);
  knob.GetComponent<RectTransform>()->pivot = kCentre;

  // Under the clock, clear of the hint bubbles at the bottom.
  SceneObject& notice =
      Shape(engine, canvasObj, "Notice", kTopCentre, {0, -300}, {940, 100}, kHud, 50);
  Label(engine, notice, "Text", Tr("No motion sensor: drag on the board to steer"), kSmallSize,
        kInk, kCentre, {0, 0}, {900, 90});

  for (SceneObject* obj : {&ring, &knob, &notice}) obj->SetActive(false);
  auto& steer = canvasObj.AddComponent<TouchSteer>();
  steer.game = ComponentHandle<GameView>(game);
  steer.ring = ObjectHandle(ring);
  steer.knob = ObjectHandle(knob);
  steer.notice = ObjectHandle(notice);
  canvasObj.AddComponent<HoldToPause>().game = ComponentHandle<GameView>(game);
}

}  // namespace tw
