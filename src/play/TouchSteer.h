// SPDX-License-Identifier: MIT
// The touch stick: a finger (or the mouse) put down on the board, away from every button,
// becomes a stick centred under it; dragging it away pushes the ball as a tilt of the same
// size would, full at the stick's edge. It steers while the level is in play and the
// player's steering allows touch (Input::TouchSteers), and lets go when the finger does,
// the level pauses or ends. A touch screen without a motion sensor says once a level that
// it steers by touch, since its player expected to tilt.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class GameView;

class TouchSteer : public Behaviour<TouchSteer> {
 public:
  // Canvas units from the stick's middle to its edge: a thumb's easy reach.
  static constexpr float kRadius = 170;
  static constexpr float kNoticeSeconds = 4;

  ComponentHandle<GameView> game;
  ObjectHandle ring;    // drawn under the finger while it steers (its size: 2 * kRadius)
  ObjectHandle knob;    // under the finger itself, inside the ring
  ObjectHandle notice;  // "steer by touch" on a touch screen without a sensor

  // The push of a drag from `origin` to `finger` (screen pixels, y up) at `pixelsPerUnit`.
  static Vec2 Push(Vec2 origin, Vec2 finger, float pixelsPerUnit);

  void Update() override;
  void OnDisable() override;

 private:
  void Release();
  void Show(Vec2 finger, float pixelsPerUnit);

  std::optional<Vec2> origin_;  // screen pixels, while a finger holds the stick
  bool wasInPlay_ = false;
  float noticeLeft_ = 0;
};

}  // namespace tw
