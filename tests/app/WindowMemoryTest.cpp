// SPDX-License-Identifier: MIT
// The remembered window: how a damaged window.json is kept aside, and which runs use and
// keep it (what the file may hold: tests/platform/WindowPlacementTest.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowMemory.h"
#include "platform/WindowPlacement.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Checks how the window placement is stored in a temporary folder and which command lines let it
// be remembered. The fixture empties the folder before a test and removes it afterwards. Each save
// or load goes through a new WindowPlacementStore, so a loaded value has to come from the file and
// not from an object kept in memory.
struct WindowStoreTest : ::testing::Test {
  fs::path dir = TestDir("tiltwick-window");
  void SetUp() override { fs::remove_all(dir), fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(WindowStoreTest, KeepsThePlacementBetweenRunsAndSetsADamagedFileAside) {
  EXPECT_FALSE(WindowPlacementStore(dir.string()).Load()) << "a first run remembers nothing";
  WindowPlacement p;
  p.width = 480;
  p.height = 860;
  ASSERT_TRUE(WindowPlacementStore(dir.string()).Save(p));
  std::optional<WindowPlacement> again = WindowPlacementStore(dir.string()).Load();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, 480);
  // Only the size was set in p, so the missing position must survive the round trip as unset.
  EXPECT_FALSE(again->positioned);

  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it. It is well-formed JSON; the negative width is what makes it damaged.
  std::ofstream(dir / "window.json") << R"({"width": -3, "height": 860})";
  EXPECT_FALSE(WindowPlacementStore(dir.string()).Load()) << "damaged: opened as new";
  EXPECT_TRUE(fs::exists(dir / "window.json.corrupt")) << "and kept for the player to see";
  EXPECT_TRUE(WindowPlacementStore(dir.string()).Save(p)) << "the next run writes afresh";
}

TEST(WindowMemory, OnlyAPlayedWindowThatTheCommandLineLeftAloneIsRemembered) {
  struct Case {
    std::vector<std::string> args;
    bool remembers;
  };
  // A window size or --fullscreen on the command line turns remembering off, as do headless and
  // scripted runs; --mute and --scene have no effect on it.
  const Case cases[] = {
      {{}, true},
      {{"--mute", "--scene", "1"}, true},
      {{"--window", "400x700"}, false},
      {{"--fullscreen"}, false},
      {{"--headless"}, false},
      {{"--frames", "10"}, false},
      {{"--screenshot", "a.png"}, false},
  };
  for (const Case& c : cases) {
    AppOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.args, options, error)) << error;
    EXPECT_EQ(RemembersWindow(options), c.remembers) << (c.args.empty() ? "" : c.args[0]);
  }
}

}  // namespace
}  // namespace tw
