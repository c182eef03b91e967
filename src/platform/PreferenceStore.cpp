// SPDX-License-Identifier: MIT
#include "platform/PreferenceStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/DataFile.h"

namespace tw {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(std::string directory) {
  // With no directory, file_ stays as default-constructed and nothing is loaded.
  if (directory.empty()) return;
  file_ = DataFile((fs::path(directory) / "prefs.json").string());
  Load();
}

int PreferenceStore::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  // The result is dropped: if the save fails, the new value still holds in memory.
  Save();
}

bool PreferenceStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  if (values.empty()) return true;
  for (const auto& [key, value] : values) values_[key] = value;
  return Save();
}

void PreferenceStore::Load() {
  std::optional<std::string> text = file_.Load();
  if (!text) return;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  bool valid = !doc.is_discarded() && doc.is_object();
  // Filled apart and taken over only when every entry is good, so {"a": 1, "b": "x"} leaves the
  // store empty, not holding just "a".
  std::map<std::string, int> loaded;
  if (valid) {
    for (auto& [key, value] : doc.items()) {
      std::optional<int> number = StoredInt(value);
      if (!number) {
        valid = false;
        break;
      }
      loaded[key] = *number;
    }
  }
  if (valid) {
    values_ = std::move(loaded);
  } else {
    file_.MarkDamaged();
  }
}

bool PreferenceStore::Save() {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  return file_.Save(doc.dump(2) + "\n");
}

}  // namespace tw
