#include "RenderMap.h"

#include <memory>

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

template <Mode M>
bool DrawLevel(Platform& platform, const Image& map, const RenderOptions& options,
               const std::string& outPath, std::string& error) {
  Engine& engine = platform.engine();
  LevelPack pack;
  pack.levels.push_back({map.name().empty() ? "map.png" : map.name(), options.timeLimit});
  pack.maps.push_back(std::make_shared<Image>(map));
  BuildModeScene<M>(engine, pack);
  if (!OpenLevel(engine, 0)) {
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
  platformOptions.width = options.screen.width;
  platformOptions.height = options.screen.height;
  std::unique_ptr<Platform> platform = Platform::Create(platformOptions, error);
  if (!platform) return false;
  return options.mode == Mode::TWO ? DrawLevel<Mode::TWO>(*platform, map, options, outPath, error)
                                   : DrawLevel<Mode::ONE>(*platform, map, options, outPath, error);
}

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level render: ";
  std::string mapPath;
  std::string outPath;
  RenderOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    std::string error;
    if (arg == "-h" || arg == "--help") {
      out << kRenderUsage << "\n";
      return kExitOk;
    }
    if (TakeOptionValue(args, i, "--mode", value, error)) {
      if (error.empty()) ParseMode(value, options.mode, error);
    } else if (TakeOptionValue(args, i, "--screen", value, error)) {
      if (error.empty()) ParseScreen(value, options.screen, error);
    } else if (TakeOptionValue(args, i, "--out", value, error)) {
      outPath = value;
    } else if (TakeOptionValue(args, i, "--limit", value, error)) {
      char* end = nullptr;
      long limit = std::strtol(value.c_str(), &end, 10);
      if (error.empty() && (value.empty() || *end != '\0' || limit < 0 || limit > 100000)) {
        error = "--limit must be whole seconds from 0 to 100000, not '" + value + "'";
      }
      options.timeLimit = static_cast<int>(limit);
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + arg + "'";
    } else if (!mapPath.empty()) {
      error = "one map at a time ('" + mapPath + "' and '" + arg + "')";
    } else {
      mapPath = arg;
    }
    if (!error.empty()) {
      err << kPrefix << error << " (" << kRenderUsage << ")\n";
      return kExitBadUsage;
    }
  }
  if (mapPath.empty() || outPath.empty()) {
    err << kPrefix << (mapPath.empty() ? "no map given" : "no --out file given") << " ("
        << kRenderUsage << ")\n";
    return kExitBadUsage;
  }
  Image map;
  std::string error;
  if (!LoadPng(mapPath, map, error)) {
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
