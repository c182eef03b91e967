// SPDX-License-Identifier: MIT
#include "PlayWindow.h"

#include <cstdio>
#include <memory>
#include <random>

#include "LevelCommand.h"
#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"

namespace tw {

namespace {

// Shows a map in a real window as a level pack of one and runs the frame loop until the window
// closes or the requested number of frames has run. PlayInWindow settles the time limit first,
// from the options or else from the headless runs in ShippedLimit, then creates the Platform and
// hands it to Play. Play prepares the engine, builds the scene, opens level 0 and paces the loop
// by this constant.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The limit a shipped level would get (past the generous first ten), or 0 when the bot
// cannot win the map: then the clock stays off and the author plays without one.
int ShippedLimit(const Image& map, const PlayOptions& options, std::ostream& out) {
  PlayOptions bot = options;
  bot.human.enabled = false;
  const PlayResult b = PlayMapHeadless(map, bot);
  if (!b.won) {
    out << "the bot cannot win this map (" << b.detail << "): playing without a time limit\n";
    return 0;
  }
  PlayOptions person = options;
  person.human.enabled = true;
  const PlayResult h = PlayHumanModel(map, person);
  // A model that does not win counts as 0 seconds, in the limit's working and in the printed line.
  const double human = h.won ? h.seconds : 0;
  const int limit = FairTimeLimit(kGenerousLevels, b.seconds, human, b.seconds);
  char line[160];
  std::snprintf(line, sizeof line, "time limit %d s (bot %.1f s, human model %.1f s)\n", limit,
                b.seconds, human);
  out << line;
  return limit;
}

int Play(Platform& platform, Mode mode, const Image& map, int timeLimit,
         const WindowOptions& window, std::ostream& err) {
  Engine& engine = platform.engine();
  // The author's tries are not a player's progress, nor achievements.
  engine.SetPreferenceStore(std::make_unique<PreferenceStore>());
  // Comes after the store is replaced, so the fresh store is the one in place when the settings
  // are applied.
  ApplyStoredPlayerSettings(engine);
  engine.systems().services = nullptr;
  engine.random().seed(std::random_device{}());
  LevelPack pack;
  // The two lists are filled side by side: entry 0 of each describes the one map, which OpenLevel
  // then opens by that index.
  pack.levels.push_back({map.name().empty() ? "map.png" : map.name(), timeLimit});
  pack.maps.push_back(std::make_shared<Image>(map));
  BuildModeScene(engine, mode, pack);
  if (!OpenLevel(engine, 0)) {
    err << "tiltwick-level play: the level scene did not open the map\n";
    return kExitBadFile;
  }
  // Set one frame back so that the first Frame call gets a step of about 1/60 s and not zero.
  double last = Platform::RealSeconds() - kFrameSeconds;
  for (int frame = 1;; ++frame) {
    const double start = Platform::RealSeconds();
    const bool last_frame = window.frames > 0 && frame >= window.frames;
    // Asked for before Frame runs, so that this last frame is drawn and SaveScreenshot has it to
    // save.
    if (last_frame && !window.screenshot.empty()) engine.RequestRender();
    if (!engine.Frame(static_cast<float>(start - last))) return kExitOk;  // window closed
    last = start;
    if (last_frame) {
      std::string error;
      if (!window.screenshot.empty() &&
          !platform.video().SaveScreenshot(window.screenshot, error)) {
        err << "tiltwick-level play: " << error << "\n";
        return kExitBadFile;
      }
      return kExitOk;
    }
    // Sleeps off the rest of the frame: 5 ms of work leaves about 11.7 ms, while a frame that took
    // longer than 16.7 ms goes straight on.
    const double spent = Platform::RealSeconds() - start;
    if (spent < kFrameSeconds) Platform::Sleep(kFrameSeconds - spent);
  }
}

}  // namespace

int PlayInWindow(const Image& map, const PlayOptions& options, const WindowOptions& window,
                 std::ostream& out, std::ostream& err) {
  const int limit = options.timeLimit > 0 ? options.timeLimit : ShippedLimit(map, options, out);
  PlatformOptions platformOptions;
  platformOptions.headless = false;
  platformOptions.mute = false;
  platformOptions.window.width = window.width;
  platformOptions.window.height = window.height;
  platformOptions.tilt = options.input == PlayInput::TILT;
  std::string error;
  std::unique_ptr<Platform> platform = Platform::Create(platformOptions, error);
  if (!platform) {
    err << "tiltwick-level play: " << error << "\n";
    return kExitBadFile;
  }
  out << "playing " << (map.name().empty() ? "the map" : map.name())
      << ": arrows or WASD roll the ball, Escape or P pauses; close the window to stop\n"
      << std::flush;
  return Play(*platform, options.mode, map, limit, window, err);
}

}  // namespace tw
