// SPDX-License-Identifier: MIT
// The player's data files (preferences, unlocked achievements, settings): read whole,
// replaced atomically, and never lost. One implementation, so every file the game keeps
// follows the same rules:
//  - a file that is absent is a fresh start; a file that exists but cannot be read (no
//    permission, an I/O error, a directory in its place, a link to nothing, as when the
//    drive it points to is not mounted) is NOT: it is left exactly as it is, one line
//    says so, and nothing is written over it for the rest of the run;
//  - every write goes to a temporary file of its own in the same folder
//    (<file>.tiltwick-tmp-XXXXXX), is flushed to disk, then renamed over the old file, so a
//    crash (or a second writer) leaves either the old file or the new one, never half of
//    one. A file that is a link is written through to the file it points to, the same way
//    in that file's own folder, so the link stays a link;
//  - a file that was read but not understood, or that is larger than kMaxDataFileBytes
//    (then it is not read at all), is renamed aside to <file>.corrupt (never deleted); when
//    even that fails (a read-only folder) it stays in place, the message says so, and
//    again nothing is written over it in this run.
// Every file name in a message is Quoted, and whatever keeps progress from being saved is
// also a save trouble (platform/SaveNotice.h), shown on screen while it lasts.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/SaveNotice.h"

namespace tw {

// The largest data file the game reads. Its own files are a few kilobytes; anything near
// this is not one of them, and is set aside without being read into memory.
constexpr std::size_t kMaxDataFileBytes = 1 << 20;

// What names the game's own temporary files: "<file>.tiltwick-tmp-" and six letters or
// digits. Only names of exactly that form are cleared away at start (DataDirLock).
constexpr const char* kTemporaryMark = ".tiltwick-tmp-";
bool IsGameTemporary(const std::string& fileName);

enum class DataFileStatus {
  ABSENT,      // no such file: start afresh
  READ,        // `text` holds the whole file
  UNREADABLE,  // it exists but could not be read; `error` says why
  TOO_LARGE,   // larger than kMaxDataFileBytes (`size`): not read
};

struct DataFileRead {
  DataFileStatus status = DataFileStatus::ABSENT;
  std::string text;
  std::string error;            // for UNREADABLE: the reason, e.g. "Permission denied"
  unsigned long long size = 0;  // for TOO_LARGE
};

// Reads the whole file, telling "there is none" apart from "there is one that cannot be
// read". Only a regular file (or a link to one) is read; a link to nothing is unreadable.
DataFileRead ReadDataFile(const std::string& path);

// Written to a temporary file of its own next to `path` (never a fixed name another writer
// could share), flushed to disk, then renamed over the old one; through a link, next to and
// over the file it points to. Creates the directory. False, with the file untouched and a
// one-line message in `error` (when given), when any step fails.
bool WriteDataFileAtomically(const std::string& path, const std::string& text,
                             std::string* error = nullptr);

// A file that could not be understood: renamed to path.corrupt (or .corrupt.1, ... when
// that is taken), never deleted, with a one-line warning on standard error that tells the
// truth: where it was kept, or that it could not be kept and was left in place. `why`, when
// given, replaces "FILE could not be read" as what is wrong with it. A link is left a link: the
// file it points to is the one set aside, in its own folder. True when it was moved aside (the path
// is then free to be written afresh).
bool KeepDamagedFileAside(const std::string& path, const std::string& why = {});

// Strict reading of a stored whole number: JSON integers in the int range, and numbers
// written with a fraction of zero (5.0 reads as 5). Anything else (out of range, 5.5,
// text, NaN) is nullopt: the caller treats the file as damaged.
std::optional<int> StoredInt(const nlohmann::json& value);

// Called after every change a DataFile made on disk (a save, a damaged file moved aside),
// on the main thread. The browser build persists its storage then; elsewhere it is unset.
void SetDataFileChangedHook(void (*hook)());

// Several saves made as one change: while one of these lives the hook above is held back,
// and told once when the last one goes, so the browser copies every file of a win (its
// records and its run) in one transaction, in the same moment.
class DataFileChanges {
 public:
  DataFileChanges();
  ~DataFileChanges();
  DataFileChanges(const DataFileChanges&) = delete;
  DataFileChanges& operator=(const DataFileChanges&) = delete;
};

// One data file of the player's, with the rules above kept for the whole run. Stores
// (preferences, achievements, settings) hold one each.
class DataFile {
 public:
  // An empty path keeps the store in memory only: Load finds nothing, Save does nothing.
  explicit DataFile(std::string path = {}) : path_(std::move(path)) {}

  // The text to parse, or nullopt when there is nothing to load: the file is absent, it is
  // unreadable (then a one-line message has been printed and Save refuses from now on), or
  // it is too large (then it has been set aside as a damaged one is).
  std::optional<std::string> Load();
  // The text Load handed back could not be understood: kept aside as described above. When
  // it cannot be moved aside it stays in place and Save refuses from now on. `why`, when
  // given, says what is wrong with it (as KeepDamagedFileAside's).
  void MarkDamaged(const std::string& why = {});
  // Replaces the file atomically. False when the write failed or is refused (the file is
  // kept as found for this run, or its folder cannot be written: RefuseSavesIn); a failed
  // write prints one line and stays a save trouble until a save works again, a refusal
  // prints nothing more (its reason was said once).
  bool Save(const std::string& text);
  // Takes the file away (a save taken back that had made it). False when it cannot be: it
  // is protected as above, it is a link (left a link), or the system refused.
  bool Remove();

  const std::string& Path() const { return path_; }
  // True once this run has decided never to write over the file (see above), or while its
  // folder cannot be written.
  bool IsProtected() const { return protected_ || SavesRefusedFor(path_); }

 private:
  void Protect(const std::string& message);

  std::string path_;
  bool protected_ = false;
  std::string lastFailure_;  // the message of the last failed save, said once
};

}  // namespace tw
