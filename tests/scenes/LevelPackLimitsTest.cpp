// SPDX-License-Identifier: MIT
// Hostile level packs: files that are not files, files too large to be maps, too many
// pieces or levels, and numbers that wrap. Each is refused in one line, at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maps/MapLimits.h"
#include "platform/PngFile.h"
#include "scenes/LevelPack.h"
#include "support/AsciiMap.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class LevelPackLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-pack");
    fs::remove_all(dir_);
    WriteAsciiPack(dir_.string(), {{{"B.E"}, 30}});
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WritePack(const std::string& text) const { std::ofstream(dir_ / "pack.json") << text; }
  // Loads the pack and then each level's map, as playing each would; the first error,
  // or "" when every level can be played.
  std::string Load() const {
    LevelPack pack;
    std::string error;
    bool ok = LoadLevelPack(dir_.string(), pack, error);
    for (std::size_t i = 0; ok && i < pack.maps.size(); ++i)
      ok = pack.maps.Get(i, error) != nullptr;
    EXPECT_EQ(ok, error.empty()) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    return ok ? std::string() : error;
  }

  fs::path dir_;
};

TEST_F(LevelPackLimitsTest, OnlyRegularFilesAreOpened) {
  // A FIFO has no writer: opening it the usual way waits forever.
  ASSERT_EQ(mkfifo((dir_ / "fifo.png").c_str(), 0644), 0);
  WritePack(R"({"levels": [{"map": "level1.png"}, {"map": "fifo.png"}]})");
  EXPECT_THAT(Load(), HasSubstr("fifo.png\": not a regular file"));
  WritePack(R"({"levels": [{"map": "."}]})");
  EXPECT_THAT(Load(), HasSubstr("not a regular file"));

  fs::remove(dir_ / "pack.json");
  ASSERT_EQ(mkfifo((dir_ / "pack.json").c_str(), 0644), 0);
  EXPECT_THAT(Load(), HasSubstr("pack.json\": not a regular file"));
}

TEST_F(LevelPackLimitsTest, FilesLargerThanTheirLimitAreRefusedUnread) {
  // A real map padded past the limit (sparse, so the test writes almost nothing): it would
  // decode fine, and every byte would be read into memory first.
  fs::resize_file(dir_ / "level1.png", kMaxMapFileBytes + 1);
  EXPECT_THAT(Load(),
              HasSubstr(std::to_string(kMaxMapFileBytes + 1) + " bytes is larger than the " +
                        std::to_string(kMaxMapFileBytes) + "-byte limit for a map file"));
  Image image;
  std::string error;
  EXPECT_FALSE(LoadPng((dir_ / "level1.png").string(), image, error));
  EXPECT_THAT(error, HasSubstr("limit for a map file"));

  WriteAsciiPack(dir_.string(), {{{"B.E"}, 30}});
  fs::resize_file(dir_ / "pack.json", kMaxPackFileBytes + 1);
  EXPECT_THAT(Load(), HasSubstr("limit for a level pack file"));
}

TEST_F(LevelPackLimitsTest, APackHoldsAtMostTheStatedLevelsAndAMapTheStatedPieces) {
  std::string levels;
  for (std::size_t i = 0; i <= kMaxLevelsPerPack; ++i)
    levels += std::string(i ? "," : "") + R"({"map": "level1.png"})";
  WritePack(R"({"levels": [)" + levels + "]}");
  EXPECT_THAT(Load(),
              HasSubstr(std::to_string(kMaxLevelsPerPack + 1) +
                        " levels; a pack may hold at most " + std::to_string(kMaxLevelsPerPack)));

  // Every piece kind counts; walls (merged into runs) and empty cells do not.
  const std::string kinds = "BETPXK";
  std::vector<std::string> rows;
  std::string row;
  for (std::size_t i = 0; i <= kMaxPiecesPerMap; ++i) {
    row += kinds[i % kinds.size()];
    if (row.size() == 40) rows.push_back(row + "#.#.##"), row.clear();
  }
  rows.push_back(row + std::string(46 - row.size(), '.'));
  Image crowded = AsciiMap(rows);
  EXPECT_EQ(CountPieceCells(crowded), kMaxPiecesPerMap + 1);
  WriteAsciiPack(dir_.string(), {{rows, 30}});
  EXPECT_THAT(Load(),
              HasSubstr(std::to_string(kMaxPiecesPerMap + 1) + " pieces; a map may hold at most " +
                        std::to_string(kMaxPiecesPerMap)));
  rows.pop_back();  // back to the limit itself: a map of exactly that many loads
  WriteAsciiPack(dir_.string(), {{rows, 30}});
  EXPECT_EQ(Load(), "");
}

