// SPDX-License-Identifier: MIT
// Where the game's translations live and which one a player starts in.
#pragma once

#include <string>
#include <vector>

namespace tw {

// The folder of the PO files: $TILTWICK_LOCALE_DIR, else the installed one beside the
// executable (bin/../share/tiltwick/locale), else, for programs in the build tree, the
// source tree's data/locale. Found the way the level packs are (LevelsRoot).
std::string LocaleRoot();

// The language the game starts in: `chosen` (the player's setting; "" for none) when the
// game has it, else the first of `system` it has, else English. Puts it in use and returns
// its code; a file that cannot be read leaves English, with its one-line message in `error`.
std::string StartLanguage(const std::string& chosen, const std::vector<std::string>& system,
                          std::string& error);

}  // namespace tw
