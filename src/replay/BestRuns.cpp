// SPDX-License-Identifier: MIT
#include "replay/BestRuns.h"

#include <cstdio>

#include "platform/Quote.h"

namespace tw {

// Keeps one best run per mode and level in memory, backed by a file. SlotOf makes a slot on first
// use, and Get fills it from disk once, refusing runs that do not decode or belong to another mode
// or map. Put and Remove change the slot first and then the file, so memory holds the new state
// even when the disk fails.
std::string BestRuns::FileName(Mode mode, int level) {
  char name[48];
  std::snprintf(name, sizeof name, "best-%s-%03d.run", mode == Mode::ONE ? "classic" : "keys",
                level + 1);
  return name;
}

BestRuns::Slot& BestRuns::SlotOf(Mode mode, int level) {
  const std::string name = FileName(mode, level);
  auto it = slots_.find(name);
  if (it == slots_.end()) {
    std::string path = directory_.empty() ? std::string() : directory_ + "/" + name;
    it = slots_.emplace(name, Slot{DataFile(std::move(path)), false, nullptr}).first;
  }
  return it->second;
}

std::shared_ptr<const RunRecording> BestRuns::Get(Mode mode, int level, std::uint32_t mapChecksum) {
  if (level < 0) return nullptr;
  Slot& slot = SlotOf(mode, level);
  if (!slot.loaded) {
    // Set before loading, so an absent or damaged file is not read again on each call.
    slot.loaded = true;
    if (std::optional<std::string> bytes = slot.file.Load()) {
      auto run = std::make_shared<RunRecording>();
      std::string why;
      if (!DecodeRun(*bytes, *run, why)) {
        slot.file.MarkDamaged("the best run " + Quoted(slot.file.Path()) + " cannot be used (" +
                              why + ")");
      } else if (run->mode != mode) {
        slot.file.MarkDamaged("the best run " + Quoted(slot.file.Path()) +
                              " was recorded in the other mode");
      } else {
        slot.run = std::move(run);
      }
    }
  }
  // Checked on every call, not just after a load, because the caller's checksum can differ from
  // one call to the next.
  if (slot.run && slot.run->mapChecksum != mapChecksum) {
    // The level's map is not the one the run was recorded on (a pack changed under it): it
    // would steer a ghost through walls.
    slot.file.MarkDamaged("the best run " + Quoted(slot.file.Path()) +
                          " was recorded on another map of this level");
    slot.run = nullptr;
  }
  return slot.run;
}

bool BestRuns::Put(Mode mode, int level, std::shared_ptr<const RunRecording> run) {
  if (level < 0 || !run) return false;
  Slot& slot = SlotOf(mode, level);
  // Marks the slot as read, or a later Get would load the file over this run.
  slot.loaded = true;
  // Encoded before the move below, which leaves run empty.
  const std::string bytes = EncodeRun(*run);
  slot.run = std::move(run);
  // Too big to save: the run stays in memory and the file is left as it was.
  if (bytes.size() > kMaxRunBytes) return false;
  return slot.file.Save(bytes);
}

bool BestRuns::Remove(Mode mode, int level) {
  if (level < 0) return false;
  Slot& slot = SlotOf(mode, level);
  // Keeps Get from bringing the run back if its file cannot be removed.
  slot.loaded = true;
  slot.run = nullptr;
  return slot.file.Remove();
}

}  // namespace tw
