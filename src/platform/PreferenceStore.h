// Integers by key, kept in one JSON file in the player's data directory.
//
// Every write saves the whole store at once: written to a temporary file, flushed, then
// renamed over the old file, so a crash leaves either the old or the new file, never half
// of one. A file that cannot be read as a store is renamed aside (never deleted), a
// one-line warning goes to standard error, and the store starts empty.
#pragma once

#include <map>
#include <string>

namespace tw {

class PreferenceStore {
 public:
  // Loads `directory`/prefs.json. An empty directory keeps the store in memory only.
  explicit PreferenceStore(std::string directory = {});

  int GetInt(const std::string& key) const;  // 0 when absent
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  const std::string& FilePath() const { return path_; }

 private:
  void Load();
  bool Save() const;

  std::string path_;
  std::map<std::string, int> values_;
};

}  // namespace tw
