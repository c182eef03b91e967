// SPDX-License-Identifier: MIT
#include "RenderMap.h"

#include <memory>

#include "LevelCommand.h"
#include "menu/Hints.h"
#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"
#include "play/GameView.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"

namespace tw {

const char* const kRenderUsage =
    "usage: tiltwick-level render MAP.png --out FILE.png [--mode one|two] [--screen WxH] "
    "[--limit SECONDS]";

namespace {

// Frames of a fiftieth of a second: the pieces take their places and the clock its label,
// while nothing has time to move (nobody steers).
constexpr int kSettleFrames = 5;
constexpr float kFrameSeconds = 0.02f;

bool DrawLevel(Platform& platform, const Image& map, const RenderOptions& options,
               const std::string& outPath, std::string& error) {
  Engine& engine = platform.engine();
  // The board itself, without the hints a first-time player gets over new pieces.
  engine.prefs().SetInt(kHintsSeenKey, 0x7fffffff);
  // The level stands at its own place in a pack of copies, so the in-play number in the
  // corner is its own: a contact sheet's tiles are numbered as the game numbers them.
  const int level = options.level > 0 ? options.level : 0;
  LevelPack pack;
  const auto shared = std::make_shared<Image>(map);
  for (int i = 0; i <= level; ++i) {
    pack.levels.push_back({map.name().empty() ? "map.png" : map.name(), options.timeLimit});
    pack.maps.push_back(shared);
  }
  BuildModeScene(engine, options.mode, pack);
  if (!OpenLevel(engine, level)) {
    error = "the mode scene did not open its level";
    return false;
  }
  engine.RunFrames(kSettleFrames - 1, kFrameSeconds);
  engine.RequestRender();
  engine.Frame(kFrameSeconds);
  return platform.video().SaveScreenshot(outPath, error);
}

}  // namespace

bool RenderMapToPng(const Image& map, const RenderOptions& options, const std::string& outPath,
                    std::string& error) {
  PlatformOptions platformOptions;
  platformOptions.headless = true;
  platformOptions.window.width = options.screen.width;
  platformOptions.window.height = options.screen.height;
  std::unique_ptr<Platform> platform = Platform::Create(platformOptions, error);
  if (!platform) return false;
  return DrawLevel(*platform, map, options, outPath, error);
}

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level render: ";
  std::string mapPath;
  std::string outPath;
  RenderOptions options;
  int exitCode = kExitOk;
  const ArgumentSpec spec{kRenderUsage, kPrefix, {"--mode", "--screen", "--out", "--limit"}, {}};
  auto option = [&](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--mode") ParseMode(value, options.mode, error);
    if (name == "--screen") ParseScreen(value, options.screen, error);
    if (name == "--out") outPath = value;
    if (name == "--limit") ParseSeconds(value, options.timeLimit, error);
  };
  if (!ParseLevelArguments(args, spec, option, mapPath, out, err, exitCode)) return exitCode;
  if (outPath.empty()) {
    err << kPrefix << "no --out file given (" << kRenderUsage << ")\n";
    return kExitBadUsage;
  }
  Image map;
  std::string error;
  if (!LoadMapFile(mapPath, map, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  if (!RenderMapToPng(map, options, outPath, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  out << outPath << ": " << mapPath << " on a " << options.screen.width << " x "
      << options.screen.height << " screen, mode " << ModeName(options.mode) << "\n";
  return kExitOk;
}

}  // namespace tw
