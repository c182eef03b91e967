// SPDX-License-Identifier: MIT
// What shows over the board in play: the clock's label with its alarm, and the in-play
// controls (back to the level list, pause, the level's number).
#pragma once

#include "scenes/MenuBuilder.h"

namespace tw {

class TimeCounter;

// The clock's label, at the top centre of the in-play strip, hidden until a level with a
// time limit starts.
TimeCounter& BuildClockLabel(MenuBuilder& b);

// The in-play controls, "ReturnMenu", over the whole screen: the stick steers the ball, so
// none of them takes a gamepad's focus (Start pauses and B goes back).
SceneObject& BuildInPlayControls(MenuBuilder& b);

}  // namespace tw
