// SPDX-License-Identifier: MIT
// The maps of a pack's levels, decoded when a level is played rather than all at start: a
// pack of a thousand levels of the largest map costs the memory of one. A map given in
// memory (a shared level, a tool's one-map pack, a test) is kept as given; a map in a file
// is decoded on demand, checked against the map limits again (the file may have changed
// since the pack was read), and the last one decoded is kept, so a restart decodes nothing.
// Copies share the decoded map.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace tw {

class LevelMaps {
 public:
  LevelMaps();

  // A map already in memory.
  void push_back(std::shared_ptr<const Image> map);
  // A map file, decoded when asked for.
  void AddFile(std::string path);
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Level i's map, decoded now if it lives in a file; nullptr with a one-line reason in
  // `error` when it cannot be read (or i is out of range).
  std::shared_ptr<const Image> Get(std::size_t i, std::string& error) const;
  // The same, the reason dropped.
  std::shared_ptr<const Image> operator[](std::size_t i) const;

 private:
  struct Entry {
    std::shared_ptr<const Image> inMemory;
    std::string path;
  };
  struct Kept {
    std::size_t index = 0;
    std::shared_ptr<const Image> map;
  };
  std::vector<Entry> entries_;
  std::shared_ptr<Kept> kept_;  // shared by copies
};

}  // namespace tw
