// SPDX-License-Identifier: MIT
// pack.json as anyone may write it: the level pack reader, with a real map beside it so
// that a pack that gets past the checks also loads its maps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Image.h"
#include "platform/PngFile.h"
#include "scenes/LevelPack.h"

namespace fs = std::filesystem;

namespace {

// The pack's folder, removed when the fuzzer exits. A crash skips that: scripts/fuzz runs
// each target in a temp folder of its own and removes it afterwards.
struct PackFolder {
  fs::path path = fs::temp_directory_path() / ("tiltwick-fuzz-pack-" + std::to_string(getpid()));
  PackFolder() {
    fs::create_directories(path);
    // One map the pack may name: a ball, an exit and a wall.
    std::vector<tw::Color> pixels = {tw::Color{0, 0, 1, 1}, tw::Color::White(), tw::Color::Black(),
                                     tw::Color{1, 0, 0, 1}};
    std::string error;
    tw::SaveImagePng((path / "01.png").string(), tw::Image(2, 2, pixels, "01.png"), error);
  }
  ~PackFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  PackFolder(const PackFolder&) = delete;
  PackFolder& operator=(const PackFolder&) = delete;
};

const fs::path& PackDir() {
  static const PackFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = PackDir();
  {
    std::ofstream out(dir / "pack.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tw::LevelPack pack;
  std::string error;
  if (tw::LoadLevelPack(dir.string(), pack, error)) {
    // What a loaded pack promises its mode scene.
    if (pack.maps.size() != pack.levels.size()) __builtin_trap();
    for (const auto& level : pack.levels) {
      if (level.timeLimit < 0) __builtin_trap();
    }
    if (pack.timeBoostAmount < 0) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  } else {
    // Every refusal is one line the pack cannot write into: no newline, no terminal escape,
    // no control character of any kind (the pack's text arrives Quoted).
    for (std::size_t i = 0; i < error.size(); ++i) {
      auto byte = static_cast<unsigned char>(error[i]);
      if (byte < 0x20 || byte == 0x7f) __builtin_trap();
      auto next = i + 1 < error.size() ? static_cast<unsigned char>(error[i + 1]) : 0;
      if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) __builtin_trap();  // a C1 control
    }
  }
  return 0;
}
