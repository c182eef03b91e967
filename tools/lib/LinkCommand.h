// SPDX-License-Identifier: MIT
// `tiltwick-level link MAP.png [--mode one|two] [--limit S] [--base URL]`: the level as a
// link that carries it whole (maps/LevelLink.h), for sending to a player: the map's PNG
// made small, in the address's fragment after --base, the address of the browser build the
// player opens (default https://tiltwick.example/; the desktop game takes any). Prints the
// link. Exit code 0, 1 when the map cannot be read, 2 for a bad command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tw {

int RunLink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kLinkUsage;

}  // namespace tw
