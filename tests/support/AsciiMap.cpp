// SPDX-License-Identifier: MIT
#include "support/AsciiMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/PngFile.h"

namespace tw {

Image AsciiMap(const std::vector<std::string>& rows) {
  int height = static_cast<int>(rows.size());
  int width = height ? static_cast<int>(rows[0].size()) : 0;
  Image image = Image::Filled(width, height, Color::White());
  for (int row = 0; row < height; ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    for (int x = 0; x < width && x < static_cast<int>(line.size()); ++x) {
      Color c = Color::White();
      switch (line[static_cast<std::size_t>(x)]) {
        case '#':
          c = Color::Black();
          break;
        case 'B':
          c = {0, 0, 1, 1};
          break;
        case 'E':
          c = {1, 0, 0, 1};
          break;
        case 'T':
          c = {0, 1, 0, 1};
          break;
        case 'P':
          c = {1, 1, 0, 1};
          break;
        case 'X':
          c = {1, 0, 1, 1};
          break;
        case 'K':
          c = {0, 1, 1, 1};
          break;
        default:
          break;
      }
      image.SetPixel(x, height - 1 - row, c);  // the top text row is the top of the map
    }
  }
  return image;
}

void WriteAsciiPack(const std::string& directory, const std::vector<AsciiLevel>& levels,
                    int timeBoostAmount) {
  namespace fs = std::filesystem;
  fs::create_directories(directory);
  nlohmann::json pack = {{"timeBoostAmount", timeBoostAmount}, {"levels", nlohmann::json::array()}};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string name = "level" + std::to_string(i + 1) + ".png";
    std::string error;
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
