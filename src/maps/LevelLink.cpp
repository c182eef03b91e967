// SPDX-License-Identifier: MIT
#include "maps/LevelLink.h"

#include <array>
#include <charconv>

#include "maps/MapLimits.h"

namespace tw {

namespace {

// Turns a level into a link and back. Writing checks the time limit, packs the map as a small PNG,
// encodes it as base64url and joins the parts with dots; MakeLevelLink puts the page's address in
// front. Reading goes the other way: it trims the text, finds the "level=" field, takes the parts
// off from the left and refuses at the first one that is wrong. Both directions share the
// alphabet, the mode names and the time bound, so they have to change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr const char* kMapName = "the shared level";

std::array<int, 256> DecodeTable() {
  // Indexed by unsigned byte value, so a character above 127 cannot give a negative index; -1
  // marks what is outside the alphabet.
  std::array<int, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

std::string_view Trimmed(std::string_view text) {
  const char* spaces = " \t\r\n";
  std::size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// The fragment's "level=" field: after the '#', or the whole text when it starts so.
bool FindField(std::string_view text, std::string_view& field) {
  std::string_view fragment;
  // Once there is a '#', only the text after the first one is searched, even if the text itself
  // starts with the key.
  if (std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    fragment = text.substr(hash + 1);
  } else if (text.substr(0, kLevelLinkKey.size()) == kLevelLinkKey) {
    fragment = text;
  } else {
    return false;
  }
  // Walks the '&'-separated fields and takes the first match: "x=1&level=v1.keys.0.AB" gives
  // "v1.keys.0.AB".
  while (!fragment.empty()) {
    std::size_t amp = fragment.find('&');
    std::string_view part = fragment.substr(0, amp);
    if (part.substr(0, kLevelLinkKey.size()) == kLevelLinkKey) {
      field = part.substr(kLevelLinkKey.size());
      return true;
    }
    if (amp == std::string_view::npos) break;
    fragment.remove_prefix(amp + 1);
  }
  return false;
}

// The next '.'-separated part of `rest`, taken off it.
std::string_view TakePart(std::string_view& rest) {
  std::size_t dot = rest.find('.');
  std::string_view part = rest.substr(0, dot);
  // With no dot left, the rest becomes empty, so a link cut short yields empty parts, which
  // ReadLevelLink's checks refuse.
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return part;
}

}  // namespace

std::string_view LevelLinkModeName(Mode mode) { return mode == Mode::TWO ? "keys" : "classic"; }

std::string EncodeBase64Url(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make 24 bits, written as four characters of six bits, the highest first.
    std::uint32_t v = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                      (static_cast<std::uint32_t>(bytes[i + 1]) << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  // One byte left over gives two characters and two give three, the unused low bits zero: the
  // single byte 0x4D becomes "TQ".
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (left == 2) v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (left == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

bool DecodeBase64Url(std::string_view text, std::vector<std::uint8_t>& out) {
  static const std::array<int, 256> table = DecodeTable();
  out.clear();
  if (text.size() % 4 == 1) return false;  // no byte count encodes to this
  out.reserve(text.size() / 4 * 3 + 2);
  // The accumulator holds only bits not yet written out, fewer than eight between characters. For
  // "TWE" (19, 22, 4): after 22 it is 1238 with 12 bits, giving byte 77 and leaving 6; after 4 it
  // is 388 with 10 bits, giving 97 and leaving 0. "TWF" would leave 1 and be refused.
  std::uint32_t acc = 0;
  int bits = 0;
  for (char ch : text) {
    const int v = table[static_cast<unsigned char>(ch)];
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  return acc == 0;  // the bits after the last byte are zero in a canonical encoding
}

bool LevelLinkFragment(const SharedLevel& level, std::string& fragment, std::string& error) {
  if (level.timeLimit < 0 || level.timeLimit > kMaxSeconds) {
    error = "a time limit of " + std::to_string(level.timeLimit) + " s is outside 0 to " +
            std::to_string(kMaxSeconds);
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!EncodeSmallPng(level.map, png, error)) return false;
  fragment = std::string(kLevelLinkKey) + std::string(kLevelLinkVersion) + "." +
             std::string(LevelLinkModeName(level.mode)) + "." + std::to_string(level.timeLimit) +
             "." + EncodeBase64Url(png);
  return true;
}

bool MakeLevelLink(std::string_view base, const SharedLevel& level, std::string& link,
                   std::string& error) {
  std::string fragment;
  if (!LevelLinkFragment(level, fragment, error)) return false;
  // Without a '#', find returns npos and substr keeps the whole base.
  link = std::string(base.substr(0, base.find('#'))) + "#" + fragment;
  return true;
}

bool LooksLikeLevelLink(std::string_view text) {
  // Only the field's presence counts, so a damaged link still answers true and ReadLevelLink can
  // say what is wrong.
  std::string_view field;
  return FindField(Trimmed(text), field);
}

bool ReadLevelLink(std::string_view link, SharedLevel& out, std::string& error) {
  link = Trimmed(link);
  // Checked before any parsing, so an overlong text is never decoded.
  if (link.size() > kMaxLevelLinkChars) {
    error = "the link is " + std::to_string(link.size()) + " characters long; a level link has " +
            "at most " + std::to_string(kMaxLevelLinkChars);
    return false;
  }
  std::string_view rest;
  if (!FindField(link, rest)) {
    error = "not a level link: it has no \"#level=\" part";
    return false;
  }
  const std::string_view version = TakePart(rest);
  if (version != kLevelLinkVersion) {
    error = "the link's level format is not one this game reads (it reads " +
            std::string(kLevelLinkVersion) + ")";
    return false;
  }
  const std::string_view mode = TakePart(rest);
  SharedLevel level;
  if (mode == LevelLinkModeName(Mode::ONE)) {
    level.mode = Mode::ONE;
  } else if (mode == LevelLinkModeName(Mode::TWO)) {
    level.mode = Mode::TWO;
  } else {
    error = "the link names no mode this game has (classic or keys)";
    return false;
  }
  const std::string_view limit = TakePart(rest);
  const char* end = limit.data() + limit.size();
  // from_chars skips no spaces and stops at the first non-digit, so "30s" fails the end test; a
  // number too big for int sets ec, and a minus sign is accepted, hence the test below zero.
  auto parsed = std::from_chars(limit.data(), end, level.timeLimit);
  if (limit.empty() || parsed.ec != std::errc() || parsed.ptr != end || level.timeLimit < 0 ||
      level.timeLimit > kMaxSeconds) {
    error = "the link's time limit is not a whole number of seconds from 0 to " +
            std::to_string(kMaxSeconds);
    return false;
  }
  // The alphabet has no dot, so all that remains is the map's data.
  const std::string_view data = rest;
  if (data.empty()) {
    error = "the link carries no map";
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!DecodeBase64Url(data, png)) {
    error = "the link's map is damaged (not base64url); was the link cut short or changed?";
    return false;
  }
  // The link's length limit leaves room for more than the map alone, so the decoded size needs its
  // own check before the PNG is opened.
  if (png.size() > kMaxMapFileBytes) {
    error = "the link's map is larger than a map file may be";
    return false;
  }
  if (!DecodePng(png, kMapName, level.map, error)) return false;
  if (level.map.empty()) {
    error = std::string(kMapName) + ": the map has no pixels";
    return false;
  }
  if (!CheckPieceLimit(level.map, kMapName, error)) return false;
  // Written only after every check has passed; a refused link leaves the caller's level as it was.
  out = std::move(level);
  return true;
}

}  // namespace tw
