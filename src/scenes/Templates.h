// SPDX-License-Identifier: MIT
// The board's object templates for one mode: what the map decoder clones for each wall run
// and each piece. The ball takes the mode's speed; the key exists in mode two only. The templates
// belong to the scene being built and go with it.
#pragma once

#include "base/Mode.h"
#include "platform/Handle.h"

namespace tw {

class Engine;

struct BoardTemplates {
  ObjectHandle wall, ball, exit, timeBoost, teleport, teleportExit, keyObj;
};

// Builds the templates in the current scene. The glow bursts are sized from the main
// camera's pixel height, so call this once the render target has its size.
BoardTemplates CreateBoardTemplates(Engine& engine, Mode mode);

}  // namespace tw
