// SPDX-License-Identifier: MIT
// Maps drawn as text for tests, top row first:
//   '#' wall (exactly black)   'B' ball   'E' exit   'T' time boost   'P' teleport
//   'X' teleport exit          'K' key    '.' or ' ' empty (white)
#pragma once

#include <string>
#include <vector>

#include "platform/Image.h"

namespace tw {

Image AsciiMap(const std::vector<std::string>& rows);

struct AsciiLevel {
  std::vector<std::string> rows;
  int timeLimit = 0;
  int par = 0;  // written to the pack only when not 0
};

// Writes a level pack folder (PNG maps and pack.json) as the game reads it.
void WriteAsciiPack(const std::string& directory, const std::vector<AsciiLevel>& levels,
                    int timeBoostAmount = 5);

}  // namespace tw
