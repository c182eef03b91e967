// SPDX-License-Identifier: MIT
// Integers by key, kept in one JSON file in the player's data directory.
//
// Every write saves the whole store at once through DataFile (platform/DataFile.h): a crash
// leaves either the old or the new file, never half of one. A file that cannot be read as
// a store is renamed aside (never deleted), a one-line warning goes to standard error, and
// the store starts empty; a file that exists but cannot be read at all is left as it is
// and never written over in that run (the store then lives in memory only). A value is a
// whole number in the int range; 5.0 reads as 5, anything else marks the file damaged.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/DataFile.h"

namespace tw {

class PreferenceStore {
 public:
  // Loads `directory`/prefs.json. An empty directory keeps the store in memory only.
  explicit PreferenceStore(std::string directory = {});

  int GetInt(const std::string& key) const;  // 0 when absent
  void SetInt(const std::string& key, int value);
  // Several keys in one save: the file holds all of the new values or none of them. False
  // when that save failed or was refused (the values still hold for this run); true with
  // nothing to write, or for a store kept in memory.
  bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const std::string& FilePath() const { return file_.Path(); }
  // True when this run keeps the file as found and saves nothing (see above).
  bool IsReadOnly() const { return file_.IsProtected(); }

 private:
  void Load();
  bool Save();

  DataFile file_;
  std::map<std::string, int> values_;
};

}  // namespace tw
