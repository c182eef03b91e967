// SPDX-License-Identifier: MIT
#include "support/AsciiMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TextMap.h"
#include "platform/PngFile.h"

namespace tw {

// Turns text maps into images and writes them out as a level pack: one PNG per level, then a
// pack.json that lists them in level order with their limits.
Image AsciiMap(const std::vector<std::string>& rows) { return MapFromText(rows); }

void WriteAsciiPack(const std::string& directory, const std::vector<AsciiLevel>& levels,
                    int timeBoostAmount) {
  namespace fs = std::filesystem;
  fs::create_directories(directory);
  nlohmann::json pack = {{"timeBoostAmount", timeBoostAmount}, {"levels", nlohmann::json::array()}};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string name = "level" + std::to_string(i + 1) + ".png";
    std::string error;
    // A failed save ends the function here, before pack.json is written, but the calling test runs
    // on. Names count from 1, so levels[0] is saved as level1.png.
    ASSERT_TRUE(
        SaveImagePng((fs::path(directory) / name).string(), AsciiMap(levels[i].rows), error))
        << error;
    nlohmann::json entry = {{"map", name}, {"timeLimit", levels[i].timeLimit}};
    if (levels[i].par > 0) entry["par"] = levels[i].par;
    pack["levels"].push_back(entry);
  }
  std::ofstream(fs::path(directory) / "pack.json") << pack.dump(2) << "\n";
}

}  // namespace tw
