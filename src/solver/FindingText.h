// SPDX-License-Identifier: MIT
// A validator's finding as a player reads it, in the editor's status line or on the screen
// that turns a shared level away: in the player's language, and in the words of the board
// (a ball, a wall cell) rather than the map's pixel colours, which only the map's author
// working in a paint program needs (`Finding::message`, `tiltwick-level validate`).
#pragma once

#include <string>

#include "solver/Validate.h"

namespace tw {

std::string FindingForPlayer(const Finding& finding);

}  // namespace tw
