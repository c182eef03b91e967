// SPDX-License-Identifier: MIT
#include "platform/DataDirLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/DataFile.h"
#include "platform/Quote.h"
#include "platform/SaveNotice.h"

#if __has_include(<sys/file.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define TILTWICK_HAVE_FLOCK 1
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

// What an interrupted WriteDataFileAtomically leaves, and only that: a player's own file
// with ".tmp" in its name is theirs.
[[maybe_unused]] void RemoveLeftoverTemporaries(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (IsGameTemporary(name) && it->symlink_status(typeError).type() == fs::file_type::regular) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

#ifdef TILTWICK_HAVE_FLOCK
// Whether a file can be made in `dir`, found by making one (the only answer that holds for
// every reason: modes, a read-only mount, a full disk, root). 0 when it can, else errno.
int WriteProbe(const std::string& dir) {
  std::string pattern =
      (fs::path(dir) / DataDirLock::kFileName).string() + kTemporaryMark + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return errno;
  close(fd);
  unlink(name.data());
  return 0;
}

// The lock file, opened without following a link (a link there would have the game create
// or lock a file elsewhere). A folder that cannot be written still locks: through a lock
// file opened for reading (flock needs no more), or, when there is none and none can be
// made, through the folder itself, which every copy that cannot write there locks alike.
int OpenLockFile(const std::string& dir, const std::string& path, int& err) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) return fd;
  err = errno;
  if (err != EACCES && err != EROFS && err != EPERM) return -1;
  fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (errno != ENOENT) {
    err = errno;
    return -1;
  }
  fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) err = errno;
  return fd;
}
#endif

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
#ifdef TILTWICK_HAVE_FLOCK
  std::string path = (fs::path(dir) / kFileName).string();
  int err = 0;
  int fd = OpenLockFile(dir, path, err);
  if (fd < 0) {
    error =
        "cannot lock the data folder " + Quoted(dir) + ": " +
        (err == ELOOP ? Quoted(path) + " is a link; remove it" : std::string(std::strerror(err)));
    return nullptr;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    err = errno;
    close(fd);
    error = err == EWOULDBLOCK
                ? "the game is already running with the data directory " + Quoted(dir)
                : "cannot lock the data folder " + Quoted(dir) + ": " + std::strerror(err);
    return nullptr;
  }
  std::unique_ptr<DataDirLock> lock(new DataDirLock(fd, dir));
  if (int probe = WriteProbe(dir); probe != 0) {
    // Play on without saving, and say so: the folder is the player's, as it is.
    std::string message = save_text::FolderReadOnly(Quoted(dir), std::strerror(probe));
    std::fprintf(stderr, "tiltwick: %s\n", save_text::NotKeptLine(message).c_str());
    RefuseSavesIn(dir, message);
    lock->writable_ = false;
  } else {
    RemoveLeftoverTemporaries(dir);
  }
  return lock;
#else
  (void)error;
  return std::unique_ptr<DataDirLock>(new DataDirLock(-1, dir));
#endif
}

DataDirLock::~DataDirLock() {
  if (!writable_) AllowSavesIn(dir_);
#ifdef TILTWICK_HAVE_FLOCK
  if (fd_ >= 0) close(fd_);  // closing drops the lock
#endif
}

}  // namespace tw
