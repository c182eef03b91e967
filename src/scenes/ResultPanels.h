// SPDX-License-Identifier: MIT
// The panels of a finished level, over the grid: level complete (its stars and time, on to
// the next level) and out of time (how close the player came, try again). The back key
// closes either to the level list.
#pragma once

#include "scenes/MenuBuilder.h"
#include "scenes/ResultCards.h"

namespace tw {

// The panel "LevelComplete"; its card is on the panel's object, waiting for the menu.
LevelCompleteCard& BuildLevelCompletePanel(MenuBuilder& b);

// The panel "OutOfTime"; its card is on the panel's object, waiting for the menu.
OutOfTimeCard& BuildOutOfTimePanel(MenuBuilder& b);

}  // namespace tw
