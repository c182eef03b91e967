// SPDX-License-Identifier: MIT
#include "platform/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Quote.h"

#if __has_include(<fcntl.h>) && __has_include(<sys/stat.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
// Loads a whole file into a string under a byte limit and turns each failure into a one-line
// message. With the POSIX headers present, ReadRegularFile opens the path, checks type and size on
// the descriptor, then leaves the reading to ReadAll. Elsewhere a stdio loop counts the bytes as
// they arrive, with no check of the file's type. On both paths a false return leaves `out` empty.
#define TILTWICK_HAVE_POSIX_FILES 1
#endif

namespace tw {

namespace {

std::string TooLarge(const std::string& path, unsigned long long size, std::size_t maxBytes,
                     const char* what) {
  return Quoted(path) + ": " + std::to_string(size) + " bytes is larger than the " +
         std::to_string(maxBytes) + "-byte limit for a " + what + " file";
}

}  // namespace

#ifdef TILTWICK_HAVE_POSIX_FILES
ReadAllResult ReadAll(int fd, std::size_t maxBytes, std::string& out, int& err) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal can interrupt read before it delivers anything; that is no file error, so the same
    // read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      return ReadAllResult::FAILED;
    }
    if (n == 0) return ReadAllResult::OK;
    out.append(buffer, static_cast<std::size_t>(n));
    // Checked after the append, so `out` can overshoot the limit by up to one buffer; exactly
    // `maxBytes` still passes.
    if (out.size() > maxBytes) return ReadAllResult::TOO_LARGE;
  }
}
#endif

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, const char* what,
                     std::string& out, std::string& error) {
  out.clear();
#ifdef TILTWICK_HAVE_POSIX_FILES
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever. The
  // check is made on the opened file itself, so it cannot be swapped after the check.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Quoted(path) + ": cannot open file (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = Quoted(path) + ": not a regular file";
    return false;
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    error = TooLarge(path, static_cast<unsigned long long>(st.st_size), maxBytes, what);
    return false;
  }
  out.reserve(static_cast<std::size_t>(st.st_size));
  int err = 0;
  const ReadAllResult read = ReadAll(fd, maxBytes, out, err);
  close(fd);
  if (read == ReadAllResult::FAILED) {
    error = Quoted(path) + ": cannot read file (" + std::strerror(err) + ")";
  } else if (read == ReadAllResult::TOO_LARGE) {
    error = TooLarge(path, out.size(), maxBytes, what);
  }
  // Must come after the messages above, since the size message reports out.size().
  if (read != ReadAllResult::OK) out.clear();
  return read == ReadAllResult::OK;
#else
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = Quoted(path) + ": cannot open file (" + std::strerror(errno) + ")";
    return false;
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    out.append(buffer, n);
    if (out.size() > maxBytes) {
      std::fclose(f);
      error = TooLarge(path, out.size(), maxBytes, what);
      out.clear();
      return false;
    }
  }
  // fread returns 0 at the end and on an error alike; ferror tells them apart and needs the stream
  // still open.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = Quoted(path) + ": cannot read file";
    out.clear();
  }
  return !failed;
#endif
}

}  // namespace tw
