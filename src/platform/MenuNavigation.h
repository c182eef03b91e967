// SPDX-License-Identifier: MIT
// Menus without a pointer: a gamepad's d-pad or stick (or the arrow keys) moves a visible
// focus between the buttons on screen, A (or Return) presses the focused one. B and Start
// are not handled here: the input backend turns them into the back and pause keys, so
// they take exactly the path of Escape and P.
//
// Focus goes only to buttons a press could reach now (the topmost under their middle, so a
// panel over a screen keeps the focus on the panel) that are interactable and navigable.
// It appears with the first move, goes when the pointer is used, follows to the panel or
// screen a press opened, and is looked for again when its button is gone or covered.
#pragma once

#include <optional>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class Button;
class Engine;
struct UIElement;

enum class NavDirection { UP, DOWN, LEFT, RIGHT };

// A held direction into single steps: one at once, then after a pause, then steadily,
// like a keyboard's repeat. Time is real seconds, passed in.
class DirectionRepeat {
 public:
  static constexpr float kFirstDelay = 0.4f;
  static constexpr float kInterval = 0.12f;
  // The step to take this frame, if any, for what is held now.
  std::optional<NavDirection> Update(std::optional<NavDirection> held, float dt);

 private:
  std::optional<NavDirection> held_;
  float untilNext_ = 0;
};

// A stick position (-1..1 each, y up) as a direction: the axis pushed further, once it is
// past half of its travel; nothing nearer the middle.
std::optional<NavDirection> StickDirection(Vec2 stick);

// The button that focus moves to from `from` in `direction` among `candidates`, read as
// the rows and columns the screen is laid out in. Sideways: the nearest button of its own
// row (their extents overlap up and down). Up or down: the nearest row above or below it,
// and in that row the button in its column (their extents overlap left and right), else
// the one whose middle is least to the side, then the first in reading order. A button
// that merely pokes out beyond it (a wide button's half-width neighbour) does not lie that
// way. Empty when nothing does.
struct FocusCandidate {
  Button* button = nullptr;
  Vec2 centre;
  Vec2 min;  // screen pixels, y up: the lower left corner
  Vec2 max;  // and the upper right
};
Button* NextFocus(const std::vector<FocusCandidate>& candidates, const FocusCandidate& from,
                  NavDirection direction);

// Buttons focus can reach in this layout, in draw order.
std::vector<FocusCandidate> FocusCandidates(const std::vector<UIElement>& elements);

// The focus of the UI, moved by the frame's navigation input (engine.input()).
class FocusNavigator {
 public:
  // Phase 4 of a frame, after the pointer presses were delivered.
  void Deliver(Engine& engine);
  // The focused button's object, or nullptr when nothing shows focus.
  const SceneObject* Focused() const;

 private:
  ComponentHandle<Button> focused_;
  int refocusFrames_ = 0;  // frames after a press in which focus follows a new panel
};

}  // namespace tw
