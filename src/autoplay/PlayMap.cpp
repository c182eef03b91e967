// SPDX-License-Identifier: MIT
#include "autoplay/PlayMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "menu/Hints.h"
#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/Quote.h"
#include "platform/SceneLoader.h"
#include "platform/backend/Platform.h"
#include "play/GameView.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {

PlayResult PlayLevel(Engine& engine, GameView& game, int level, const BotStyle& input,
                     double maxSeconds, bool (*onFrame)(Engine&, void*), void* context) {
  PlayResult result;
  // The menu the scene gave the controller, to start the level from its grid.
  auto* menu = dynamic_cast<MenuView*>(game.menu.Get());
  // As a player would: through the level's button in the grid, when there is one.
  if (SceneObject* button = menu ? menu->LevelButton(level) : nullptr) {
    menu->PlayLevel(*button);
  } else {
    game.CreateLevel(level);
  }
  SceneObject& root = game.gameObject();
  if (!root.ActiveSelf()) {
    result.detail = "the level did not start";
    return result;
  }
  const double start = engine.GameTime();
  // Nothing to steer: no ball ever reaches an exit, and the level would never end.
  if (game.BallsLeft() <= 0) {
    result.detail = "the map has no ball";
    game.ReturnMenu();
    engine.RunFrames(1, kPlayFrameSeconds);
    return result;
  }
  Bot bot(engine, root, input);
  bool finished = false;
  bool gaveUp = false;
  // The level is over when the controller has deactivated its root: one second after the
  // last ball reached an exit, or after the clock ran out.
  while (root.ActiveSelf()) {
    bot.Steer();
    if (!engine.Frame(kPlayFrameSeconds) || (onFrame && !onFrame(engine, context))) {
      // The window was closed (or the watcher has seen enough): leave the level at once.
      bot.Release();
      result.stats = bot.Stats();
      result.seconds = engine.GameTime() - start;
      result.stopped = true;
      result.detail = "stopped";
      return result;
    }
    if (!finished && game.BallsLeft() <= 0) {
      finished = true;
      result.seconds = engine.GameTime() - start;
    }
    // The hard bound: whatever the level does (a controller that never ends it), the play
    // ends a little after maxSeconds of game time.
    if (engine.GameTime() - start > maxSeconds + kPlayGraceSeconds) {
      bot.Release();
      result.stats = bot.Stats();
      result.seconds = engine.GameTime() - start;
      result.detail = "the level did not end within " +
                      std::to_string(static_cast<int>(maxSeconds + kPlayGraceSeconds)) + " s";
      game.ReturnMenu();
      return result;
    }
    if (!finished && !gaveUp && (engine.GameTime() - start > maxSeconds || bot.NoWayOut())) {
      gaveUp = true;
      result.seconds = engine.GameTime() - start;
      result.detail = bot.NoWayOut() ? "the bot finds no way to an exit"
                                     : "no exit reached in " +
                                           std::to_string(static_cast<int>(maxSeconds)) + " s";
      game.ReturnMenu();
    }
  }
  bot.Release();
  result.stats = bot.Stats();
  const SceneObject* complete = menu ? menu->levelComplete.Get() : nullptr;
  const SceneObject* outOfTime = menu ? menu->outOfTime.Get() : nullptr;
  if (gaveUp) {
    // The reason was noted when it gave up.
  } else if (menu) {
    result.won = complete && complete->ActiveSelf();
    result.outOfTime = outOfTime && outOfTime->ActiveSelf();
  } else {
    result.won = finished;
  }
  if (!result.won && result.detail.empty()) {
    result.detail = result.outOfTime ? "out of time" : "the level did not count as completed";
    if (!finished) result.seconds = engine.GameTime() - start;
  }
  return result;
}

namespace {

PlayResult PlayOn(Engine& engine, const Image& map, const PlayOptions& options) {
  LevelPack pack;
  pack.levels.push_back({map.name().empty() ? "map.png" : map.name(), options.timeLimit});
  pack.maps.push_back(std::make_shared<Image>(map));
  if (options.randomSeed != 0) engine.random().seed(options.randomSeed);
  engine.prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
  BuildModeScene(engine, options.mode, pack);
  // The scene's own first frames: the controller hides the level root, the menu builds
  // its grid.
  engine.RunFrames(2, kPlayFrameSeconds);
  PlayResult result;
  SceneObject* root = engine.FindRoot("Level");
  auto* game = root ? root->GetComponent<GameView>() : nullptr;
  if (!game) {
    result.detail = "the mode scene has no level controller";
    return result;
  }
  const BotInput input = options.input == PlayInput::TILT ? BotInput::TILT : BotInput::KEYS;
  return PlayLevel(engine, *game, 0, BotStyle(input, options.human), options.maxSeconds);
}

}  // namespace

