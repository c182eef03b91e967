// SPDX-License-Identifier: MIT
#include "scenes/MyLevels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "maps/MapLimits.h"
#include "platform/Catalogue.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Quote.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The names the game gives its maps: letters, digits and '-' before ".png", nothing that
// could reach outside the folder.
bool IsMapName(const std::string& name) {
  // The shortest name is one character and ".png". The size test must come first: below four
  // characters, size() - 4 would wrap round and substr would throw.
  if (name.size() < 5 || name.size() > 64 || name.substr(name.size() - 4) != ".png") return false;
  // Adding 4 to i stops the loop before the suffix, so a dot or slash elsewhere refuses the name:
  // "../a.png" fails at its first character.
  for (std::size_t i = 0; i + 4 < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_')) {
      return false;
    }
  }
  return true;
}

// Null when the file cannot be loaded, has no pixels or holds too many pieces. LoadPack keeps such
// a level in its list without an image.
std::shared_ptr<const Image> ReadMap(const std::string& path, std::string& error) {
  Image map;
  if (!LoadPng(path, map, error)) return nullptr;
  if (map.empty() || !CheckPieceLimit(map, Quoted(path), error)) return nullptr;
  return std::make_shared<Image>(std::move(map));
}

}  // namespace

MyLevels::MyLevels(std::string directory) : directory_(std::move(directory)) {}

std::string MyLevels::PackDirectory(Mode mode) const {
  // The folders the shipped packs have under TILTWICK_LEVELS_DIR.
  return directory_ + (ModeHasKey(mode) ? "/keys" : "/classic");
}

bool MyLevels::Load(std::string& warning) {
  classic_.clear();
  keys_.clear();
  if (directory_.empty()) return true;
  bool clean = LoadPack(Mode::ONE, warning);
  // LoadPack stands left of && so that mode two is loaded even when mode one had a problem.
  clean = LoadPack(Mode::TWO, warning) && clean;
  return clean;
}

bool MyLevels::LoadPack(Mode mode, std::string& warning) {
  std::vector<MyLevel>& levels = Of(mode);
  const std::string dir = PackDirectory(mode);
  DataFile file(dir + "/pack.json");
  std::optional<std::string> text = file.Load();
  bool clean = true;
  // No text counts as understood: the list stays empty and nothing is set aside.
  bool understood = !text.has_value();
  if (text) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so falls
    // through to the recovery below.
    const nlohmann::json pack = nlohmann::json::parse(*text, nullptr, false);
    if (pack.is_object() && pack.contains("levels") && pack["levels"].is_array() &&
        pack["levels"].size() <= kMaxLevelsPerPack) {
      understood = true;
      for (const nlohmann::json& entry : pack["levels"]) {
        MyLevel level;
        level.mode = mode;
        // An absent field reads as 0, while a present one that StoredInt cannot turn into an int
        // leaves the optional empty and refuses the pack.
        const std::optional<int> limit = entry.is_object() && entry.contains("timeLimit")
                                             ? StoredInt(entry["timeLimit"])
                                             : std::optional<int>(0);
        const std::optional<int> best = entry.is_object() && entry.contains("bestMillis")
                                            ? StoredInt(entry["bestMillis"])
                                            : std::optional<int>(0);
        if (!entry.is_object() || !entry.contains("map") || !entry["map"].is_string() ||
            !IsMapName(entry["map"].get<std::string>()) || !limit || *limit < 0 ||
            *limit > kMaxSeconds || !best || *best < 0) {
          // One bad entry refuses the whole pack, and the entries already read are dropped below.
          understood = false;
          break;
        }
        level.map = entry["map"].get<std::string>();
        level.timeLimit = *limit;
        level.bestMillis = *best;
        levels.push_back(std::move(level));
      }
    }
  }
  if (!understood) {
    // Set aside, never overwritten; the maps in the folder are listed again without it.
    levels.clear();
    file.MarkDamaged();
    warning = Quoted(dir + "/pack.json") + " could not be understood; it was set aside and " +
              "the levels were listed again from their maps";
    clean = false;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir, ec)) {
      const std::string name = item.path().filename().string();
      if (item.is_regular_file(ec) && IsMapName(name)) names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It is plain text
    // order: "level-10.png" comes before "level-2.png".
    std::sort(names.begin(), names.end());
    // Only the names survive a recovery: time limits and best times go back to 0.
    for (const std::string& name : names) levels.push_back({mode, name, 0, nullptr, 0});
  }
  for (MyLevel& level : levels) {
    std::string error;
    level.image = ReadMap(dir + "/" + level.map, error);
    // Only the first problem is reported. The entry stays either way, so a later SavePack still
    // writes it, while Listed leaves it out.
    if (!level.image && clean) {
      warning = error;
      clean = false;
    }
  }
  // The rebuilt list is written at once, under the name the damaged file had, so that the next
  // load need not recover again.
  if (!understood) {
    std::string error;
    if (!SavePack(mode, error) && warning.empty()) warning = error;
  }
  if (!clean) std::fprintf(stderr, "tiltwick: %s\n", warning.c_str());
  return clean;
}

bool MyLevels::SavePack(Mode mode, std::string& error) {
  // Without a directory the levels live in memory only, and saving counts as done.
  if (directory_.empty()) return true;
  nlohmann::json pack;
  pack["timeBoostAmount"] = 5;
  pack["levels"] = nlohmann::json::array();
  for (const MyLevel& level : Of(mode)) {
    nlohmann::json entry;
    entry["map"] = level.map;
    entry["timeLimit"] = level.timeLimit;
    // Left out when 0, which LoadPack reads back from an absent field.
    if (level.bestMillis > 0) entry["bestMillis"] = level.bestMillis;
    pack["levels"].push_back(entry);
  }
  DataFile file(PackDirectory(mode) + "/pack.json");
  if (!file.Save(pack.dump(2) + "\n")) {
    error = Tr("My levels could not be saved to {1}", Quoted(file.Path()));
    return false;
  }
  return true;
}

