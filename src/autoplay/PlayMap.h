// SPDX-License-Identifier: MIT
// The autoplay bot on a real mode scene: the level controller, the menu, the clock, the
// tweens and the physics exactly as a player meets them. The bot only provides the input.
//
// `tiltwick-level play MAP.png [--mode one|two] [--input tilt|keys] [--limit S]` plays one
// map headless and prints whether the bot won, its time and a time limit to give the
// level. Exit code 0 when it won, 1 when it did not, 2 when the map cannot be read or the
// command line is wrong.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"
#include "solver/Bot.h"

namespace tw {

class Engine;
class Platform;
class GameView;

enum class PlayInput { KEYS, TILT };

struct PlayOptions {
  Mode mode = Mode::ONE;
  PlayInput input = PlayInput::KEYS;
  int timeLimit = 0;        // seconds on the clock; 0: no limit
  double maxSeconds = 900;  // game time after which the bot gives up
  unsigned randomSeed = 0;  // reseeds the engine's random numbers (teleport draws); 0: not
  HumanModel human;         // enabled: steer as a person would (see HumanModel)
};

struct PlayResult {
  bool won = false;  // the menu recorded the level as completed
  bool outOfTime = false;
  double seconds = 0;    // game time from the start of the level to the last ball's exit
  bool stopped = false;  // the window was closed (or onFrame said stop) mid-level
  std::string detail;    // why not, when it did not win
  BotStats stats;
};

// Frames of exactly this long, one physics step each.
constexpr float kPlayFrameSeconds = 0.02f;
// A play gives up after maxSeconds of game time and has ended, whatever the level does,
// this much later: every play ends within maxSeconds + kPlayGraceSeconds of game time.
constexpr double kPlayGraceSeconds = 10;

// Plays level `level` of the mode scene that `game` belongs to: opens it through the
// menu's grid button when the grid offers one (else straight through the controller), lets
// the bot steer until the menu reports the end of the level, and leaves the scene showing
// the menu again. `onFrame`, when given, runs after every frame (pacing a window to real
// time, say); it returns false to stop at once, as closing the window does. A map without
// a ball is answered at once ("the map has no ball"); every play ends within maxSeconds +
// kPlayGraceSeconds of game time.
using FrameHook = bool (*)(Engine&, void*);
PlayResult PlayLevel(Engine& engine, GameView& game, int level, const BotStyle& input,
                     double maxSeconds, FrameHook onFrame = nullptr, void* context = nullptr);

// A fresh headless platform with the mode scene built on a pack of this one map.
PlayResult PlayMapHeadless(const Image& map, const PlayOptions& options);

// The human model's time on one map: the mean of kHumanModelRuns runs, each with its own
// draws of the push error (options.human.seed onwards). A person's run through a corner
// can go a little better or worse; one run alone would make the limit a matter of luck.
// Lost as soon as one run is lost (that run's result is returned).
constexpr int kHumanModelRuns = 5;
PlayResult PlayHumanModel(const Image& map, const PlayOptions& options);

// The shipped packs are played in runs of this many levels, each run on a fresh headless
// platform: how the level tests split the work, and how the generator times the levels
// (the runs are deterministic, teleport draws included, so both see the same times).
constexpr int kLevelsPerRun = 10;

struct PackLevelRun {
  int level = 0;      // 0-based
  int timeLimit = 0;  // from the pack
  int par = 0;        // from the pack; 0: none
  PlayResult result;
};

// Plays levels [first, first + count) of the mode's pack (found as the game finds it,
// LevelsRoot) in order, in the real mode scene loaded through RegisterScenes, on the
// engine of `platform`: the stored progress is set so that `first` is the next level to
// play, and each level is opened from the menu's grid. False with `error` when the scene
// does not come up; one entry per level played otherwise.
// `onLevel`, when given, hears of each level as soon as it is over.
bool PlayPackLevels(Platform& platform, Mode mode, int first, int count, const BotStyle& input,
                    std::vector<PackLevelRun>& out, std::string& error, FrameHook onFrame = nullptr,
                    void* context = nullptr,
                    const std::function<void(const PackLevelRun&)>& onLevel = {});
// The same on a fresh headless platform.
bool PlayPackLevelsHeadless(Mode mode, int first, int count, const BotStyle& input,
                            std::vector<PackLevelRun>& out, std::string& error);

// The time limit of a shipped level, from the human model's time (PlayHumanModel) and the
// bot's: at least kHumanShare of the human model's time and kBotShare of the bot's, and a
// quarter to spare over the bot's worst teleport draw, rounded up to 5 s. The first
// kGenerousLevels levels of a mode give more. `level` is 0-based.
constexpr int kGenerousLevels = 10;
constexpr double kHumanShare = 1.3;
constexpr double kBotShare = 2.5;
constexpr double kEarlyHumanShare = 1.6;
constexpr double kEarlyBotShare = 3.0;
int FairTimeLimit(int level, double botSeconds, double humanSeconds, double worstBotSeconds);

}  // namespace tw
