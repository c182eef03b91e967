// The player's data files (preferences, unlocked achievements, settings): read whole,
// replaced atomically, and never lost. One implementation, so every file the game keeps
// follows the same rules:
//  - a file that is absent is a fresh start; a file that exists but cannot be read (no
//    permission, an I/O error, a directory in its place) is NOT: it is left exactly as it
//    is, one line says so, and nothing is written over it for the rest of the run;
//  - every write goes to a temporary file of its own in the same folder, is flushed to
//    disk, then renamed over the old file, so a crash (or a second writer) leaves either
//    the old file or the new one, never half of one;
//  - a file that was read but not understood is renamed aside to <file>.corrupt (never
//    deleted); when even that fails (a read-only folder) it stays in place, the message
//    says so, and again nothing is written over it in this run.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

namespace tw {

enum class DataFileStatus {
  ABSENT,      // no such file: start afresh
  READ,        // `text` holds the whole file
  UNREADABLE,  // it exists but could not be read; `error` says why
};

struct DataFileRead {
  DataFileStatus status = DataFileStatus::ABSENT;
  std::string text;
  std::string error;  // for UNREADABLE: the system's reason, e.g. "Permission denied"
};

// Reads the whole file, telling "there is none" apart from "there is one that cannot be
// read". Only a regular file (or a link to one) is read.
DataFileRead ReadDataFile(const std::string& path);

// Written to a temporary file of its own next to `path` (never a fixed name another writer
// could share), flushed to disk, then renamed over the old one. Creates the directory.
// False, with the file untouched, when any step fails.
bool WriteDataFileAtomically(const std::string& path, const std::string& text);

// A file that could not be understood: renamed to path.corrupt (or .corrupt.1, ... when
// that is taken), never deleted, with a one-line warning on standard error that tells the
// truth: where it was kept, or that it could not be kept and was left in place. True when
// it was moved aside (the path is then free to be written afresh).
bool KeepDamagedFileAside(const std::string& path);

// Strict reading of a stored whole number: JSON integers in the int range, and numbers
// written with a fraction of zero (5.0 reads as 5). Anything else (out of range, 5.5,
// text, NaN) is nullopt: the caller treats the file as damaged.
std::optional<int> StoredInt(const nlohmann::json& value);

// Called after every change a DataFile made on disk (a save, a damaged file moved aside),
// on the main thread. The browser build persists its storage then; elsewhere it is unset.
void SetDataFileChangedHook(void (*hook)());

// One data file of the player's, with the rules above kept for the whole run. Stores
// (preferences, achievements, settings) hold one each.
class DataFile {
 public:
  // An empty path keeps the store in memory only: Load finds nothing, Save does nothing.
  explicit DataFile(std::string path = {}) : path_(std::move(path)) {}

  // The text to parse, or nullopt when there is nothing to load: the file is absent, or it
  // is unreadable (then a one-line message has been printed and Save refuses from now on).
  std::optional<std::string> Load();
  // The text Load handed back could not be understood: kept aside as described above. When
  // it cannot be moved aside it stays in place and Save refuses from now on.
  void MarkDamaged();
  // Replaces the file atomically. False when the write failed or is refused (the file is
  // kept as found for this run); a failed write prints one line, a refusal prints nothing
  // more (its reason was said once, at Load).
  bool Save(const std::string& text);

  const std::string& Path() const { return path_; }
  // True once this run has decided never to write over the file (see above).
  bool IsProtected() const { return protected_; }

 private:
  std::string path_;
  bool protected_ = false;
};

}  // namespace tw
