// SPDX-License-Identifier: MIT
// `tiltwick-level play MAP.png`: the bot (or the human model) plays a map headless and
// suggests a time limit, or the map opens in a window for its author to play by hand.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tw {

int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kPlayUsage;

}  // namespace tw
