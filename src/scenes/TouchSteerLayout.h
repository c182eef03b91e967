// SPDX-License-Identifier: MIT
// The touch stick's pictures over the board (play/TouchSteer.h): a ring where the finger
// went down and a knob under it, on a canvas of their own beneath the in-play controls, and
// the notice that a device without a motion sensor steers by touch.
#pragma once

namespace tw {

class Engine;
class GameView;

// The "TouchSteer" canvas, its stick ("Ring", "Knob") and its "Notice", all hidden.
void BuildTouchSteer(Engine& engine, GameView& game);

}  // namespace tw
