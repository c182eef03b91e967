// SPDX-License-Identifier: MIT
#include "platform/DataFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/FileRead.h"
#include "platform/Quote.h"
#include "platform/SaveNotice.h"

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

void Say(const std::string& line) { std::fprintf(stderr, "tiltwick: %s\n", line.c_str()); }

#ifdef TILTWICK_HAVE_POSIX_FILES
// A temporary file of this write's own, next to the target: mkstemp picks a fresh name
// atomically, so two writers (two copies of the game, a stray tool) never share one.
int OpenTemporary(const std::string& path, std::string& tmp) {
  std::string pattern = path + kTemporaryMark + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd >= 0) tmp.assign(name.data());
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

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
#else
bool IsLink(const std::string& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}
#endif

// Where a save of `path` really goes: the file at the end of its links, or `path` itself.
// Empty when it is a link that leads nowhere.
std::string SaveTarget(const std::string& path) {
  if (!IsLink(path)) return path;
  std::error_code ec;
  fs::path target = fs::canonical(path, ec);
  return ec ? std::string() : target.string();
}

}  // namespace

bool IsGameTemporary(const std::string& fileName) {
  std::size_t at = fileName.rfind(kTemporaryMark);
  if (at == std::string::npos || at == 0) return false;
  std::size_t tail = at + std::strlen(kTemporaryMark);
  if (fileName.size() != tail + 6) return false;
  for (std::size_t i = tail; i < fileName.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(fileName[i]))) return false;
  return true;
}

DataFileRead ReadDataFile(const std::string& path) {
  DataFileRead result;
  auto unreadable = [&result](std::string why) {
    result.status = DataFileStatus::UNREADABLE;
    result.error = std::move(why);
    result.text.clear();
    return result;
  };
#ifdef TILTWICK_HAVE_POSIX_FILES
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    // "No such file" is a fresh start; anything else (a folder we may not look into, a
    // name too long) means there may be a file we cannot see, and it must not be replaced.
    if (errno == ENOENT) return result;
    return unreadable(Reason(errno));
  }
  if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) {
    // A link to nothing is a file the player has somewhere else (a drive not mounted, a
    // folder moved), not a first run.
    if (errno != ENOENT && errno != ENOTDIR) return unreadable(Reason(errno));
    std::error_code ec;
    fs::path target = fs::read_symlink(path, ec);
    return unreadable(save_text::DanglingLink(Quoted(target.string())));
  }
  // O_NONBLOCK: a FIFO put in its place must not hang the game; the checks below are made
  // on the opened file itself, so it cannot be swapped after them.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return result;
    return unreadable(Reason(errno));
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return unreadable("not a regular file");
  }
  if (st.st_size > static_cast<off_t>(kMaxDataFileBytes)) {
    close(fd);
    result.status = DataFileStatus::TOO_LARGE;
    result.size = static_cast<unsigned long long>(st.st_size);
    return result;
  }
  result.text.reserve(static_cast<std::size_t>(st.st_size));
  int err = 0;
  const ReadAllResult read = ReadAll(fd, kMaxDataFileBytes, result.text, err);
  close(fd);
  if (read == ReadAllResult::FAILED) return unreadable(Reason(err));
  if (read == ReadAllResult::TOO_LARGE) {  // it grew while being read
    result.text.clear();
    result.status = DataFileStatus::TOO_LARGE;
    result.size = kMaxDataFileBytes + 1;
    return result;
  }
#else
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory) return unreadable(ec.message());
    if (IsLink(path)) return unreadable(save_text::DanglingLink(Quoted(path)));
    return result;
  }
  if (!fs::is_regular_file(status)) return unreadable("not a regular file");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return unreadable(Reason(errno));
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    result.text.append(buffer, n);
    if (result.text.size() > kMaxDataFileBytes) break;
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return unreadable("a read error");
  if (result.text.size() > kMaxDataFileBytes) {
    result.text.clear();
    result.status = DataFileStatus::TOO_LARGE;
    result.size = kMaxDataFileBytes + 1;
    return result;
  }
#endif
  result.status = DataFileStatus::READ;
  return result;
}

bool WriteDataFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& target, int err) {
    if (!error) return false;
    if (target != path) {
      *error = save_text::LinkTargetUnwritable(
          Quoted(path), Quoted(fs::path(target).parent_path().string()), Reason(err));
    } else {
      *error = save_text::CannotSave(Quoted(path), Reason(err));
    }
    return false;
  };
  const std::string target = SaveTarget(path);
  if (target.empty()) {
    if (error) *error = save_text::CannotSave(Quoted(path), "it is a link to nothing");
    return false;
  }
  std::error_code ec;
  fs::path parent = fs::path(target).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
