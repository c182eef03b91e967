// SPDX-License-Identifier: MIT
// Labels never come out as boxes: the game draws Latin with a face that has it even where
// fontconfig ranks a face without Latin first (a desktop set up for Chinese or Japanese), and
// each character a face lacks is drawn with the next face that has it. A fontconfig set-up
// of the test's own (Droid Sans Fallback, CJK without Latin, put before DejaVu Sans) stands
// in for such a desktop.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/backend/FontFinder.h"
#include "platform/backend/TextCache.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A text cache that closes its fonts when it goes, as the video backend does before SDL_ttf
// stops.
struct Cache : video::TextCache {
  using TextCache::TextCache;
  ~Cache() { CloseFonts(); }
};

std::vector<char32_t> CodePoints(const std::u32string& s) { return {s.begin(), s.end()}; }

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class FontFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kDroid) || !fs::exists(kDejaVu)) {
      GTEST_SKIP() << "needs fonts-droid-fallback and fonts-dejavu-core (scripts/bootstrap)";
    }
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    dir_ = TestDir("tiltwick-fonts");
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cache");
    // Only the two faces, the one without Latin preferred for sans-serif.
    std::ofstream(dir_ / "fonts.conf") << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/droid</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>)" << (dir_ / "cache").string()
                                       << R"(</cachedir>
  <alias binding="strong">
    <family>sans</family>
    <prefer><family>Droid Sans Fallback</family><family>DejaVu Sans</family></prefer>
  </alias>
  <alias binding="strong">
    <family>sans-serif</family>
    <prefer><family>Droid Sans Fallback</family><family>DejaVu Sans</family></prefer>
  </alias>
</fontconfig>
)";
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
    if (TTF_WasInit()) TTF_Quit();
  }
  std::vector<FontFace> Faces(bool bold) {
    return FindSansSerifFaces((dir_ / "fonts.conf").string(), bold);
  }

  Engine engine;
  std::uint64_t frame = 0;
  fs::path dir_;
};

TEST_F(FontFallbackTest, TheLatinFaceComesFirstWhereFontconfigRanksACjkFaceFirst) {
  for (bool bold : {false, true}) {
    std::vector<FontFace> faces = Faces(bold);
    ASSERT_GE(faces.size(), 2u) << bold;
    EXPECT_EQ(fs::path(faces[0].path).parent_path(), "/usr/share/fonts/truetype/dejavu") << bold;
    bool droidKept = false;
    for (const FontFace& face : faces) droidKept = droidKept || face.path == kDroid;
    EXPECT_TRUE(droidKept) << "kept for the characters DejaVu lacks";
  }
  // The set-up is the one described: fontconfig's own first choice, kept right after the
  // Latin face, has no Latin.
  EXPECT_EQ(Faces(false)[1].path, kDroid);
  TTF_Font* droid = TTF_OpenFont(kDroid, 40);
  ASSERT_NE(droid, nullptr);
  EXPECT_FALSE(TTF_GlyphIsProvided32(droid, 'S'));
  TTF_CloseFont(droid);
}

TEST_F(FontFallbackTest, EveryCharacterOfEveryScriptFindsAFaceThatHasIt) {
  // The faces as found, and the same faces in fontconfig's own order (the CJK face first,
  // as the game took it before): each character still finds its glyph.
  std::vector<FontFace> found = Faces(false);
  std::vector<FontFace> cjkFirst{{kDroid, 0}, {kDejaVu, 0}};
  const std::u32string labels[] = {
      U"Settings",        U"Einstellungen",      U"Réglages ç é", U"Ustawienia ąęłóśźż",
      U"Ayarlar ğüşİı",   U"Настройки",          U"設定 レベル",  U"Classic 日本語 mixed",
      U"Уровень 3 из 10", U"Português (Brasil)",
  };
  for (const auto& faces : {found, cjkFirst}) {
    Cache cache(engine, frame);
    cache.UseFaces(faces, faces);
    for (const std::u32string& label : labels) {
      for (char32_t c : CodePoints(label)) {
        if (c == ' ') continue;
        EXPECT_GE(cache.FaceOf(c, 40, false), 0)
            << Utf8(label) << " U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GE(cache.FaceOf(c, 40, true), 0)
            << Utf8(label) << " bold U+" << std::hex << static_cast<unsigned>(c);
      }
    }
    EXPECT_EQ(cache.FaceOf(U'設', 40, false) == 0, faces[0].path == kDroid);
  }
  // A character no face has is told apart (and drawn with the first face).
  Cache cache(engine, frame);
  cache.UseFaces(found, found);
  EXPECT_EQ(cache.FaceOf(0x10FFFD, 40, false), -1);
}

TEST_F(FontFallbackTest, AMixedLabelMeasuresAsItsPartsDrawnByTheirOwnFaces) {
  Cache alone(engine, frame);
  alone.UseFaces({{kDejaVu, 0}}, {{kDejaVu, 0}});
  Cache mixed(engine, frame);
  mixed.UseFaces(Faces(false), Faces(true));
  struct Case {
    const char* text;
    bool sameAsLatinAlone;
  } cases[] = {{"Settings", true},
               {"Level 12 of 40", true},
               {"Настройки", true},
               {"Level 設定", false},
               {"設定", false}};
  for (const Case& c : cases) {
    int w = 0, h = 0, w0 = 0, h0 = 0;
    ASSERT_TRUE(mixed.Measure(c.text, 40, false, w, h)) << c.text;
    ASSERT_TRUE(alone.Measure(c.text, 40, false, w0, h0)) << c.text;
    EXPECT_GT(w, 0);
    EXPECT_GE(h, 40 * 9 / 10) << c.text;
    if (c.sameAsLatinAlone) {
      EXPECT_EQ(w, w0) << c.text;
      EXPECT_EQ(h, h0) << c.text;
    }
  }
  // Two lines of a mixed label are as tall as two lines, as wide as the wider one.
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ASSERT_TRUE(mixed.Measure("Level 設定", 40, false, w1, h1));
  ASSERT_TRUE(mixed.Measure("Level 設定\nLevel", 40, false, w2, h2));
  EXPECT_EQ(w2, w1);
  EXPECT_GT(h2, h1 * 3 / 2);
}

}  // namespace
}  // namespace tw
