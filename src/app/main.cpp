// SPDX-License-Identifier: MIT
// tiltwick: the game in a window, or headless for screenshots and checks.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunLoop.h"
#include "app/WindowMemory.h"
#include "autoplay/Autoplay.h"
#include "autoplay/ProveLevel.h"
#include "menu/TiltwickResources.h"
#include "platform/DataDirLock.h"
#include "platform/Engine.h"
#include "platform/Languages.h"
#include "platform/SceneLoader.h"
#include "platform/backend/DataDir.h"
#include "platform/backend/FileSharing.h"
#include "platform/backend/LocalServices.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"
#include "platform/backend/StartupMessage.h"
#include "platform/backend/Version.h"
#include "scenes/GameLanguage.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"
#include "scenes/SharedLevel.h"
#include "scenes/Sounds.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  tw::AppOptions options;
  std::string error;
  if (!tw::ParseCommandLine(args, options, error)) {
    std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
    return tw::kExitUsage;
  }
  if (options.showHelp) {
    std::fputs(tw::UsageText(), stdout);
    return tw::kExitOk;
  }
  if (options.showVersion) {
    std::printf("tiltwick %s\n", tw::TiltwickVersion());
    return tw::kExitOk;
  }

  // A level to open is read and validated before any window opens: a bad one is refused
  // with its reason alone.
  tw::SharedLevel shared;
  if (!options.open.empty() && (!tw::ReadSharedLevel(options.open, shared, error) ||
                                !tw::CheckSharedLevelAlone(shared, error))) {
    std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
    return tw::kExitFailure;
  }

  tw::PlatformOptions platformOptions;
  platformOptions.headless = options.headless;
  platformOptions.window.width = options.width;
  platformOptions.window.height = options.height;
  platformOptions.window.fullscreen = options.fullscreen;
  platformOptions.tilt = options.tilt;
  platformOptions.mute = options.mute || options.headless;
  if (tw::UsesDataDir(options) &&
      !tw::ResolveDataDir(options.dataDir, platformOptions.dataDir, error)) {
    tw::TellStartFailure(error, !options.headless);
    return tw::kExitFailure;
  }
  // The lock comes before the first file of the folder is read: a copy that is refused
  // must not even read (or set aside) the window's placement.
  if (!platformOptions.dataDir.empty()) {
    platformOptions.dataDirLock = tw::DataDirLock::Acquire(platformOptions.dataDir, error);
    if (!platformOptions.dataDirLock) {
      tw::TellStartFailure(error, !options.headless);  // a second copy, maybe from a menu
      return tw::kExitFailure;
    }
  }
  // A played game exports where the player keeps pictures; a headless one into its data.
  if (!options.headless) platformOptions.exportDir = tw::ExportFolder(platformOptions.dataDir);
  std::optional<tw::WindowPlacementStore> windowMemory;
  if (tw::RemembersWindow(options)) {
    windowMemory.emplace(platformOptions.dataDir);
    if (auto placement = windowMemory->Load()) platformOptions.window = *placement;
  }
  std::unique_ptr<tw::Platform> platform = tw::Platform::Create(platformOptions, error);
  if (!platform) {
    // The hint only helps when it was the window that failed, not the data directory.
    bool video = error.rfind("video:", 0) == 0;
    tw::TellStartFailure(
        error + (options.headless || !video ? "" : "; run with --headless to go without a window"),
        !options.headless);
    return tw::kExitFailure;
  }

  tw::Engine& engine = platform->engine();
  // Every text is looked up from here on: the language comes before the first scene.
  std::string languageError;
  tw::StartLanguage(engine.settings().language, tw::SystemLanguages(), languageError);
  if (!languageError.empty()) {
    std::fprintf(stderr, "tiltwick: %s; the game is in English\n", languageError.c_str());
  }
  // Teleports pick their exit at random: a player gets a fresh sequence every game, while
  // headless runs keep the engine's fixed seed and repeat exactly.
  if (!options.headless) engine.random().seed(std::random_device{}());
  // The local game service's overlay lists every achievement, earned or not.
  std::vector<std::pair<std::string, std::string>> achievements;
  for (const tw::AchievementInfo& a : tw::AllAchievements())
    achievements.emplace_back(a.id, tw::AchievementGoal(a));
  platform->desktopServices().SetAchievementNames(std::move(achievements));
  platform->desktopServices().SetClickSound(tw::ButtonClickSound(), tw::kClickVolume);
  platform->desktopServices().SetProgressText([&engine](const std::string& id) {
    const tw::AchievementInfo* a = tw::FindAchievement(id.c_str());
    return a ? tw::AchievementProgress(*a, engine.prefs().GetInt(tw::AchievementProgressKey(*a)))
             : std::string();
  });
  tw::RegisterScenes(engine);
  tw::SetLevelProver(&tw::ProveLevel);
  if (options.autoplay) {
    return tw::RunAutoplay(*platform, options.modeTwo ? tw::Mode::TWO : tw::Mode::ONE, std::cout,
                           options.level, options.screenshot);
  }
  if (!options.open.empty()) {
    if (!tw::OpenSharedLevel(engine, shared)) {
      std::fprintf(stderr, "tiltwick: the level scene did not open the level\n");
      return tw::kExitFailure;
    }
  } else if (!engine.scenes().Has(options.scene)) {
    std::fprintf(stderr, "tiltwick: there is no scene %d\n", options.scene);
    return tw::kExitUsage;
  } else {
    engine.scenes().Load(options.scene);
  }
  if (options.level > 0 && !tw::OpenLevel(engine, options.level - 1)) {
    std::fprintf(stderr, "tiltwick: scene %d has no level %d\n", options.scene, options.level);
    return tw::kExitUsage;
  }
  if (!tw::PressButtons(engine, options.press, error)) {
    std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
    return tw::kExitUsage;
  }
  if (options.headless) return tw::RunHeadless(*platform, options);
  int code = tw::RunWindowed(*platform, options);
  if (windowMemory) windowMemory->Save(platform->video().Placement());
  return code;
}
