// SPDX-License-Identifier: MIT
// A level as a link that carries it whole, so that a player can hand a level to a friend
// with no server in between: the map's PNG (made as small as it goes), base64url, in the
// address's fragment, which browsers never send to the host:
//   https://HOST/PATH#level=v1.classic.30.iVBORw0KGgo...
// with the mode (classic or keys), the time limit in whole seconds (0: none) and the map.
// Reading one is reading outside input: the map gets the limits of any map (its side, the
// PNG's file size, the pieces of maps/MapLimits.h) and every refusal is one line saying why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"
#include "platform/PngFile.h"

namespace tw {

struct SharedLevel {
  Mode mode = Mode::ONE;
  int timeLimit = 0;  // seconds; 0: no limit
  Image map;
};

// The fragment's key and the format's version.
constexpr std::string_view kLevelLinkKey = "level=";
constexpr std::string_view kLevelLinkVersion = "v1";
// The longest link read: the base64url of the largest map file, and room for the rest.
constexpr std::size_t kMaxLevelLinkChars = (kMaxMapFileBytes + 2) / 3 * 4 + 4096;

// "classic" or "keys", as links name the modes.
std::string_view LevelLinkModeName(Mode mode);

// base64url without padding (RFC 4648, section 5), and back. Decoding refuses any other
// character, padding included, and a length no encoder makes.
std::string EncodeBase64Url(const std::vector<std::uint8_t>& bytes);
bool DecodeBase64Url(std::string_view text, std::vector<std::uint8_t>& out);

// "level=v1.MODE.LIMIT.DATA", the fragment without its '#'. False with `error` when the
// map has no pixels or the limit is outside 0..kMaxSeconds.
bool LevelLinkFragment(const SharedLevel& level, std::string& fragment, std::string& error);
// `base` (the page's address; anything after a '#' in it is dropped) + '#' + the fragment.
bool MakeLevelLink(std::string_view base, const SharedLevel& level, std::string& link,
                   std::string& error);

// Whether `text` looks meant as a level link: its fragment (or the text itself, when it
// starts so) has a "level=" field.
bool LooksLikeLevelLink(std::string_view text);

// Reads a link of any host, a bare "#level=..." fragment or the fragment without its '#';
// spaces around it are ignored, and other fragment fields ("&x=1") may come before or after.
// The map's name in messages and in out.map is "the shared level". False with a one-line
// reason in `error`.
bool ReadLevelLink(std::string_view link, SharedLevel& out, std::string& error);

}  // namespace tw
