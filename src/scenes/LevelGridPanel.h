// SPDX-License-Identifier: MIT
// The level grid: the container the menu fills with one button a level, and the three
// button templates it clones them from (completed, open, locked). The grid sits outside the
// panels so that it shows under every one of them; it shows thirty levels a page, six to a
// row, each a thumb's width apart, and the bar under it turns the pages.
#pragma once

#include "scenes/MenuBuilder.h"

namespace tw {

struct LevelGrid {
  SceneObject& container;
  SceneObject& completed;  // with its stars, or a check before there is a record
  SceneObject& open;       // the next level to play; a gamepad starts here
  SceneObject& locked;     // a tap only says "not yet"
  SceneObject& pages;      // the bar that turns the grid's pages
  float rowStep;
  float columnStep;
  int rowsPerPage;
};

LevelGrid BuildLevelGrid(MenuBuilder& b);

}  // namespace tw
