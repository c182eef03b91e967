// SPDX-License-Identifier: MIT
// `tiltwick-level sheet PACK_DIR --out FILE.png [--mode one|two] [--screen WxH]
// [--columns N]`: every level of a pack as the game shows it at the start, drawn by the
// game's renderer (as `render` draws one) and laid out in play order on one picture, to
// see a whole set at a glance: its shapes, its curve, and whether the pieces read at a
// phone's size. The mode is taken from the folder's name ("keys" is mode two) unless given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tw {

int RunSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kSheetUsage;

}  // namespace tw
