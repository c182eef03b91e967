#include "platform/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if __has_include(<sys/file.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#define TILTWICK_HAVE_FLOCK 1
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

// What an interrupted WriteDataFileAtomically leaves: "<file>.tmp-XXXXXX".
[[maybe_unused]] void RemoveLeftoverTemporaries(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::size_t at = name.rfind(".tmp-");
    if (at != std::string::npos && name.size() == at + 11 && it->is_regular_file(ec)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
#ifdef TILTWICK_HAVE_FLOCK
  std::string path = (fs::path(dir) / kFileName).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot lock the data directory " + dir + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    close(fd);
    error = err == EWOULDBLOCK
                ? "the game is already running with the data directory " + dir
                : "cannot lock the data directory " + dir + ": " + std::strerror(err);
    return nullptr;
  }
  RemoveLeftoverTemporaries(dir);
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
#else
  (void)dir;
  (void)error;
  return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
#endif
}

DataDirLock::~DataDirLock() {
#ifdef TILTWICK_HAVE_FLOCK
  if (fd_ >= 0) close(fd_);  // closing drops the lock
#endif
}

}  // namespace tw
