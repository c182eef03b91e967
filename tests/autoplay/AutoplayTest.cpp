// SPDX-License-Identifier: MIT
// `tiltwick --autoplay` on a pack of two levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "autoplay/Autoplay.h"
#include "base/Mode.h"
#include "platform/Image.h"
#include "platform/PngFile.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/Platform.h"
#include "scenes/UiStyle.h"
#include "support/TestDir.h"

namespace tw {
namespace {

// `tiltwick --autoplay`: the pack in order, one line per level, and the player's own saved
// progress left as it was.
TEST(Autoplay, PlaysThePackInOrderWithoutTouchingThePlayersProgress) {
  namespace fs = std::filesystem;
  const ScratchDir scratch("tiltwick-autoplay");
  const fs::path& root = scratch.path();
  const fs::path dataDir = root / "data";
  fs::create_directories(root / "classic");
  fs::create_directories(dataDir);
  const fs::path fixtures = fs::path(TILTWICK_TEST_FIXTURES) / "validate";
  fs::copy_file(fixtures / "clean_one.png", root / "classic" / "a.png");
  fs::copy_file(fixtures / "gap.png", root / "classic" / "b.png");
  std::ofstream(root / "classic" / "pack.json")
      << R"({"timeBoostAmount": 5, "levels": [{"map": "a.png", "timeLimit": 40},)"
      << R"( {"map": "b.png", "timeLimit": 40}]})";
  { PreferenceStore(dataDir.string()).SetInt("level", 7); }

  const char* before = std::getenv("TILTWICK_LEVELS_DIR");
  const std::string saved = before ? before : "";
  setenv("TILTWICK_LEVELS_DIR", root.string().c_str(), 1);
  std::string error;
  PlatformOptions options;
  options.dataDir = dataDir.string();
  std::unique_ptr<Platform> platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(*platform, Mode::ONE, out), 0) << out.str();
  platform.reset();
  // The first level only, and the view after it written as a picture: its level-complete
  // panel, as the README's screenshot is made.
  const fs::path picture = root / "complete.png";
  std::ostringstream firstOnly;
  platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  EXPECT_EQ(RunAutoplay(*platform, Mode::ONE, firstOnly, 1, picture.string()), 0)
      << firstOnly.str();
  platform.reset();
  EXPECT_EQ(firstOnly.str().rfind("level  1: won", 0), 0u) << firstOnly.str();
  EXPECT_EQ(firstOnly.str().find("level  2"), std::string::npos) << firstOnly.str();
  Image shot;
  ASSERT_TRUE(LoadPng(picture.string(), shot, error, 4096)) << error;
  ASSERT_EQ(shot.width(), options.window.width);
  ASSERT_EQ(shot.height(), options.window.height);
  // The middle star of the panel, 224 design units under the top, lit in gold.
  const Color star = shot.GetPixel(options.window.width / 2, options.window.height - 224);
  const Color gold = ui::kAccent;
  EXPECT_NEAR(star.r, gold.r, 0.05f);
  EXPECT_NEAR(star.g, gold.g, 0.05f);
  EXPECT_NEAR(star.b, gold.b, 0.05f);
  if (before) {
    setenv("TILTWICK_LEVELS_DIR", saved.c_str(), 1);
  } else {
    unsetenv("TILTWICK_LEVELS_DIR");
  }

  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.rfind("level  1: won", 0), 0u) << text;
  EXPECT_NE(text.find("level  2: won"), std::string::npos) << text;
  EXPECT_EQ(PreferenceStore(dataDir.string()).GetInt("level"), 7);
}

}  // namespace
}  // namespace tw
