#include "platform/DataFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TILTWICK_HAVE_POSIX_FILES 1
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

#ifdef TILTWICK_HAVE_POSIX_FILES
// A temporary file of this write's own, next to the target: mkstemp picks a fresh name
// atomically, so two writers (two copies of the game, a stray tool) never share one.
int OpenTemporary(const std::string& path, std::string& tmp) {
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd >= 0) {
    tmp.assign(name.data());
    fchmod(fd, 0644);  // mkstemp makes it 0600; a data file is the player's, like any other
  }
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename itself lives in the folder: flushing the folder makes it survive a power cut.
void SyncDirectory(const fs::path& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
#endif

}  // namespace

DataFileRead ReadDataFile(const std::string& path) {
  DataFileRead result;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    // "No such file" is a fresh start; anything else (a folder we may not look into, a
    // dangling mount) means there may be a file we cannot see, and it must not be replaced.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      result.status = DataFileStatus::UNREADABLE;
      result.error = ec.message();
    }
    return result;
  }
  if (!fs::is_regular_file(status)) {
    result.status = DataFileStatus::UNREADABLE;
    result.error = "not a regular file";
    return result;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    result.status = errno == ENOENT ? DataFileStatus::ABSENT : DataFileStatus::UNREADABLE;
    result.error = Reason(errno);
    return result;
  }
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) result.text.append(buffer, n);
  int err = errno;
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    result.status = DataFileStatus::UNREADABLE;
    result.error = Reason(err);
    result.text.clear();
    return result;
  }
  result.status = DataFileStatus::READ;
  return result;
}

bool WriteDataFileAtomically(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
#ifdef TILTWICK_HAVE_POSIX_FILES
  std::string tmp;
  int fd = OpenTemporary(path, tmp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text);
  ok = (fsync(fd) == 0) && ok;  // on disk before the rename makes it the file
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  SyncDirectory(parent);
  return true;
#else
  // No POSIX files: one writer per process is all this build can have.
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
#endif
}

bool KeepDamagedFileAside(const std::string& path) {
  // A name that cannot even be looked at (too long, no access) counts as free: the rename
  // below then fails and says why.
  auto taken = [](const std::string& name) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(name, ec).type();
    return !ec && type != fs::file_type::not_found;
  };
  std::string aside = path + ".corrupt";
  for (int n = 1; taken(aside); ++n) aside = path + ".corrupt." + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "tiltwick: %s could not be read; kept it as %s and started afresh\n",
                 path.c_str(), aside.c_str());
    return true;
  }
  std::fprintf(stderr,
               "tiltwick: %s could not be read and could not be kept aside (%s); left it in "
               "place and will not save over it in this run\n",
               path.c_str(), Reason(errno).c_str());
  return false;
}

std::optional<int> StoredInt(const nlohmann::json& value) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Unsigned first: get<long long>() of a value above LLONG_MAX wraps (2^64 - 1 reads -1).
  if (value.is_number_unsigned()) {
    auto v = value.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(kMax)) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    auto v = value.get<long long>();
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    double v = value.get<double>();
    if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(kMin) ||
        v > static_cast<double>(kMax))
      return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

std::optional<std::string> DataFile::Load() {
  if (path_.empty()) return std::nullopt;
  DataFileRead read = ReadDataFile(path_);
  if (read.status == DataFileStatus::UNREADABLE) {
    protected_ = true;
    std::fprintf(stderr,
                 "tiltwick: cannot read %s (%s); kept it as it is and will not save over it "
                 "in this run\n",
                 path_.c_str(), read.error.c_str());
    return std::nullopt;
  }
  if (read.status == DataFileStatus::ABSENT) return std::nullopt;
  return std::move(read.text);
}

namespace {
void (*g_changedHook)() = nullptr;
void NoteChanged() {
  if (g_changedHook) g_changedHook();
}
}  // namespace

void SetDataFileChangedHook(void (*hook)()) { g_changedHook = hook; }

void DataFile::MarkDamaged() {
  if (path_.empty()) return;
  if (KeepDamagedFileAside(path_)) {
    NoteChanged();
  } else {
    protected_ = true;
  }
}

bool DataFile::Save(const std::string& text) {
  if (path_.empty()) return true;
  if (protected_) return false;
  if (WriteDataFileAtomically(path_, text)) {
    NoteChanged();
    return true;
  }
  std::fprintf(stderr, "tiltwick: could not save %s\n", path_.c_str());
  return false;
}

}  // namespace tw
