// One copy of the game per data directory. Two copies writing the same files would each
// save its own idea of the player's progress over the other's; the second copy is told
// that the game is already running there and does not start (see README).
//
// The lock is an advisory lock (flock) on DATA_DIR/tiltwick.lock, held for as long as the
// object lives. The system drops it when the process ends, however it ends (a crash, a
// SIGKILL), so a stale lock never keeps the player out; the file itself stays.
#pragma once

#include <memory>
#include <string>

namespace tw {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "tiltwick.lock";

  // The lock, or nullptr with a one-line `error`: another process holds it ("the game is
  // already running with the data directory DIR"), or the lock file cannot be made. Once
  // held, leftover temporary files of interrupted saves in `dir` are cleared away: only
  // the holder writes there.
  static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, std::string& error);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  [[maybe_unused]] int fd_ = -1;  // unused where there is no flock (the browser)
};

}  // namespace tw