#ifdef TILTWICK_HAVE_POSIX_FILES
  std::string tmp;
  int fd = OpenTemporary(target, tmp);
  if (fd < 0) return fail(target, errno);
  // The file keeps the mode it had (a link's target may be shared on purpose); a new one is
  // as readable as any file the player makes (mkstemp makes it 0600).
  struct stat old {};
  fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  bool ok = WriteAll(fd, text);
  int err = ok ? 0 : (errno ? errno : EIO);
  if (fsync(fd) != 0 && ok) ok = false, err = errno;  // on disk before the rename makes it the file
  if (close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    std::remove(tmp.c_str());
    return fail(target, err);
  }
  SyncDirectory(parent);
  return true;
#else
  // No POSIX files: one writer per process is all this build can have.
  std::string tmp = target + kTemporaryMark + "000000";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(target, errno);
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    int err = errno;
    std::remove(tmp.c_str());
    return fail(target, err);
  }
  return true;
#endif
}

bool KeepDamagedFileAside(const std::string& path, const std::string& why) {
  // Through a link, the file it points to is what is damaged, and it is kept aside beside
  // itself; the link stays, so the next save goes where the player meant it to.
  std::string target = SaveTarget(path);
  if (target.empty()) target = path;
  // A name that cannot even be looked at (too long, no access) counts as free: the rename
  // below then fails and says why.
  auto taken = [](const std::string& name) {
    std::error_code ec;
    fs::file_type type = fs::symlink_status(name, ec).type();
    return !ec && type != fs::file_type::not_found;
  };
  std::string aside = target + ".corrupt";
  for (int n = 1; taken(aside); ++n) aside = target + ".corrupt." + std::to_string(n);
  const std::string problem = why.empty() ? save_text::Damaged(Quoted(path)) : why;
  if (std::rename(target.c_str(), aside.c_str()) == 0) {
    Say(save_text::KeptAside(problem, Quoted(aside)));
    return true;
  }
  std::string message = save_text::CannotKeepAside(problem, Reason(errno));
  Say(message + "; left it in place and will not save over it in this run");
  NoteSaveTrouble(path, message);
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

namespace {
void (*g_changedHook)() = nullptr;
int g_heldChanges = 0;  // DataFileChanges alive
bool g_changedMeanwhile = false;
void NoteChanged() {
  if (g_heldChanges > 0) {
    g_changedMeanwhile = true;
    return;
  }
  if (g_changedHook) g_changedHook();
}
}  // namespace

void SetDataFileChangedHook(void (*hook)()) { g_changedHook = hook; }

DataFileChanges::DataFileChanges() { ++g_heldChanges; }

DataFileChanges::~DataFileChanges() {
  if (--g_heldChanges > 0 || !g_changedMeanwhile) return;
  g_changedMeanwhile = false;
  NoteChanged();
}

void DataFile::Protect(const std::string& message) {
  protected_ = true;
  NoteSaveTrouble(path_, message);
}

std::optional<std::string> DataFile::Load() {
  if (path_.empty()) return std::nullopt;
  DataFileRead read = ReadDataFile(path_);
  switch (read.status) {
    case DataFileStatus::ABSENT:
      return std::nullopt;
    case DataFileStatus::READ:
      return std::move(read.text);
    case DataFileStatus::UNREADABLE: {
      std::string message = save_text::CannotRead(Quoted(path_), read.error);
      Say(message + "; kept it as it is and will not save over it in this run");
      Protect(message);
      return std::nullopt;
    }
    case DataFileStatus::TOO_LARGE:
      if (KeepDamagedFileAside(path_,
                               save_text::TooLarge(Quoted(path_), read.size, kMaxDataFileBytes))) {
        NoteChanged();
      } else {
        protected_ = true;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

void DataFile::MarkDamaged(const std::string& why) {
  if (path_.empty()) return;
  if (KeepDamagedFileAside(path_, why)) {
    NoteChanged();
  } else {
    protected_ = true;
  }
}

bool DataFile::Save(const std::string& text) {
  if (path_.empty()) return true;
  if (protected_ || SavesRefusedFor(path_)) return false;
  std::string error;
  if (WriteDataFileAtomically(path_, text, &error)) {
    if (!lastFailure_.empty()) ForgetSaveTrouble(path_);
    lastFailure_.clear();
    NoteChanged();
    return true;
  }
  // Said once while it keeps failing the same way: a save per tap must not flood the log.
  if (error != lastFailure_) Say(save_text::NotKeptLine(error));
  lastFailure_ = error;
  NoteSaveTrouble(path_, error);
  return false;
}

bool DataFile::Remove() {
  if (path_.empty()) return true;
  if (protected_ || SavesRefusedFor(path_)) return false;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path_, error))) return false;
  if (!fs::remove(path_, error) && error) return false;
  NoteChanged();
  return true;
}

}  // namespace tw
