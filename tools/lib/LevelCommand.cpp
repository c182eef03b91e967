// SPDX-License-Identifier: MIT
#include "LevelCommand.h"

#include "maps/MapLimits.h"
#include "platform/PngFile.h"

#include <cstdlib>

#include <cctype>

namespace tw {

namespace {

// A whole decimal number from 1 to kMaxScreenSide, nothing else (no sign, no spaces).
bool ParseSide(const std::string& text, int& out) {
  // Five digits reach at most 99999, so the sum below cannot overflow before the range check.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    value = value * 10 + (ch - '0');
  }
  if (value < 1 || value > kMaxScreenSide) return false;
  out = value;
  return true;
}

}  // namespace

bool LoadMapFile(const std::string& path, Image& out, std::string& error) {
  // The pieces are counted only once the image has loaded.
  return LoadPng(path, out, error) && CheckPieceLimit(out, path, error);
}

bool ParseMode(const std::string& text, Mode& out, std::string& error) {
  if (text == "one") {
    out = Mode::ONE;
    return true;
  }
  if (text == "two") {
    out = Mode::TWO;
    return true;
  }
  error = "--mode must be 'one' or 'two', not '" + text + "'";
  return false;
}

bool ParseScreen(const std::string& text, ScreenSize& out, std::string& error) {
  std::size_t x = text.find('x');
  ScreenSize parsed;
  // A missing 'x' must be ruled out first, since npos + 1 wraps to 0. A second 'x' lands in the
  // height and fails there as a non-digit.
  if (x == std::string::npos || !ParseSide(text.substr(0, x), parsed.width) ||
      !ParseSide(text.substr(x + 1), parsed.height)) {
    error = "--screen must be WIDTHxHEIGHT in pixels, each from 1 to " +
            std::to_string(kMaxScreenSide) + ", not '" + text + "'";
    return false;
  }
  // Copied only when both sides are good, so a bad height leaves the caller's size as it was.
  out = parsed;
  return true;
}

bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                     std::string& value, std::string& error) {
  const std::string& arg = args[i];
  if (arg.compare(0, name.size(), name) != 0) return false;
  if (arg.size() == name.size()) {
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return true;
    }
    // Moving the caller's index keeps its loop from reading the value as a map path.
    value = args[++i];
    return true;
  }
  // Tells longer names apart: "--models" begins with "--mode" but goes on with 's', so it is not
  // this option.
  if (arg[name.size()] != '=') return false;
  value = arg.substr(name.size() + 1);
  if (value.empty()) error = name + " needs a value";
  return true;
}

const char* ModeName(Mode mode) { return mode == Mode::TWO ? "two" : "one"; }

bool ParseSeconds(const std::string& text, int& out, std::string& error) {
  char* end = nullptr;
  long seconds = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test, because strtol then stops at the terminator just as it does
  // after a good number. A number too large for long comes back as the largest long, which the
  // upper bound refuses. Leading spaces and a plus sign pass.
  if (text.empty() || *end != '\0' || seconds < 0 || seconds > 100000) {
    error = "--limit must be whole seconds from 0 to 100000, not '" + text + "'";
    return false;
  }
  out = static_cast<int>(seconds);
  return true;
}

bool ParseCount(const std::string& name, const std::string& text, int& out, std::string& error) {
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  // Works as in ParseSeconds, except that zero is refused too.
  if (text.empty() || *end != '\0' || n < 1 || n > 1000000) {
    error = name + " must be a whole number from 1 to 1000000, not '" + text + "'";
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

}  // namespace tw
