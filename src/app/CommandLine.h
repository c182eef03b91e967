// SPDX-License-Identifier: MIT
// The executable's command line. Header only, with no engine or SDL behind it, so the
// parse tests compile it without linking the app.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Quote.h"

namespace tw {

struct AppOptions {
  bool showHelp = false;
  bool showVersion = false;
  bool headless = false;
  bool windowGiven = false;
  int width = 540;  // a window's first size; headless runs default to the design size
  int height = 960;
  bool fullscreen = false;
  bool tilt = false;
  bool mute = false;
  std::string dataDir;
  std::string screenshot;  // written after `frames` frames, then the app exits
  bool framesGiven = false;
  int frames = 90;
  int scene = 0;
  int level = 0;          // 1-based level to open at start in a mode scene; 0 for the level grid
  bool autoplay = false;  // the bot plays the levels of `modeTwo ? 2 : 1` in order
  bool modeTwo = false;
  // Buttons pressed, by object name, once the start scene is up (screenshots of panels).
  std::vector<std::string> press;
  // A level link or a PNG map to play at once, instead of the front screen.
  std::string open;
};

// A scripted run (--frames, --screenshot) plays a fresh profile kept in memory and leaves
// the player's own data alone, unless --data-dir names a folder for it.
inline bool IsScripted(const AppOptions& options) {
  return options.framesGiven || !options.screenshot.empty();
}
inline bool UsesDataDir(const AppOptions& options) {
  return !IsScripted(options) || !options.dataDir.empty();
}

constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
constexpr int kMinWindowSide = 16;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxFrames = 100000000;
constexpr int kMaxScene = 9999;

inline const char* UsageText() {
  return "Usage: tiltwick [options]\n"
         "A tilt-maze game: roll the ball to the exit before the time runs out.\n"
         "\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "  --window WxH      the window's size (default 540x960; the game is drawn at\n"
         "                    1080x1920 and scaled); headless, the screen's size\n"
         "  --fullscreen      start in fullscreen (F11 toggles it while playing)\n"
         "  --tilt            steer by tilt: a gamepad's motion sensor or the device's\n"
         "                    accelerometer, when there is one\n"
         "  --mute            no sound; no audio device is opened\n"
         "  --data-dir DIR    keep preferences and achievements in DIR (default: the\n"
         "                    TILTWICK_DATA_DIR variable, else the per-user data folder)\n"
         "  --headless        no window and no sound: run --frames frames and exit\n"
         "  --screenshot FILE write a PNG of the view after --frames frames, then exit\n"
         "  --frames N        frames to run before the screenshot or exit (default 90)\n"
         "  --scene N         start at scene N instead of 0 (1 classic, 2 keys)\n"
         "  --level N         with --scene 1 or 2: open level N at once\n"
         "  --autoplay        watch the autoplay bot play every level in order (headless:\n"
         "                    one line per level: number, result, time)\n"
         "  --mode one|two    the mode --autoplay plays (default one); with --level N it\n"
         "                    plays the first N levels, with --screenshot FILE it writes\n"
         "                    the view after the last one\n"
         "  --press NAME      press the button named NAME once the scene is up (may be\n"
         "                    given again: pressed in order), e.g. for a screenshot\n"
         "  --open LINK|FILE  play a shared level: a level link (https://...#level=...)\n"
         "                    or a PNG map; one that cannot be played is refused with\n"
         "                    its reason (a map file can also be dropped on the window)\n"
         "\n"
         "Keys: arrows or WASD roll the ball, Escape or P pauses, R restarts, F11 toggles\n"
         "fullscreen; Settings, Controls, Change keys picks others.\n";
}

namespace detail {

inline bool ParseInt(std::string_view text, int minValue, int maxValue, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  if (value < minValue || value > maxValue) return false;
  out = value;
  return true;
}

}  // namespace detail

// "540x960" (or "540X960") into two sides within the window limits.
inline bool ParseWindowSize(std::string_view text, int& width, int& height) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!detail::ParseInt(text.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
      !detail::ParseInt(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

// Parses the arguments after the program name. Options take their value as the next
// argument or after '=' (--frames=30). False with a one-line message in `error` (without
// the program's name) for an unknown option, a missing value or a bad one.
inline bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out,
                             std::string& error) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    auto takeValue = [&](const char* what) {
      if (inlineValue) return true;
      // "--data-dir --mute" forgot the directory; it did not name one called "--mute".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = name + " needs " + what + " (see --help)";
        return false;
      }
      value = args[++i];
      return true;
    };
    auto bad = [&](const char* expected) {
      error = "bad value " + Quoted(value) + " for " + name + ": expected " + expected;
      return false;
    };
    auto flag = [&](bool& field) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      field = true;
      return true;
    };

    bool ok = true;
    if (name == "--help" || name == "-h") {
      ok = flag(options.showHelp);
    } else if (name == "--version") {
      ok = flag(options.showVersion);
    } else if (name == "--fullscreen") {
      ok = flag(options.fullscreen);
    } else if (name == "--tilt") {
      ok = flag(options.tilt);
    } else if (name == "--mute") {
      ok = flag(options.mute);
    } else if (name == "--headless") {
      ok = flag(options.headless);
    } else if (name == "--window") {
      ok = takeValue("a size like 540x960");
      if (ok && !ParseWindowSize(value, options.width, options.height)) {
        ok = bad("WIDTHxHEIGHT, each from 16 to 16384");
      }
      options.windowGiven = options.windowGiven || ok;
    } else if (name == "--data-dir") {
      ok = takeValue("a directory");
      if (ok && value.empty()) ok = bad("a directory");
      if (ok) options.dataDir = value;
    } else if (name == "--screenshot") {
      ok = takeValue("a file name");
      if (ok && value.empty()) ok = bad("a file name");
      if (ok) options.screenshot = value;
    } else if (name == "--frames") {
      ok = takeValue("a number of frames");
      if (ok && !detail::ParseInt(value, 1, kMaxFrames, options.frames)) {
        ok = bad("a whole number of frames, at least 1");
      }
      options.framesGiven = options.framesGiven || ok;
    } else if (name == "--autoplay") {
      ok = flag(options.autoplay);
    } else if (name == "--mode") {
      ok = takeValue("one or two");
      if (ok && value != "one" && value != "two") ok = bad("one or two");
      if (ok) options.modeTwo = value == "two";
    } else if (name == "--level") {
      ok = takeValue("a level number");
      if (ok && !detail::ParseInt(value, 1, 100000, options.level)) {
        ok = bad("a level number from 1");
      }
    } else if (name == "--press") {
      ok = takeValue("a button's name");
      if (ok && value.empty()) ok = bad("a button's name");
      if (ok) options.press.push_back(value);
    } else if (name == "--open") {
      ok = takeValue("a level link or a PNG file");
      if (ok && value.empty()) ok = bad("a level link or a PNG file");
      if (ok && !options.open.empty()) {
        error = "--open takes one level (given twice)";
        ok = false;
      }
      if (ok) options.open = value;
    } else if (name == "--scene") {
      ok = takeValue("a scene number");
      if (ok && !detail::ParseInt(value, 0, kMaxScene, options.scene)) {
        ok = bad("a scene number from 0");
      }
    } else {
      error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") +
              Quoted(args[i]) + " (see --help)";
      ok = false;
    }
    if (!ok) return false;
  }
  if (!options.open.empty() && (options.autoplay || options.scene != 0 || options.level != 0)) {
    error = "--open plays the level it names; it does not go with --scene, --level or --autoplay";
    return false;
  }
  if (options.headless && !options.windowGiven) {
    options.width = kHeadlessWidth;
    options.height = kHeadlessHeight;
  }
  out = options;
  return true;
}

}  // namespace tw
