// SPDX-License-Identifier: MIT
// Levels as links: base64url, the round trip of every shipped level, and the refusals of
// links that are damaged, cut short or made to hurt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maps/LevelLink.h"
#include "maps/MapLimits.h"
#include "scenes/LevelPack.h"
#include "support/AsciiMap.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string LinkOf(const SharedLevel& level) {
  std::string link;
  std::string error;
  EXPECT_TRUE(MakeLevelLink("https://tiltwick.example/play/", level, link, error)) << error;
  return link;
}

SharedLevel SmallLevel() {
  SharedLevel level;
  level.mode = Mode::TWO;
  level.timeLimit = 30;
  level.map = AsciiMap({"#####", "#B.K#", "#..E#", "#####"});
  return level;
}

bool SameBytes(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) return false;
    }
  }
  return true;
}

TEST(LevelLinkTest, Base64UrlMatchesTheStandardsVectorsAndRefusesOthers) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  // RFC 4648's vectors without padding, and the two characters base64url changes.
  const Case cases[] = {
      {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBase64Url(Bytes(c.bytes)), c.text);
    std::vector<std::uint8_t> back;
    EXPECT_TRUE(DecodeBase64Url(c.text, back)) << c.text;
    EXPECT_EQ(back, Bytes(c.bytes)) << c.text;
  }
  for (const char* bad : {"Zg==", "Zm9v+", "Zm/v", "Z", "Zm9vY", "Zh", "Zm9 v", "Zm9v\n"}) {
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(DecodeBase64Url(bad, out)) << bad;
  }
}

// Every shipped level survives the trip: the same pixels, mode and limit, and a link a
// message can carry (the typical one well under a kilobyte; docs/sharing.md has them all).
TEST(LevelLinkTest, EveryShippedLevelComesBackWithTheSamePixels) {
  std::vector<std::size_t> lengths;
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    LevelPack pack;
    std::string error;
    ASSERT_TRUE(LoadLevelPack(PackDirectory(mode == Mode::TWO), pack, error)) << error;
    ASSERT_FALSE(pack.maps.empty());
    for (std::size_t i = 0; i < pack.maps.size(); ++i) {
      SCOPED_TRACE(pack.levels[i].map);
      SharedLevel level{mode, pack.levels[i].timeLimit, *pack.maps[i]};
      const std::string link = LinkOf(level);
      SharedLevel back;
      ASSERT_TRUE(ReadLevelLink(link, back, error)) << error;
      EXPECT_EQ(back.mode, mode);
      EXPECT_EQ(back.timeLimit, level.timeLimit);
      EXPECT_TRUE(SameBytes(back.map, level.map));
      EXPECT_EQ(back.map.name(), "the shared level");
      lengths.push_back(link.size());
    }
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_LT(lengths[lengths.size() / 2], 1024u) << "the median link";
}

TEST(LevelLinkTest, LinksAreReadFromAnyHostAndAmongOtherFields) {
  const SharedLevel level = SmallLevel();
  std::string fragment;
  std::string error;
  ASSERT_TRUE(LevelLinkFragment(level, fragment, error)) << error;
  EXPECT_THAT(fragment, ::testing::StartsWith("level=v1.keys.30."));
  for (const std::string& link :
       {"https://tiltwick.example/#" + fragment, "http://localhost:8000/index.html#" + fragment,
        "#" + fragment, fragment, "  file:///x/index.html#" + fragment + "\n",
        "https://h/#a=1&" + fragment + "&b=2"}) {
    SharedLevel back;
    EXPECT_TRUE(LooksLikeLevelLink(link)) << link;
    ASSERT_TRUE(ReadLevelLink(link, back, error)) << link << ": " << error;
    EXPECT_EQ(back.mode, Mode::TWO);
    EXPECT_EQ(back.timeLimit, 30);
    EXPECT_TRUE(SameBytes(back.map, level.map));
  }
  // Made from a page that already shows a level, the old fragment goes.
  std::string link;
  ASSERT_TRUE(MakeLevelLink("https://h/#level=v1.classic.0.AAAA", level, link, error));
  EXPECT_EQ(link, "https://h/#" + fragment);
  EXPECT_FALSE(LooksLikeLevelLink("maps/level.png"));
  SharedLevel bad = level;
  bad.timeLimit = -1;
  EXPECT_FALSE(LevelLinkFragment(bad, fragment, error));
  bad.timeLimit = 30;
  bad.map = Image();
  EXPECT_FALSE(LevelLinkFragment(bad, fragment, error));
}

std::string PngText(const Image& map) {
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_TRUE(EncodeSmallPng(map, png, error)) << error;
  return EncodeBase64Url(png);
}

TEST(LevelLinkTest, BadLinksAreRefusedWithOneLineSayingWhy) {
  const std::string map = PngText(SmallLevel().map);
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(EncodeSmallPng(SmallLevel().map, png, error));
  std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  // A header that claims 5000 pixels' width.
  std::vector<std::uint8_t> huge = png;
  huge[16] = 0;
  huge[17] = 0;
  huge[18] = 0x13;
  huge[19] = 0x88;
  // More pieces than a map may hold.
  Image crowded = Image::Filled(40, 30, Color{0, 0, 1, 1});
  struct Case {
    std::string link;
    const char* reason;
  };
  const Case cases[] = {
      {"https://h/index.html", "not a level link"},
      {"https://h/#other=1", "not a level link"},
      {"#level=", "format is not one this game reads"},
      {"#level=v2.classic.0." + map, "format is not one this game reads"},
      {"#level=v1.arcade.0." + map, "names no mode"},
      {"#level=v1.classic." + map, "time limit"},
      {"#level=v1.classic.-5." + map, "time limit"},
      {"#level=v1.classic.100001." + map, "time limit"},
      {"#level=v1.classic.9x." + map, "time limit"},
      {"#level=v1.classic.99999999999999999999." + map, "time limit"},
      {"#level=v1.classic.30", "carries no map"},
      {"#level=v1.classic.30.", "carries no map"},
      {"#level=v1.classic.30.%89PNG", "not base64url"},
      {"#level=v1.classic.30." + map + "=", "not base64url"},
      {"#level=v1.classic.30." + EncodeBase64Url(Bytes("GIF89a not a png at all")),
       "not a PNG file"},
      {"#level=v1.classic.30." + EncodeBase64Url(cut), "not a readable PNG"},
      {"#level=v1.classic.30." + EncodeBase64Url(huge), "5000x4 pixels is larger"},
      {"#level=v1.classic.30." + PngText(crowded), "1200 pieces; a map may hold at most"},
      {"#level=v1.classic.30." + std::string(kMaxLevelLinkChars, 'A'), "characters long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.substr(0, 80));
    SharedLevel out;
    out.timeLimit = 7;  // untouched on failure
    error.clear();
    EXPECT_FALSE(ReadLevelLink(c.link, out, error));
    EXPECT_THAT(error, HasSubstr(c.reason));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(out.timeLimit, 7);
  }
}

}  // namespace
}  // namespace tw
