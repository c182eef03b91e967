// SPDX-License-Identifier: MIT
#include "scenes/LevelPack.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/BuildInfo.h"
#include "maps/MapLimits.h"
#include "platform/FileRead.h"
#include "platform/PngFile.h"
#include "platform/ProgramPath.h"
#include "platform/Quote.h"

namespace tw {

namespace fs = std::filesystem;

std::vector<int> LevelPack::TimeLimits() const {
  std::vector<int> limits;
  for (const LevelEntry& e : levels) limits.push_back(e.timeLimit);
  return limits;
}

std::vector<int> LevelPack::ParTimes() const {
  std::vector<int> pars;
  for (const LevelEntry& e : levels) pars.push_back(e.par);
  return pars;
}

namespace {

// A number of seconds as a pack states it: a whole number from 0 to kMaxSeconds. Unsigned
// values are looked at as such: 9223372036854775807 read as a signed int is -1.
std::optional<int> Seconds(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    if (value.get<unsigned long long>() > static_cast<unsigned long long>(kMaxSeconds))
      return std::nullopt;
    return static_cast<int>(value.get<unsigned long long>());
  }
  if (!value.is_number_integer()) return std::nullopt;
  long long v = value.get<long long>();
  if (v < 0 || v > kMaxSeconds) return std::nullopt;
  return static_cast<int>(v);
}

// Finds where a broken pack file stops making sense. A reader of events rather than a
// thrown error, so that builds without exceptions tell the place too.
struct ErrorPlace : nlohmann::json_sax<nlohmann::json> {
  std::size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception&) override {
    // The position is just past the token that broke the reading: point at its start.
    byte = position >= lastToken.size() ? position - lastToken.size() + 1 : position;
    return false;
  }
};

// A broken pack file is told by its line and column, as an editor shows them.
bool ParsePackText(const std::string& text, nlohmann::json& doc, std::string& error) {
  doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_discarded()) return true;
  ErrorPlace place;
  nlohmann::json::sax_parse(text, &place);
  // The position counts from 1 and points at the character where the reading stopped.
  const std::size_t at = place.byte > 0 ? std::min<std::size_t>(place.byte - 1, text.size()) : 0;
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  error = std::to_string(line) + ":" + std::to_string(column) +
          ": not a valid level pack (the JSON breaks off here)";
  return false;
}

// Where `file` really is (its links followed) lies inside where `dir` really is. A file
// that cannot be resolved is left to the reader, which says what is wrong with it.
bool LeadsInto(const std::string& file, const std::string& dir) {
  std::error_code ec;
  fs::path real = fs::canonical(file, ec);
  if (ec) return true;
  fs::path root = fs::canonical(dir, ec);
  if (ec) return true;
  auto r = root.begin();
  for (auto p = real.begin(); r != root.end(); ++r, ++p) {
    if (p == real.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

bool LoadLevelPack(const std::string& directory, LevelPack& out, std::string& error) {
  out = LevelPack{};
  out.directory = directory;
  std::string path = (fs::path(directory) / "pack.json").string();
  std::string text;
  if (!ReadRegularFile(path, kMaxPackFileBytes, "level pack", text, error)) return false;
  nlohmann::json doc;
  if (!ParsePackText(text, doc, error)) {
    error = Quoted(path) + ":" + error;
    return false;
  }
  if (!doc.is_object()) {
    error = Quoted(path) + ": not a valid level pack (expected a JSON object)";
    return false;
  }
  if (doc.contains("timeBoostAmount")) {
    std::optional<int> seconds = Seconds(doc["timeBoostAmount"]);
    if (!seconds) {
      error = Quoted(path) + ": timeBoostAmount must be a whole number of seconds from 0 to " +
              std::to_string(kMaxSeconds);
      return false;
    }
    out.timeBoostAmount = *seconds;
  }
  if (!doc.contains("levels") || !doc["levels"].is_array()) {
    error = Quoted(path) + ": \"levels\" must be a list";
    return false;
  }
  if (doc["levels"].size() > kMaxLevelsPerPack) {
    error = Quoted(path) + ": " + std::to_string(doc["levels"].size()) +
            " levels; a pack may hold at most " + std::to_string(kMaxLevelsPerPack);
    return false;
  }
  for (const auto& entry : doc["levels"]) {
    LevelEntry level;
    if (!entry.is_object() || !entry.contains("map") || !entry["map"].is_string()) {
      error = Quoted(path) + ": every level needs a \"map\" file name";
      return false;
    }
    level.map = entry["map"].get<std::string>();
    // Map names stay inside the pack's folder.
    fs::path mapPath(level.map);
    if (mapPath.is_absolute() || level.map.find("..") != std::string::npos) {
      error =
          Quoted(path) + ": map " + Quoted(level.map) + " must be a file inside the pack folder";
      return false;
    }
    if (entry.contains("timeLimit")) {
      std::optional<int> seconds = Seconds(entry["timeLimit"]);
      if (!seconds) {
        error = Quoted(path) + ": timeLimit of " + Quoted(level.map) +
                " must be a whole number of seconds";
        return false;
      }
      level.timeLimit = *seconds;
    }
    if (entry.contains("par")) {
      std::optional<int> seconds = Seconds(entry["par"]);
      if (!seconds) {
        error =
            Quoted(path) + ": par of " + Quoted(level.map) + " must be a whole number of seconds";
        return false;
      }
      level.par = *seconds;
    }
    std::string file = (fs::path(directory) / level.map).string();
    // A map that is a link (or lies under one) leading out of the pack's folder is not
    // part of the pack, whatever its name says.
    if (!LeadsInto(file, directory)) {
      error = Quoted(path) + ": map " + Quoted(level.map) +
              " is a link to a file outside the pack folder";
      return false;
    }
    // The file's header only: its pixels are the level's to decode when it is played, so
    // a pack of a thousand maps of the largest size starts as quickly as a pack of one.
    if (!CheckPngFile(file, error)) return false;
    out.levels.push_back(level);
    out.maps.AddFile(file);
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
