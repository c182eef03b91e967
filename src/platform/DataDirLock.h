// SPDX-License-Identifier: MIT
// One copy of the game per data directory. Two copies writing the same files would each
// save its own idea of the player's progress over the other's; the second copy is told
// that the game is already running there and does not start (see README).
//
// The lock is an advisory lock (flock) on DATA_DIR/tiltwick.lock, held for as long as the
// object lives. The system drops it when the process ends, however it ends (a crash, a
// SIGKILL), so a stale lock never keeps the player out; the file itself stays. It is taken
// before any file in the folder is read, by every program that reads it, so a copy that
// is refused has touched nothing. A folder that cannot be written is locked all the same
// and played without saving.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace tw {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "tiltwick.lock";

  // The lock, or nullptr with a one-line `error`: another process holds it ("the game is
  // already running with the data directory DIR"), the lock file is a link, or it cannot
  // be opened. Once held, leftover temporary files of interrupted saves in `dir` (the
  // game's own names only, see IsGameTemporary) are cleared away: only the holder writes
  // there. When nothing can be written in `dir` the lock is held all the same, one line
  // says so, and every save in the folder is refused while it is held (RefuseSavesIn).
  static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, std::string& error);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // False when the folder cannot be written: the game plays without saving.
  bool Writable() const { return writable_; }

 private:
  DataDirLock(int fd, std::string dir) : fd_(fd), dir_(std::move(dir)) {}
  [[maybe_unused]] int fd_ = -1;  // unused where there is no flock (the browser)
  std::string dir_;
  bool writable_ = true;
};

}  // namespace tw
