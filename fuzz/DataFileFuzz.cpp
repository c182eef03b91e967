// SPDX-License-Identifier: MIT
// The player's data files as a damaged disk, another program or a hand edit may leave them:
// prefs.json and achievements.json. Either the file loads, or it is kept aside as
// .corrupt and the store starts empty; the store then saves and loads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/LocalServices.h"

namespace fs = std::filesystem;

namespace {

// The data folder, emptied for every input and removed when the fuzzer exits. A crash
// skips that: scripts/fuzz runs each target in a temp folder of its own and removes it
// afterwards.
struct DataFolder {
  fs::path path = fs::temp_directory_path() / ("tiltwick-fuzz-data-" + std::to_string(getpid()));
  DataFolder() = default;
  ~DataFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
};

fs::path FreshDir() {
  static const DataFolder folder;
  fs::remove_all(folder.path);
  fs::create_directories(folder.path);
  return folder.path;
}

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = FreshDir();
  Write(dir / "prefs.json", data, size);
  Write(dir / "achievements.json", data, size);
  {
    tw::PreferenceStore store(dir.string());
    bool keptAside = fs::exists(dir / "prefs.json.corrupt");
    if (keptAside == fs::exists(dir / "prefs.json")) __builtin_trap();  // one or the other
    int level = store.GetInt("level");
    store.SetInt("level", level + (level < 1000 ? 1 : -1));
    tw::PreferenceStore again(dir.string());
    if (again.GetInt("level") != store.GetInt("level")) __builtin_trap();
    if (fs::exists(dir / "prefs.json.corrupt.1")) __builtin_trap();  // saved file loads clean
  }
  {
    tw::Engine engine;
    tw::LocalGameService games(engine, dir.string());
    bool keptAside = fs::exists(dir / "achievements.json.corrupt");
    if (keptAside == fs::exists(dir / "achievements.json")) __builtin_trap();
    games.ReportProgress("fuzz", 100, nullptr);
    tw::LocalGameService again(engine, dir.string());
    if (!again.IsUnlocked("fuzz") || again.Unlocked() != games.Unlocked()) __builtin_trap();
  }
  return 0;
}