// The pointers lead into the two vectors, so they hold only until a level is added or deleted or
// the packs are loaded again.
std::vector<const MyLevel*> MyLevels::Listed() const {
  std::vector<const MyLevel*> out;
  for (const auto* levels : {&classic_, &keys_}) {
    for (const MyLevel& level : *levels) {
      if (level.image) out.push_back(&level);
    }
  }
  return out;
}

const MyLevel* MyLevels::Find(Mode mode, const std::string& map) const {
  for (const MyLevel& level : Of(mode)) {
    if (level.map == map) return &level;
  }
  return nullptr;
}

// Takes the lowest free number: with level-1 and level-3 in use it gives level-2. The disk is
// checked as well as the list, so a map file that no entry names is not overwritten.
std::string MyLevels::FreeName(Mode mode) const {
  for (int n = 1;; ++n) {
    const std::string name = "level-" + std::to_string(n) + ".png";
    std::error_code ec;
    if (!Find(mode, name) &&
        (directory_.empty() || !fs::exists(PackDirectory(mode) + "/" + name, ec))) {
      return name;
    }
  }
}

bool MyLevels::Keep(const Image& map, Mode mode, int timeLimit, std::string& keptAs,
                    std::string& error) {
  std::vector<MyLevel>& levels = Of(mode);
  // A full list still lets a level already in it be replaced; only a new name needs room.
  if (!Find(mode, keptAs) && levels.size() >= kMaxLevelsPerPack) {
    error = Tr("My levels are full: delete one to keep another");
    return false;
  }
  const std::string name = Find(mode, keptAs) ? keptAs : FreeName(mode);
  // The map is written before the list changes, so a failure here leaves the list and pack.json as
  // they were, and pack.json does not name a map that was never written.
  if (!directory_.empty()) {
    std::vector<std::uint8_t> png;
    if (!EncodeSmallPng(map, png, error)) return false;
    DataFile file(PackDirectory(mode) + "/" + name);
    if (!file.Save(std::string(png.begin(), png.end()))) {
      error = "the level could not be saved to " + Quoted(file.Path());
      return false;
    }
  }
  auto image = std::make_shared<const Image>(map);
  if (MyLevel* old = const_cast<MyLevel*>(Find(mode, name))) {
    old->image = image;
    old->timeLimit = timeLimit;
    old->bestMillis = 0;  // a changed level is a new one to beat
  } else {
    levels.push_back({mode, name, timeLimit, image, 0});
  }
  // Set before the pack is saved, so the caller has the name even if SavePack fails, and passing
  // it back in replaces this level instead of adding another.
  keptAs = name;
  return SavePack(mode, error);
}

bool MyLevels::Duplicate(Mode mode, const std::string& map, std::string& copy, std::string& error) {
  const MyLevel* level = Find(mode, map);
  if (!level || !level->image) {
    error = "there is no such level";
    return false;
  }
  // A copy, because Keep may grow the vector that `level` points into.
  const Image image = *level->image;
  // An empty name matches no level, which makes Keep choose a free one.
  copy.clear();
  return Keep(image, mode, level->timeLimit, copy, error);
}

bool MyLevels::Delete(Mode mode, const std::string& map, std::string& error) {
  std::vector<MyLevel>& levels = Of(mode);
  auto it =
      std::find_if(levels.begin(), levels.end(), [&](const MyLevel& l) { return l.map == map; });
  if (it == levels.end()) return true;
  levels.erase(it);
  // The pack is saved before the map is removed, so an interruption leaves an unlisted file and
  // not an entry without its map. A failed removal is ignored, since FreeName steps past leftover
  // files.
  if (!SavePack(mode, error)) return false;
  if (!directory_.empty()) {
    std::error_code ec;
    fs::remove(PackDirectory(mode) + "/" + map, ec);
  }
  return true;
}

bool MyLevels::RecordWin(Mode mode, const std::string& map, int millis, std::string& error) {
  MyLevel* level = const_cast<MyLevel*>(Find(mode, map));
  // Lower is better and 0 means no win yet: with a best of 12000, a win in 12500 changes nothing
  // and one in 11800 is stored. An unknown level or a time of 0 or less also returns true without
  // writing.
  if (!level || millis <= 0 || (level->bestMillis > 0 && level->bestMillis <= millis)) return true;
  level->bestMillis = millis;
  return SavePack(mode, error);
}

namespace {
std::unique_ptr<MyLevels>& Held() {
  static std::unique_ptr<MyLevels> levels;
  return levels;
}
}  // namespace

MyLevels& PlayerLevels(Engine& engine) {
  std::unique_ptr<MyLevels>& held = Held();
  const std::string prefs = engine.prefs().FilePath();
  const std::string dir =
      prefs.empty() ? std::string() : fs::path(prefs).parent_path().string() + "/my-levels";
  // Loaded on first use and again when the preferences file has moved to another folder. That
  // replaces the held object, so a reference from an earlier call must not be kept across it.
  if (!held || held->directory() != dir) {
    held = std::make_unique<MyLevels>(dir);
    // Dropped here because LoadPack has already printed it to standard error.
    std::string warning;
    held->Load(warning);
  }
  return *held;
}

// The next PlayerLevels call loads from disk again; levels held only in memory are lost, and
// earlier references dangle.
void ForgetPlayerLevels() { Held().reset(); }

}  // namespace tw
