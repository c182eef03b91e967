// The remembered window: what window.json may hold, how a damaged one is kept aside, and
// which runs use and keep it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"
#include "app/WindowMemory.h"
#include "platform/WindowPlacement.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(WindowPlacement, ReadsOnlyWhatAWindowCanBe) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A size given as 400.0 is a whole number and passes, while 400.5 does not. Sizes of 15 and
  // 16385 fall outside the accepted range. A place needs both x and y or neither, and flags must
  // be true or false, not 1 or "yes".
  const Case cases[] = {
      {R"({"width": 400, "height": 700, "x": -20, "y": 77, "fullscreen": true})", true},
      {R"({"width": 400, "height": 700})", true},  // no place known, not full screen
      {R"({"width": 400.0, "height": 700})", true},
      {R"({"width": 400.5, "height": 700})", false},
      {R"({"width": 15, "height": 700})", false},
      {R"({"width": 400, "height": 16385})", false},
      {R"({"width": 400, "height": 700, "x": 5})", false},  // half a place
      {R"({"width": 400, "height": 700, "x": 5, "y": 2000000})", false},
      {R"({"width": 400, "height": 700, "fullscreen": 1})", false},
      {R"({"width": 400, "height": 700, "maximized": "yes"})", false},
      {R"({"width": "400", "height": 700})", false},
      {R"([400, 700])", false},
      {"", false},
      {R"({"width": 400, "height": 7)", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseWindowPlacement(c.text).has_value(), c.valid) << c.text;
  }
  // Writes a placement and reads it back. The negative x must survive, since a window may lie to
  // the left of the main screen.
  WindowPlacement p;
  p.width = 612;
  p.height = 1088;
  p.positioned = true;
  p.x = -300;
  p.y = 40;
  p.fullscreen = true;
  p.maximized = true;
  std::optional<WindowPlacement> back = ParseWindowPlacement(FormatWindowPlacement(p));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 612);
  EXPECT_EQ(back->height, 1088);
  EXPECT_TRUE(back->positioned);
  EXPECT_EQ(back->x, -300);
  EXPECT_EQ(back->y, 40);
  EXPECT_TRUE(back->fullscreen);
  EXPECT_TRUE(back->maximized);
}

struct WindowStoreTest : ::testing::Test {
  // The process id and the test's name keep runs that go on at the same time out of each other's
  // directory.
  fs::path dir =
      fs::temp_directory_path() / ("tiltwick-window-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::remove_all(dir), fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(WindowStoreTest, KeepsThePlacementBetweenRunsAndSetsADamagedFileAside) {
  // Every step makes a new store, as a new run would, so what is remembered can only have come
  // from the file.
  EXPECT_FALSE(WindowPlacementStore(dir.string()).Load()) << "a first run remembers nothing";
  WindowPlacement p;
  p.width = 480;
  p.height = 860;
  ASSERT_TRUE(WindowPlacementStore(dir.string()).Save(p));
  std::optional<WindowPlacement> again = WindowPlacementStore(dir.string()).Load();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, 480);
  EXPECT_FALSE(again->positioned);

  // This is well-formed JSON with an impossible width, so it is the check of values that must
  // refuse it. The temporary stream closes at the end of the statement, which puts the text on
  // disk before the next Load.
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
    // Parsing must succeed first; otherwise a row expecting false could pass merely because its
    // arguments were refused.
    ASSERT_TRUE(ParseCommandLine(c.args, options, error)) << error;
    // The row without arguments has no first one to print, hence the test for empty.
    EXPECT_EQ(RemembersWindow(options), c.remembers) << (c.args.empty() ? "" : c.args[0]);
  }
}

}  // namespace
}  // namespace tw
