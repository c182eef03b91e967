// SPDX-License-Identifier: MIT
#include "maps/LevelMaps.h"

#include <utility>

#include "maps/MapLimits.h"
#include "platform/PngFile.h"

namespace tw {

// Hands out maps by level index through Get, which returns an in-memory image directly and decodes
// a file into the single Kept slot. The constructor makes that slot, and the const Get can refill
// it because only the pointer is const.
LevelMaps::LevelMaps() : kept_(std::make_shared<Kept>()) {}

void LevelMaps::push_back(std::shared_ptr<const Image> map) {
  entries_.push_back({std::move(map), {}});
}

void LevelMaps::AddFile(std::string path) { entries_.push_back({nullptr, std::move(path)}); }

std::shared_ptr<const Image> LevelMaps::Get(std::size_t i, std::string& error) const {
  if (i >= entries_.size()) {
    error = "level " + std::to_string(i + 1) + ": no such level";
    return nullptr;
  }
  const Entry& entry = entries_[i];
  if (entry.inMemory || entry.path.empty()) return entry.inMemory;
  // The map is tested as well as the index, since the index starts at 0 and keeps its old value
  // after a failed decode.
  if (kept_->map && kept_->index == i) return kept_->map;
  // The one kept goes first: two maps of the largest size are never held at once.
  kept_->map.reset();
  auto map = std::make_shared<Image>();
  if (!LoadPng(entry.path, *map, error) || !CheckPieceLimit(*map, entry.path, error)) {
    return nullptr;
  }
  kept_->index = i;
  kept_->map = std::move(map);
  return kept_->map;
}

std::shared_ptr<const Image> LevelMaps::operator[](std::size_t i) const {
  std::string error;
  return Get(i, error);
}

}  // namespace tw
