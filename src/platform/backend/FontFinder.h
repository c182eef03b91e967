// SPDX-License-Identifier: MIT
// Finds the system's sans-serif font files through fontconfig. No font ships with the
// desktop game; the browser build ships its own (web/).
#pragma once

#include <string>

namespace tw {

struct FontFace {
  std::string path;  // empty: none found
  int index = 0;     // face within a collection file
};

// The files fontconfig matches for "sans-serif" and "sans-serif:bold". Looked up once per
// process (fontconfig's start-up reads the whole font list) and remembered.
const FontFace& SansSerifFont(bool bold);

}  // namespace tw
