// SPDX-License-Identifier: MIT
// tiltwick-colours: the board as players with each colour-vision deficiency see it, and how
// far apart its colours stay (docs/access.md). A developer's tool, not installed.
#include <iostream>
#include <string>
#include <vector>

#include "BoardColours.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::RunColours(args, std::cout, std::cerr);
}
