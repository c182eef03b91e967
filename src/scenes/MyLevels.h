// SPDX-License-Identifier: MIT
// My levels: the levels the player made, kept in the data directory as two packs in the
// shipped format (my-levels/classic and my-levels/keys, each PNG maps and a pack.json), so
// `tiltwick-level`, TILTWICK_LEVELS_DIR=<data>/my-levels and other players can use them.
// Every file is written through DataFile: atomically, and in the browser into its storage.
//
// Nothing of them is lost to a damaged file: a pack.json that cannot be understood is set
// aside (<file>.corrupt) and the pack is listed again from the maps in its folder; an entry
// whose map cannot be read stays in pack.json, and only the grid leaves it out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"

namespace tw {

class Engine;

struct MyLevel {
  Mode mode = Mode::ONE;
  std::string map;  // the file's name in its mode's folder, "level-3.png"
  int timeLimit = 0;
  std::shared_ptr<const Image> image;  // empty when the file could not be read
  int bestMillis = 0;                  // the player's best time on it; 0: not won yet
};

class MyLevels {
 public:
  // `directory` is <data>/my-levels; empty keeps them in memory for this run only.
  explicit MyLevels(std::string directory = {});

  // Reads both packs. False when one had to be set aside or a map could not be read, with
  // one line saying so in `warning`; what could be read is listed either way.
  bool Load(std::string& warning);
  // Every level that can be shown, Classic first, each mode in its pack's order.
  std::vector<const MyLevel*> Listed() const;
  const MyLevel* Find(Mode mode, const std::string& map) const;

  // Keeps `map` as a level of `mode`: in place of `keptAs` when that names one of this
  // mode, else as a new one, whose name goes into `keptAs`. False with a one-line reason.
  bool Keep(const Image& map, Mode mode, int timeLimit, std::string& keptAs, std::string& error);
  bool Duplicate(Mode mode, const std::string& map, std::string& copy, std::string& error);
  bool Delete(Mode mode, const std::string& map, std::string& error);
  // A win on it, in milliseconds: kept when it is the best.
  bool RecordWin(Mode mode, const std::string& map, int millis, std::string& error);

  const std::string& directory() const { return directory_; }
  std::string PackDirectory(Mode mode) const;

 private:
  bool LoadPack(Mode mode, std::string& warning);
  bool SavePack(Mode mode, std::string& error);
  std::string FreeName(Mode mode) const;
  std::vector<MyLevel>& Of(Mode mode) { return ModeHasKey(mode) ? keys_ : classic_; }
  const std::vector<MyLevel>& Of(Mode mode) const { return ModeHasKey(mode) ? keys_ : classic_; }

  std::string directory_;
  std::vector<MyLevel> classic_;
  std::vector<MyLevel> keys_;
};

// The player's levels of this run, in <the data directory>/my-levels (in memory when the
// game keeps no data directory), read the first time they are asked for.
MyLevels& PlayerLevels(Engine& engine);
// Forgets them, so the next call reads them again (a new data directory, a test's restart).
void ForgetPlayerLevels();

}  // namespace tw
