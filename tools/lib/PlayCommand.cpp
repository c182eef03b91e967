// SPDX-License-Identifier: MIT
#include "PlayCommand.h"

#include <cstdio>

#include "LevelCommand.h"
#include "PlayWindow.h"
#include "autoplay/PlayMap.h"
#include "platform/PngFile.h"

namespace tw {

// Parses the options into a PlayOptions and a WindowOptions, loads the map, and then goes one of
// two ways. With --window the result of PlayInWindow is the exit code and nothing after it runs.
// Otherwise the bot or the human model plays headless, and the outcome becomes one printed line
// and an exit code of 0 for a win or 1 for none. A win by the bot leads to a further run by the
// human model, since the suggested limit is worked out from both times.
const char* const kPlayUsage =
    "usage: tiltwick-level play MAP.png [--mode one|two] [--input tilt|keys] [--limit SECONDS] "
    "[--human] [--window [--size WxH] [--frames N [--screenshot FILE]]]";

int RunPlay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level play: ";
  std::string mapPath;
  PlayOptions options;
  int exitCode = kExitOk;
  bool windowed = false;
  WindowOptions window;
  const ArgumentSpec spec{kPlayUsage,
                          kPrefix,
                          {"--mode", "--input", "--limit", "--size", "--frames", "--screenshot"},
                          {"--human", "--window"}};
  auto option = [&](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--human") options.human.enabled = true;
    if (name == "--window") windowed = true;
    if (name == "--frames") ParseCount(name, value, window.frames, error);
    if (name == "--screenshot") window.screenshot = value;
    if (name == "--size") {
      ScreenSize size;
      ParseScreen(value, size, error);
      window.width = size.width;
      window.height = size.height;
    }
    if (name == "--mode") ParseMode(value, options.mode, error);
    if (name == "--limit") ParseSeconds(value, options.timeLimit, error);
    // Names other than --input are finished here; without this return their values would reach the
    // last branch below and be refused as a bad input kind.
    if (name != "--input") return;
    if (value == "keys") {
      options.input = PlayInput::KEYS;
    } else if (value == "tilt") {
      options.input = PlayInput::TILT;
    } else {
      error = "--input must be 'tilt' or 'keys', not '" + value + "'";
    }
  };
  if (!ParseLevelArguments(args, spec, option, mapPath, out, err, exitCode)) return exitCode;
  Image map;
  std::string error;
  if (!LoadMapFile(mapPath, map, error)) {
    err << kPrefix << error << "\n";
    return 2;
  }
  if (windowed) {
    // The model plays headless only, so the pair is turned down as bad usage before a window
    // opens.
    if (options.human.enabled) {
      err << kPrefix << "--human is the model's headless play; --window is yours (" << kPlayUsage
          << ")\n";
      return kExitBadUsage;
    }
    return PlayInWindow(map, options, window, out, err);
  }
  PlayResult r;
  if (options.human.enabled) {
    r = PlayHumanModel(map, options);
  } else {
    r = PlayMapHeadless(map, options);
  }
  // snprintf stops at the buffer's end, so a very long path cuts the line short instead of writing
  // past it.
  char line[512];
  const char* how = options.human.enabled ? (options.input == PlayInput::TILT ? "tilt, human model"
                                                                              : "keys, human model")
                                          : (options.input == PlayInput::TILT ? "tilt" : "keys");
  if (r.won && !options.human.enabled) {
    // The limit a shipped level would get needs a person's time too.
    PlayOptions person = options;
    // The copy keeps the mode, input and limit of the bot's run, so both times are measured under
    // the same options.
    person.human.enabled = true;
    const PlayResult h = PlayHumanModel(map, person);
    // A lost run's time does not tell how long a win takes, so 0 is passed on instead.
    const double human = h.won ? h.seconds : 0;
    std::snprintf(
        line, sizeof line,
        "%s: won in %.2f s (mode %s, %s); human model %.2f s; suggested time limit %d s\n",
        mapPath.c_str(), r.seconds, ModeName(options.mode), how, human,
        FairTimeLimit(kGenerousLevels, r.seconds, human, r.seconds));
  } else if (r.won) {
    // Where the model got stuck (gave up on its plan) is where a person will struggle too.
    std::snprintf(line, sizeof line,
                  "%s: won in %.2f s (mode %s, %s; stuck %d times, %d plans in its last run)\n",
                  mapPath.c_str(), r.seconds, ModeName(options.mode), how, r.stats.stuck,
                  r.stats.plans);
  } else {
    std::snprintf(line, sizeof line, "%s: not won after %.2f s (mode %s, %s): %s\n",
                  mapPath.c_str(), r.seconds, ModeName(options.mode), how, r.detail.c_str());
  }
  out << line;
  return r.won ? 0 : 1;
}

}  // namespace tw
