// SPDX-License-Identifier: MIT
#include "platform/Quote.h"

#include <cstdint>

namespace tw {

namespace {

// Puts text in double quotes and escapes what could disturb a message. Quoted walks the bytes:
// ASCII is handled one byte at a time, anything else goes to Utf8At, which measures and decodes a
// whole sequence. A sequence that decodes is copied, or written as a code point if Invisible; a
// byte that starts none is escaped alone.
void Hex(std::string& out, unsigned value, int digits) {
  static const char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 15];
}

void EscapeByte(std::string& out, unsigned char byte) {
  out += "\\x";
  Hex(out, byte, 2);
}

// The length of the well-formed UTF-8 sequence at `at` and the code point it encodes, or 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8At(std::string_view text, std::size_t at, std::uint32_t& point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t min = 0;
  // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only points past 0x10ffff.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, point = lead & 0x1fu, min = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, point = lead & 0x0fu, min = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, point = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
    point = (point << 6) | (byte(i) & 0x3fu);
  }
  if (point < min || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return length;
}

// Code points that are not ink: C1 controls, and the marks that reorder, join or hide text.
bool Invisible(std::uint32_t point) {
  return (point >= 0x80 && point <= 0x9f) || point == 0x061c || point == 0x200e ||
         point == 0x200f || (point >= 0x2028 && point <= 0x202e) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0xfeff;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        default:
          if (c < 0x20 || c == 0x7f) {
            EscapeByte(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    std::uint32_t point = 0;
    std::size_t length = Utf8At(text, i, point);
    if (length == 0) {
      // Steps over one byte only, so that good text right after a stray byte is still recognised.
      EscapeByte(out, c);
      ++i;
    } else if (Invisible(point)) {
      out += "\\u{";
      // Four digits are enough, as the highest point Invisible accepts is 0xfeff; 0x85 is padded
      // to 0085.
      Hex(out, point, 4);
      out += '}';
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
  return out;
}

}  // namespace tw