PlayResult PlayMapHeadless(const Image& map, const PlayOptions& options) {
  std::string error;
  PlatformOptions platformOptions;
  platformOptions.headless = true;
  std::unique_ptr<Platform> platform = Platform::Create(platformOptions, error);
  if (!platform) {
    PlayResult result;
    result.detail = error;
    return result;
  }
  return PlayOn(platform->engine(), map, options);
}

namespace {

bool PlayPackOn(Engine& engine, Mode mode, int first, int count, const BotStyle& input,
                std::vector<PackLevelRun>& out, std::string& error, FrameHook onFrame,
                void* context, const std::function<void(const PackLevelRun&)>& onLevel) {
  const int scene = mode == Mode::TWO ? 2 : 1;
  if (!engine.scenes().Has(scene)) RegisterScenes(engine);
  // Progress first: the menu reads it when the scene starts, and opens the grid up to it.
  engine.prefs().SetInt(MenuView::ProgressKey(mode), first);
  engine.prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
  engine.scenes().Load(scene);
  engine.RunFrames(3, kPlayFrameSeconds);
  SceneObject* root = engine.FindRoot("Level");
  auto* game = root ? root->GetComponent<GameView>() : nullptr;
  if (!game) {
    error = std::string("the ") + (mode == Mode::TWO ? "keys" : "classic") +
            " scene has no level controller";
    return false;
  }
  if (game->LevelCount() == 0) {
    error = "the pack " + Quoted(PackDirectory(mode == Mode::TWO)) + " has no levels";
    return false;
  }
  const int end = std::min(first + count, game->LevelCount());
  for (int level = first; level < end; ++level) {
    PackLevelRun run;
    run.level = level;
    run.timeLimit = level < static_cast<int>(game->timeLimits.size())
                        ? game->timeLimits[static_cast<std::size_t>(level)]
                        : 0;
    run.par = level < static_cast<int>(game->parTimes.size())
                  ? game->parTimes[static_cast<std::size_t>(level)]
                  : 0;
    // Twice the limit is plenty to tell a slow win from a lost cause.
    const double give = run.timeLimit > 0 ? 2.0 * run.timeLimit + 5 : 900;
    run.result = PlayLevel(engine, *game, level, input, give, onFrame, context);
    out.push_back(run);
    if (onLevel) onLevel(run);
    if (run.result.stopped) break;
  }
  return true;
}

}  // namespace

bool PlayPackLevels(Platform& platform, Mode mode, int first, int count, const BotStyle& input,
                    std::vector<PackLevelRun>& out, std::string& error, FrameHook onFrame,
                    void* context, const std::function<void(const PackLevelRun&)>& onLevel) {
  Engine& engine = platform.engine();
  return PlayPackOn(engine, mode, first, count, input, out, error, onFrame, context, onLevel);
}

bool PlayPackLevelsHeadless(Mode mode, int first, int count, const BotStyle& input,
                            std::vector<PackLevelRun>& out, std::string& error) {
  std::unique_ptr<Platform> platform = Platform::Create(PlatformOptions{}, error);
  if (!platform) return false;
  return PlayPackLevels(*platform, mode, first, count, input, out, error);
}

PlayResult PlayHumanModel(const Image& map, const PlayOptions& options) {
  PlayResult mean;
  double total = 0;
  for (int run = 0; run < kHumanModelRuns; ++run) {
    PlayOptions one = options;
    one.human.enabled = true;
    one.human.seed = options.human.seed + static_cast<unsigned>(run) * 7717u;
    // Teleports draw their exits afresh too: the mean covers a person's luck as well.
    one.randomSeed = one.human.seed;
    const PlayResult r = PlayMapHeadless(map, one);
    if (!r.won) return r;
    total += r.seconds;
    mean = r;
  }
  mean.seconds = total / kHumanModelRuns;
  return mean;
}

int FairTimeLimit(int level, double botSeconds, double humanSeconds, double worstBotSeconds) {
  const bool early = level < kGenerousLevels;
  const double human = humanSeconds * (early ? kEarlyHumanShare : kHumanShare);
  const double bot = botSeconds * (early ? kEarlyBotShare : kBotShare);
  const double worst = worstBotSeconds / 0.75;  // a quarter to spare on a bad draw
  const double t = std::max(human, std::max(bot, worst));
  return static_cast<int>(std::ceil(t / 5 - 1e-9)) * 5;
}

}  // namespace tw
