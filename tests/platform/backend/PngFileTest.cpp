// SPDX-License-Identifier: MIT
// Reading maps and writing pictures. The fixtures in tests/fixtures/png come from
// make_fixtures.py, which writes the chunks itself with zlib: one picture in every colour type
// and bit depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "platform/Quote.h"
#include "support/TestDir.h"

namespace tw {
namespace {

const std::string kDir = std::string(TILTWICK_TEST_FIXTURES) + "/png/";

Image Load(const std::string& file) {
  Image image;
  std::string error;
  EXPECT_TRUE(LoadPng(kDir + file, image, error)) << error;
  return image;
}

void ExpectSamePicture(const Image& got, const Image& want) {
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  for (int y = 0; y < want.height(); ++y) {
    for (int x = 0; x < want.width(); ++x) {
      Color g = got.GetPixel(x, y);
      Color w = want.GetPixel(x, y);
      ASSERT_TRUE(g == w) << "at " << x << "," << y << ": got " << g.r << " " << g.g << " " << g.b
                          << " " << g.a << ", want " << w.r << " " << w.g << " " << w.b << " "
                          << w.a;
    }
  }
}

// Every encoding of one picture decodes to the same RGBA as the plain 8-bit file.
TEST(PngFileTest, EveryColourTypeAndBitDepthReadsAlike) {
  struct Case {
    const char* file;
    const char* reference;
  };
  const Case cases[] = {
      {"rgba8_interlaced.png", "rgba8.png"},
      {"rgba16.png", "rgba8.png"},
      {"rgb8_trns.png", "rgba8.png"},
      {"rgb16_trns.png", "rgba8.png"},
      {"palette2.png", "rgba8.png"},
      {"palette4.png", "rgba8.png"},
      {"palette8.png", "rgba8.png"},
      {"palette2_interlaced.png", "rgba8.png"},
      {"grey2.png", "grey8.png"},
      {"grey4.png", "grey8.png"},
      {"grey16.png", "grey8.png"},
      {"grey4_interlaced.png", "grey8.png"},
      {"grey_alpha8.png", "grey8.png"},
      {"grey_alpha16.png", "grey8.png"},
      {"grey1.png", "bw8.png"},
      {"palette1.png", "bw8.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectSamePicture(Load(c.file), Load(c.reference));
  }
}

// The references themselves, pixel by pixel where it matters: (0, 0) is the bottom-left
// pixel, transparency comes through, grey spreads to all three channels.
TEST(PngFileTest, ReferencePixelsAndOrientation) {
  struct Probe {
    const char* file;
    int x, y;
    Color want;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, clear{0, 0, 0, 0};
  const float third = 85.0f / 255.0f;
  const Probe probes[] = {
      {"rgba8.png", 0, 0, blue},  // bottom row of the file: "BGRCCRGC"
      {"rgba8.png", 1, 0, green},
      {"rgba8.png", 7, 0, clear},
      {"rgba8.png", 0, 7, red},  // top row: "RGBCRGBR"
      {"rgba8.png", 3, 7, clear},
      {"rgba8.png", 7, 7, red},
      {"grey8.png", 0, 0, {third * 3, third * 3, third * 3, 1}},  // bottom row "32323232"
      {"grey8.png", 1, 0, {third * 2, third * 2, third * 2, 1}},
      {"grey8.png", 1, 7, {third, third, third, 1}},  // top row "01230123"
      {"grey8_trns.png", 0, 7, clear},                // grey 0 is the transparent key
      {"grey8_trns.png", 3, 7, {1, 1, 1, 1}},
      {"bw8.png", 0, 0, {1, 1, 1, 1}},
      {"bw8.png", 2, 0, {0, 0, 0, 1}},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.file) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    Color got = Load(p.file).GetPixel(p.x, p.y);
    EXPECT_TRUE(got == p.want) << got.r << " " << got.g << " " << got.b << " " << got.a;
  }
}

TEST(PngFileTest, SixteenBitFilesKeepTheirPrecision) {
  Image rgba = Load("rgba16_precise.png");
  Color p = rgba.GetPixel(0, 0);
  EXPECT_EQ(p.r, 0x1234 / 65535.0f);
  EXPECT_EQ(p.g, 1.0f);
  EXPECT_EQ(p.b, 1 / 65535.0f);
  EXPECT_EQ(p.a, 0x8000 / 65535.0f);
  EXPECT_EQ(rgba.GetPixel(1, 0).b, 0xABCD / 65535.0f);
  Color grey = Load("grey16_precise.png").GetPixel(0, 0);
  EXPECT_EQ(grey.r, 0x1234 / 65535.0f);
  EXPECT_EQ(grey.b, 0x1234 / 65535.0f);
  EXPECT_EQ(grey.a, 1.0f);
}

TEST(PngFileTest, ReadsOutsideThePictureClampToTheEdge) {
  Image image = Load("rgba8.png");
  EXPECT_EQ(image.name(), kDir + "rgba8.png");
  EXPECT_TRUE(image.GetPixel(-3, -9) == image.GetPixel(0, 0));
  EXPECT_TRUE(image.GetPixel(100, 2) == image.GetPixel(7, 2));
  EXPECT_TRUE(image.GetPixel(1, 8) == image.GetPixel(1, 7));
}

TEST(PngFileTest, RefusesBadFilesWithOneLineNamingTheFile) {
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"missing.png", "cannot open"},
      {"garbage.png", "not a PNG file"},
      {"truncated.png", "not a readable PNG"},
      {"bad_crc.png", "not a readable PNG"},
      {"wide_1025x1.png", "1025x1 pixels is larger than 1024x1024"},
      // Only a header, no pixel data: refused on the size alone.
      {"huge_header.png", "2048x16 pixels is larger than 1024x1024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Image image = Image::Filled(2, 2, Color::White());
    std::string error;
    EXPECT_FALSE(LoadPng(kDir + c.file, image, error));
    EXPECT_EQ(error.rfind(Quoted(kDir + c.file) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(image.width(), 2);  // untouched
  }
  // A directory is no file either.
  Image image;
  std::string error;
  EXPECT_FALSE(LoadPng(kDir, image, error));
  EXPECT_FALSE(error.empty());
}

TEST(PngFileTest, DecodeFromMemoryNamesTheGivenNameAndHonoursMaxSide) {
  std::ifstream in(kDir + "rgba8.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  Image image;
  std::string error;
  EXPECT_FALSE(DecodePng(bytes, "maps/03.png", image, error, 7));
  EXPECT_EQ(error, "\"maps/03.png\": 8x8 pixels is larger than 7x7");
  ASSERT_TRUE(DecodePng(bytes, "maps/03.png", image, error, 8)) << error;
  EXPECT_EQ(image.name(), "maps/03.png");
  // Every shorter prefix of a good file is refused cleanly.
  for (std::size_t n = 0; n < bytes.size(); n += 7) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(DecodePng(cut, "cut.png", image, error)) << n;
  }
}

TEST(PngFileTest, WrittenPicturesReadBackRoundedAndClamped) {
  const ScratchDir dir("tiltwick-png");
  const std::string path = dir.File("out.png");
  // Bottom-up rows: (0, 0) is the bottom-left pixel in the file as in memory.
  std::vector<Color> pixels = {{1, 0, 0, 1},
                               {0.5f, 0.25f, 2, 1},  // bottom row
                               {-1, 0, 1, 0.5f},
                               {0.2f, 0.4f, 0.6f, 0}};
  std::string error;
  ASSERT_TRUE(SaveImagePng(path, Image(2, 2, pixels), error)) << error;
  Image back;
  ASSERT_TRUE(LoadPng(path, back, error)) << error;
  EXPECT_TRUE(back.GetPixel(0, 0) == Color::FromBytes(255, 0, 0, 255));
  EXPECT_TRUE(back.GetPixel(1, 0) == Color::FromBytes(128, 64, 255, 255));
  EXPECT_TRUE(back.GetPixel(0, 1) == Color::FromBytes(0, 0, 255, 128));
  EXPECT_TRUE(back.GetPixel(1, 1) == Color::FromBytes(51, 102, 153, 0));

  // Raw rows run from the top.
  std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(SavePng(path, 1, 2, rgba, error)) << error;
  ASSERT_TRUE(LoadPng(path, back, error)) << error;
  EXPECT_TRUE(back.GetPixel(0, 1) == Color::FromBytes(1, 2, 3, 4));
  EXPECT_TRUE(back.GetPixel(0, 0) == Color::FromBytes(5, 6, 7, 8));

  EXPECT_FALSE(SavePng(path, 2, 2, rgba, error));  // too few pixels for the size
  EXPECT_FALSE(SaveImagePng(path, Image(), error));
  EXPECT_FALSE(
      SaveImagePng((dir.path() / "missing" / "x.png").string(), Image::Filled(1, 1, {}), error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

// The colour type, from the IHDR of an encoded file.
int ColourType(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }
int BitDepth(const std::vector<std::uint8_t>& png) { return png.size() > 24 ? png[24] : -1; }

// The small encoding picks the type the pixels allow and gives back exactly their bytes.
TEST(PngFileTest, SmallEncodingKeepsEveryPixelInTheSmallestType) {
  auto bytes = [](int r, int g, int b, int a) { return Color::FromBytes(r, g, b, a); };
  // 300 distinct colours: more than a palette holds.
  std::vector<Color> many;
  for (int i = 0; i < 300; ++i) many.push_back(bytes(i % 256, i / 256, 7, 255));
  std::vector<Color> manyAlpha = many;
  manyAlpha[5] = bytes(1, 2, 3, 4);
  struct Case {
    const char* name;
    Image image;
    int colourType;  // 0 grey, 2 RGB, 3 palette, 6 RGBA
    int bitDepth;
  };
  const Case cases[] = {
      {"black and white", Image(2, 1, {bytes(0, 0, 0, 255), bytes(255, 255, 255, 255)}), 0, 1},
      {"grey on 2-bit steps",
       Image(3, 1, {bytes(0, 0, 0, 255), bytes(85, 85, 85, 255), bytes(170, 170, 170, 255)}), 0, 2},
      {"any grey", Image(2, 1, {bytes(3, 3, 3, 255), bytes(200, 200, 200, 255)}), 0, 8},
      {"three colours",
       Image(3, 1, {bytes(0, 0, 255, 255), bytes(255, 0, 0, 255), bytes(255, 255, 255, 255)}), 3,
       2},
      {"colours with transparency", Image(2, 1, {bytes(0, 0, 255, 0), bytes(9, 8, 7, 128)}), 3, 1},
      {"many opaque colours", Image(20, 15, many), 2, 8},
      {"many colours, one translucent", Image(20, 15, manyAlpha), 6, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodeSmallPng(c.image, png, error)) << error;
    EXPECT_EQ(ColourType(png), c.colourType);
    EXPECT_EQ(BitDepth(png), c.bitDepth);
    Image back;
    ASSERT_TRUE(DecodePng(png, "small.png", back, error)) << error;
    ExpectSamePicture(back, c.image);
  }
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_FALSE(EncodeSmallPng(Image(), png, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tw
