// SPDX-License-Identifier: MIT
// The best run of every level, one file a level beside the records in the data directory
// ("best-classic-001.run", "best-keys-001.run"; 1-based as the grid counts), each written
// atomically through DataFile (platform/DataFile.h), so it follows the same rules as the
// player's other files, in the browser too. A file that is not a run of this level (damaged,
// cut off, another format, hostile sizes, another mode, or recorded on a map whose checksum
// differs) is set aside as <file>.corrupt with one line on standard error, and the level
// plays as though it had none; a run is never a reason a level or a save fails.
//
// Every file is at most kMaxRunBytes (64 KiB), so the 120 shipped levels' runs together
// take at most 7.5 MiB; measured, they take far less (docs/records.md).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Mode.h"
#include "platform/DataFile.h"
#include "replay/RunRecording.h"

namespace tw {

class BestRuns {
 public:
  // Runs kept in `directory`; an empty one keeps them in memory for the run of the game.
  explicit BestRuns(std::string directory = {}) : directory_(std::move(directory)) {}

  static std::string FileName(Mode mode, int level);

  // Level `level`'s best run, read once and remembered; nullptr when there is none, or when
  // the file is not a run of this map (it is then set aside, see above).
  std::shared_ptr<const RunRecording> Get(Mode mode, int level, std::uint32_t mapChecksum);
  bool Has(Mode mode, int level, std::uint32_t mapChecksum) {
    return Get(mode, level, mapChecksum) != nullptr;
  }
  // Keeps `run` as the level's best, replacing the one before. False when it could not be
  // saved (the reason is said as for any data file); it is still remembered for this run.
  bool Put(Mode mode, int level, std::shared_ptr<const RunRecording> run);
  // The level has no best run any more, and its file goes (a first win taken back). False
  // when the file could not be taken away; it is forgotten for this run all the same.
  bool Remove(Mode mode, int level);

 private:
  struct Slot {
    DataFile file;
    bool loaded = false;
    std::shared_ptr<const RunRecording> run;
  };
  Slot& SlotOf(Mode mode, int level);

  std::string directory_;
  std::map<std::string, Slot> slots_;
};

}  // namespace tw
