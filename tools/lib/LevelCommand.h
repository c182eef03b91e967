// SPDX-License-Identifier: MIT
// What every `tiltwick-level` subcommand shares: its signature, its exit codes and the
// options that mean the same everywhere (--mode, --screen). One file per subcommand in
// tools/lib implements a LevelCommandMain; tools/level/main.cpp lists them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"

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

// A map file as every subcommand reads it: the game's own reader (a regular file, at most
// kMaxMapFileBytes, at most kMaxMapSide a side) and at most kMaxPiecesPerMap pieces, as a
// pack may hold. False with a one-line `error` naming the file.
bool LoadMapFile(const std::string& path, Image& out, std::string& error);

// Whole seconds from 0 to 100000, for --limit.
bool ParseSeconds(const std::string& text, int& out, std::string& error);
// A whole number from 1 up, for counts such as --frames; `name` is the option's, for the
// message.
bool ParseCount(const std::string& name, const std::string& text, int& out, std::string& error);

// The argument loop every subcommand shares: exactly one map path, and options. `valued`
// lists the options that take a value ("--mode"); each is handed to `onOption(name, value,
// error)`, which sets `error` for a bad value. Bare flags in `flags` go to `onOption` with
// an empty value. Returns true to go on with the command; otherwise `exitCode` says how to
// stop: kExitOk after --help (usage on `out`), `usageExit` after a bad command line (one
// line on `err`).
struct ArgumentSpec {
  const char* usage;
  const char* prefix;  // "tiltwick-level validate: "
  std::vector<std::string> valued;
  std::vector<std::string> flags;
  int usageExit = kExitBadUsage;
};
template <class OnOption>
bool ParseLevelArguments(const std::vector<std::string>& args, const ArgumentSpec& spec,
                         OnOption onOption, std::string& mapPath, std::ostream& out,
                         std::ostream& err, int& exitCode);

template <class OnOption>
bool ParseLevelArguments(const std::vector<std::string>& args, const ArgumentSpec& spec,
                         OnOption onOption, std::string& mapPath, std::ostream& out,
                         std::ostream& err, int& exitCode) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    std::string error;
    if (arg == "-h" || arg == "--help") {
      out << spec.usage << "\n";
      exitCode = kExitOk;
      return false;
    }
    bool known = false;
    for (const std::string& name : spec.valued) {
      if (!known && TakeOptionValue(args, i, name, value, error)) {
        known = true;
        if (error.empty()) onOption(name, value, error);
      }
    }
    for (const std::string& name : spec.flags) {
      if (!known && arg == name) {
        known = true;
        onOption(name, std::string(), error);
      }
    }
    if (known) {
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + arg + "'";
    } else if (!mapPath.empty()) {
      error = "one map at a time ('" + mapPath + "' and '" + arg + "')";
    } else {
      mapPath = arg;
    }
    if (!error.empty()) {
      err << spec.prefix << error << " (" << spec.usage << ")\n";
      exitCode = spec.usageExit;
      return false;
    }
  }
  if (mapPath.empty()) {
    err << spec.prefix << "no map given (" << spec.usage << ")\n";
    exitCode = spec.usageExit;
    return false;
  }
  return true;
}

}  // namespace tw
