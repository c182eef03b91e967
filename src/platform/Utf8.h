// SPDX-License-Identifier: MIT
// Reading UTF-8 a code point at a time, for the text fitting and the font fallback: a broken
// sequence reads as U+FFFD, so that a damaged translation is drawn, never read past its end.
#pragma once

#include <cstddef>
#include <string_view>

namespace tw {

// The code point at `i` of `s`, moving `i` past it.
inline char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i++);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i++) & 0x3F);
  }
  return c;
}

}  // namespace tw
