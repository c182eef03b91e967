#include "platform/PreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TILTWICK_HAVE_FSYNC 1
#endif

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
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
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
    return;
  }
  // Keep the damaged file for the player (or us) to look at; pick a name not yet taken.
  std::string aside = path_ + ".corrupt";
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt." + std::to_string(n);
  fs::rename(path_, aside, ec);
  std::fprintf(stderr, "tiltwick: %s could not be read; kept it as %s and started afresh\n",
               path_.c_str(), aside.c_str());
}

bool PreferenceStore::Save() const {
  std::error_code ec;
  fs::create_directories(fs::path(path_).parent_path(), ec);
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  std::string tmp = path_ + ".tmp";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    std::string text = doc.dump(2) + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fflush(f) == 0) && ok;
#ifdef TILTWICK_HAVE_FSYNC
    ok = (fsync(fileno(f)) == 0) && ok;  // on disk before the rename makes it the store
#endif
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path_, ec);
  return !ec;
}

}  // namespace tw
