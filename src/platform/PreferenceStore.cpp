#include "platform/PreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/DataFile.h"

namespace tw {

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(std::string directory) {
  if (directory.empty()) return;
  path_ = (fs::path(directory) / "prefs.json").string();
  Load();
}

int PreferenceStore::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  if (!path_.empty() && !Save()) {
    std::fprintf(stderr, "tiltwick: could not save %s\n", path_.c_str());
  }
}

void PreferenceStore::Load() {
  std::optional<std::string> text = ReadDataFile(path_);
  if (!text) return;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  bool valid = !doc.is_discarded() && doc.is_object();
  std::map<std::string, int> loaded;
  if (valid) {
    for (auto& [key, value] : doc.items()) {
      if (!value.is_number_integer() || value.get<long long>() > std::numeric_limits<int>::max() ||
          value.get<long long>() < std::numeric_limits<int>::min()) {
        valid = false;
        break;
      }
      loaded[key] = value.get<int>();
    }
  }
  if (valid) {
    values_ = std::move(loaded);
  } else {
    KeepDamagedFileAside(path_);
  }
}

bool PreferenceStore::Save() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  return WriteDataFileAtomically(path_, doc.dump(2) + "\n");
}

}  // namespace tw
