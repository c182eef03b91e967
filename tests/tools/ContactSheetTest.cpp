// SPDX-License-Identifier: MIT
// `tiltwick-level sheet`: every level of a pack drawn as `render` draws it, in play order,
// each tile showing its own level number in the corner as the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ContactSheet.h"
#include "platform/PngFile.h"
#include "support/TestDir.h"

namespace tw {
namespace {

constexpr int kTileWidth = 135;
constexpr int kTileHeight = 240;
constexpr int kGap = 6;

// The pixels of one tile of a sheet laid out one row of tiles wide, as rows from its top.
int DifferingPixels(const Image& sheet, int tileA, int tileB, int x0, int x1, int y0, int y1) {
  int differing = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int row = sheet.height() - 1 - (kGap + y);
      const Color a = sheet.GetPixel(kGap + tileA * (kTileWidth + kGap) + x, row);
      const Color b = sheet.GetPixel(kGap + tileB * (kTileWidth + kGap) + x, row);
      differing += a == b ? 0 : 1;
    }
  }
  return differing;
}

// Two levels of one map: the tiles may differ only where the level's number is written,
// at the top of the screen beside the level-list button.
TEST(ContactSheet, NumbersEachTileWithItsOwnLevel) {
  const ScratchDir scratch("tiltwick-sheet");
  const std::filesystem::path pack = scratch.path() / "classic";
  std::filesystem::create_directories(pack);
  std::filesystem::copy_file(std::string(TILTWICK_TEST_FIXTURES) + "/validate/clean_one.png",
                             pack / "a.png");
  std::ofstream(pack / "pack.json")
      << R"({"levels": [{"map": "a.png", "timeLimit": 30}, {"map": "a.png", "timeLimit": 30}]})";
  const std::string out = (scratch.path() / "sheet.png").string();
  std::ostringstream os;
  std::ostringstream err;
  ASSERT_EQ(
      RunSheet({pack.string(), "--out", out, "--screen", "135x240", "--columns", "2"}, os, err), 0)
      << err.str();
  Image sheet;
  std::string error;
  ASSERT_TRUE(LoadPng(out, sheet, error)) << error;
  ASSERT_EQ(sheet.width(), 2 * (kTileWidth + kGap) + kGap);
  const int top = kTileHeight / 8;
  EXPECT_GT(DifferingPixels(sheet, 0, 1, 0, kTileWidth / 2, 0, top), 0)
      << "both tiles carry the same level number";
  EXPECT_EQ(DifferingPixels(sheet, 0, 1, 0, kTileWidth, top, kTileHeight), 0)
      << "the boards themselves are one map";
}

}  // namespace
}  // namespace tw
