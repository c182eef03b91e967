#include "scenes/LevelPack.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/PngFile.h"
#include "platform/ProgramPath.h"
#include "scenes/BuildInfo.h"

namespace tw {

namespace fs = std::filesystem;

std::vector<int> LevelPack::TimeLimits() const {
  std::vector<int> limits;
  for (const LevelEntry& e : levels) limits.push_back(e.timeLimit);
  return limits;
}

bool LoadLevelPack(const std::string& directory, LevelPack& out, std::string& error) {
  out = LevelPack{};
  out.directory = directory;
  std::string path = (fs::path(directory) / "pack.json").string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the level pack";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a valid level pack (expected a JSON object)";
    return false;
  }
  if (doc.contains("timeBoostAmount")) {
    if (!doc["timeBoostAmount"].is_number_integer()) {
      error = path + ": timeBoostAmount must be a whole number";
      return false;
    }
    out.timeBoostAmount = doc["timeBoostAmount"].get<int>();
  }
  if (!doc.contains("levels") || !doc["levels"].is_array()) {
    error = path + ": \"levels\" must be a list";
    return false;
  }
  for (const auto& entry : doc["levels"]) {
    LevelEntry level;
    if (!entry.is_object() || !entry.contains("map") || !entry["map"].is_string()) {
      error = path + ": every level needs a \"map\" file name";
      return false;
    }
    level.map = entry["map"].get<std::string>();
    // Map names stay inside the pack's folder.
    fs::path mapPath(level.map);
    if (mapPath.is_absolute() || level.map.find("..") != std::string::npos) {
      error = path + ": map \"" + level.map + "\" must be a file inside the pack folder";
      return false;
    }
    if (entry.contains("timeLimit")) {
      if (!entry["timeLimit"].is_number_integer() || entry["timeLimit"].get<long long>() < 0 ||
          entry["timeLimit"].get<long long>() > 100000) {
        error = path + ": timeLimit of \"" + level.map + "\" must be a whole number of seconds";
        return false;
      }
      level.timeLimit = entry["timeLimit"].get<int>();
    }
    auto image = std::make_shared<Image>();
    if (!LoadPng((fs::path(directory) / level.map).string(), *image, error)) return false;
    out.levels.push_back(level);
    out.maps.push_back(std::move(image));
  }
  return true;
}

namespace {

// True when `path` is `dir` or lies under it (both already absolute and normalised).
bool IsUnder(const fs::path& path, const fs::path& dir) {
  auto p = path.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
    if (d->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *d) return false;
  }
  return true;
}

fs::path Normal(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  return (ec ? fs::path(path) : canonical).lexically_normal();
}

}  // namespace

std::string ChooseLevelsRoot(const LevelsLookup& where,
                             const std::function<bool(const std::string&)>& hasPacks) {
  if (!where.fromEnvironment.empty()) return where.fromEnvironment;
  std::string installed;
  if (!where.programDir.empty()) {
    installed =
        (fs::path(where.programDir) / where.installedFromProgram).lexically_normal().string();
    if (hasPacks(installed)) return installed;
  }
  // The source tree serves only the programs built beside it: an installed game that fell
  // back on it would depend on a folder its package never shipped.
  bool inBuildTree = !where.programDir.empty() && !where.buildTree.empty() &&
                     IsUnder(Normal(where.programDir), Normal(where.buildTree));
  if (inBuildTree || installed.empty()) return where.sourceLevels;
  return installed;  // missing: the pack's error then names where it should be
}

std::string LevelsRoot() {
  LevelsLookup where;
  if (const char* env = std::getenv("TILTWICK_LEVELS_DIR"); env && *env) {
    where.fromEnvironment = env;
  }
  where.programDir = ProgramDirectory();
  where.installedFromProgram = InstalledLevelsFromProgram();
  where.buildTree = BuildTreeDir();
  where.sourceLevels = SourceLevelsDir();
  return ChooseLevelsRoot(where, [](const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / "classic" / "pack.json", ec);
  });
}

std::string PackDirectory(bool modeTwo) {
  return (fs::path(LevelsRoot()) / (modeTwo ? "keys" : "classic")).string();
}

}  // namespace tw
