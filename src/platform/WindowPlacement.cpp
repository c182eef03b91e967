// SPDX-License-Identifier: MIT
#include "platform/WindowPlacement.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

namespace tw {

namespace {
// Turns a window placement into indented JSON and back, and keeps that text in a DataFile. Reading
// is all or nothing: one bad value rejects the whole text, and Load then marks the file damaged.
// Absent flags keep their defaults.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;
constexpr int kMaxOffset = 1000000;

// A missing key fails just like a bad value, so callers check for optional keys first. `out`
// changes only on success.
bool ReadInt(const nlohmann::json& doc, const char* key, int lo, int hi, int& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  std::optional<int> value = StoredInt(*it);
  if (!value || *value < lo || *value > hi) return false;
  out = *value;
  return true;
}
}  // namespace

std::string FormatWindowPlacement(const WindowPlacement& p) {
  nlohmann::json doc = {{"width", p.width},
                        {"height", p.height},
                        {"fullscreen", p.fullscreen},
                        {"maximized", p.maximized}};
  // An unknown position is left out, since a stored 0, 0 would read back as a real place.
  if (p.positioned) {
    doc["x"] = p.x;
    doc["y"] = p.y;
  }
  return doc.dump(2) + "\n";
}

std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text) {
  // With exceptions turned off, malformed text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  WindowPlacement p;
  if (!ReadInt(doc, "width", kMinSide, kMaxSide, p.width) ||
      !ReadInt(doc, "height", kMinSide, kMaxSide, p.height)) {
    return std::nullopt;
  }
  bool hasX = doc.contains("x");
  bool hasY = doc.contains("y");
  // Half a position is refused: x without y cannot place a window.
  if (hasX != hasY) return std::nullopt;
  if (hasX) {
    if (!ReadInt(doc, "x", -kMaxOffset, kMaxOffset, p.x) ||
        !ReadInt(doc, "y", -kMaxOffset, kMaxOffset, p.y)) {
      return std::nullopt;
    }
    p.positioned = true;
  }
  for (auto [key, flag] : {std::pair{"fullscreen", &p.fullscreen}, {"maximized", &p.maximized}}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (!it->is_boolean()) return std::nullopt;
    *flag = it->get<bool>();
  }
  return p;
}

// An empty dir must give an empty path, as joining it would name window.json in the working
// directory.
WindowPlacementStore::WindowPlacementStore(const std::string& dir)
    : file_(dir.empty() ? std::string() : (std::filesystem::path(dir) / "window.json").string()) {}

std::optional<WindowPlacement> WindowPlacementStore::Load() {
  std::optional<std::string> text = file_.Load();
  if (!text) return std::nullopt;
  std::optional<WindowPlacement> placement = ParseWindowPlacement(*text);
  // Only text that was read but refused counts as damaged.
  if (!placement) file_.MarkDamaged();
  return placement;
}

bool WindowPlacementStore::Save(const WindowPlacement& placement) {
  return file_.Save(FormatWindowPlacement(placement));
}

}  // namespace tw
