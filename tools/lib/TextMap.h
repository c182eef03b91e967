// SPDX-License-Identifier: MIT
// A map drawn in text, one character a pixel, for fixtures and pictures: '#' a wall, 'B' the
// ball, 'E' an exit, 'T' a time boost, 'P' a teleport, 'X' a teleport exit, 'K' a key, and
// anything else floor. The top row of text is the top of the map.
#pragma once

#include <string>
#include <vector>

#include "platform/Image.h"

namespace tw {

// In the map file's own colours (black walls, white floor, one pure colour a piece). Rows
// shorter than the first are floor to its width.
Image MapFromText(const std::vector<std::string>& rows);

}  // namespace tw
