// What every `tiltwick-level` subcommand shares: its signature, its exit codes and the
// options that mean the same everywhere (--mode, --screen). One file per subcommand in
// tools/lib implements a LevelCommandMain; tools/level/main.cpp lists them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "maps/Mode.h"

namespace tw {

constexpr int kExitOk = 0;
constexpr int kExitBadFile = 1;   // the map (or another input file) could not be used
constexpr int kExitBadUsage = 2;  // unknown option, missing or malformed value

// `args` are the subcommand's own arguments (after its name). Output goes to `out`, every
// complaint as one line to `err`.
using LevelCommandMain = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err);

// The screen a level is fitted to when no --screen is given: the phone the game is made for.
constexpr int kDefaultScreenWidth = 1080;
constexpr int kDefaultScreenHeight = 1920;
// Larger screens than this are refused: no display is this big, and the fitted board would
// be meaningless.
constexpr int kMaxScreenSide = 16384;

struct ScreenSize {
  int width = kDefaultScreenWidth;
  int height = kDefaultScreenHeight;
};

// "one" or "two". On failure `error` says why, in one line.
bool ParseMode(const std::string& text, Mode& out, std::string& error);
// "WxH" with both sides from 1 to kMaxScreenSide, e.g. "1080x1920".
bool ParseScreen(const std::string& text, ScreenSize& out, std::string& error);

// Takes the value of an option at args[i]: "--name=value", or "--name" followed by the
// value in args[i + 1] (then i is advanced past it). Returns false when args[i] is not
// this option; `error` is set when it is, but has no value.
bool TakeOptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                     std::string& value, std::string& error);

const char* ModeName(Mode mode);  // "one", "two"

}  // namespace tw
