// SPDX-License-Identifier: MIT
// The faces labels are drawn with. On the desktop fontconfig ranks the system's sans-serif
// faces; the game takes the first that has the Latin letters as its own face (a desktop set
// up for Chinese or Japanese may rank a face without them first, and every label would be
// boxes) and keeps the others, in fontconfig's order, for the characters the first lacks.
// The browser build ships its own face (web/), cut to every character of every language.
#pragma once

#include <string>
#include <vector>

namespace tw {

struct FontFace {
  std::string path;  // empty: none found
  int index = 0;     // face within a collection file
};

// The faces in the order a character looks for its glyph: the Latin face first, then the
// fallbacks. Empty when there is no font at all. Looked up once per process (fontconfig's
// start-up reads the whole font list) and remembered.
const std::vector<FontFace>& SansSerifFaces(bool bold);
// The first of them: the face of every Latin label.
const FontFace& SansSerifFont(bool bold);

// The same lookup on a fontconfig configuration file of its own (tests, tools); nothing is
// remembered. An unreadable file gives no faces.
std::vector<FontFace> FindSansSerifFaces(const std::string& configFile, bool bold);

}  // namespace tw