TEST_F(LevelPackLimitsTest, TimeBoostAmountAndParAreCheckedLikeTimeLimit) {
  struct Case {
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"0", true},
      {"7", true},
      {"100000", true},
      {"100001", false},
      {"-1", false},
      {"9223372036854775807", false},  // loaded as -1 once
      {"18446744073709551615", false},
      {"5.5", false},
      {"\"5\"", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    for (const std::string key : {"timeBoostAmount", "timeLimit", "par"}) {
      std::string level = std::string(R"({"map": "level1.png")") +
                          (key != "timeBoostAmount" ? ", \"" + key + "\": " + c.value : "") + "}";
      std::string boost =
          key == "timeBoostAmount" ? std::string(R"("timeBoostAmount": )") + c.value + ", " : "";
      WritePack("{" + boost + R"("levels": [)" + level + "]}");
      std::string error = Load();
      EXPECT_EQ(error.empty(), c.accepted) << key << " " << c.value << ": " << error;
      if (!c.accepted) {
        EXPECT_THAT(error, HasSubstr(key)) << c.value;
      }
    }
    if (c.accepted) {
      WritePack(std::string(R"({"timeBoostAmount": )") + c.value +
                R"(, "levels": [{"map": "level1.png"}]})");
      LevelPack pack;
      std::string error;
      ASSERT_TRUE(LoadLevelPack(dir_.string(), pack, error)) << error;
      EXPECT_EQ(pack.timeBoostAmount, std::stoi(c.value));
    }
  }
}

// What needs no pixel is refused when the pack is read; a map's pixels are decoded only when
// its level is played, and only the one played last is kept: a pack of the most levels,
// each of the largest map, holds one map.
TEST_F(LevelPackLimitsTest, MapsAreDecodedWhenPlayedAndOnlyTheLastIsKept) {
  Image big = Image::Filled(kMaxMapSide, kMaxMapSide, Color::White());
  big.SetPixel(1, 1, {0, 0, 1, 1});
  std::string error;
  ASSERT_TRUE(SaveImagePng((dir_ / "big.png").string(), big, error)) << error;
  std::string levels;
  for (std::size_t i = 0; i < kMaxLevelsPerPack; ++i)
    levels += std::string(i ? "," : "") + R"({"map": "big.png"})";
  WritePack(R"({"levels": [)" + levels + "]}");
  LevelPack pack;
  ASSERT_TRUE(LoadLevelPack(dir_.string(), pack, error)) << error;
  ASSERT_EQ(pack.maps.size(), kMaxLevelsPerPack);

  std::weak_ptr<const Image> first = pack.maps[0];
  ASSERT_FALSE(first.expired()) << "kept for the level's start";
  EXPECT_EQ(pack.maps[0], first.lock()) << "asked again (a restart): not decoded again";
  std::shared_ptr<const Image> second = pack.maps[1];
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width(), kMaxMapSide);
  EXPECT_TRUE(first.expired()) << "the level before is let go";
  LevelPack copy = pack;  // a copy shares what is kept
  EXPECT_EQ(copy.maps[1], second);

  // A file that went bad after the pack was read: its level says why and gives no map.
  std::ofstream(dir_ / "big.png", std::ios::binary | std::ios::trunc) << "not a png";
  second.reset();
  EXPECT_EQ(pack.maps.Get(2, error), nullptr);
  EXPECT_THAT(error, HasSubstr("big.png\": not a PNG file"));
  EXPECT_EQ(pack.maps.Get(kMaxLevelsPerPack, error), nullptr);
  EXPECT_THAT(error, HasSubstr("no such level"));
}

struct SplitCase {
  const char* name;
  std::string bytes;
  bool refusedAtLoad;
  const char* message;
};

TEST_F(LevelPackLimitsTest, WhatTheHeaderTellsIsRefusedAtOnceTheRestWhenPlayed) {
  std::string error;
  Image small = Image::Filled(8, 8, Color::White());
  ASSERT_TRUE(SaveImagePng((dir_ / "good.png").string(), small, error)) << error;
  std::string good;
  {
    std::ifstream in(dir_ / "good.png", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string huge = good;
  huge[18] = 0x7f;  // a width of about 8 million in the header
  const SplitCase cases[] = {
      {"not a PNG", "GIF89a and so on, long enough for a header", true, "not a PNG file"},
      {"too large a side", huge, true, "is larger than 1024x1024"},
      {"a broken image stream", good.substr(0, good.size() - 20), false, "not a readable PNG"},
  };
  for (const SplitCase& c : cases) {
    std::ofstream(dir_ / "map.png", std::ios::binary | std::ios::trunc) << c.bytes;
    WritePack(R"({"levels": [{"map": "map.png"}]})");
    LevelPack pack;
    error.clear();
    const bool loaded = LoadLevelPack(dir_.string(), pack, error);
    EXPECT_EQ(loaded, !c.refusedAtLoad) << c.name << ": " << error;
    if (loaded) {
      EXPECT_EQ(pack.maps.Get(0, error), nullptr) << c.name;
    }
    EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
  }
}

}  // namespace
}  // namespace tw
