// SPDX-License-Identifier: MIT
// The level grid: the container the menu fills with one button a level, and the three
// button templates it clones them from (completed, open, locked). The grid sits outside the
// panels so that it shows under every one of them.
#pragma once

#include "scenes/MenuBuilder.h"

namespace tw {

struct LevelGrid {
  SceneObject& container;
  SceneObject& completed;  // with its stars, or a check before there is a record
  SceneObject& open;       // the next level to play; a gamepad starts here
  SceneObject& locked;     // a tap only says "not yet"
};

LevelGrid BuildLevelGrid(MenuBuilder& b);

}  // namespace tw
