// SPDX-License-Identifier: MIT
// `tiltwick-level play`: the bot's verdict on a map, its time and a limit, headless or in a
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PlayCommand.h"
#include "platform/Image.h"
#include "platform/PngFile.h"
#include "support/TestDir.h"

namespace tw {
namespace {

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

CommandRun Play(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  int code = RunPlay(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(PlayCommand, ReportsTheWinTheTimeAndALimit) {
  const std::string fixtures = std::string(TILTWICK_TEST_FIXTURES) + "/validate/";
  CommandRun won = Play({fixtures + "clean_two.png", "--mode", "two", "--input=tilt"});
  EXPECT_EQ(won.code, 0) << won.err;
  EXPECT_NE(won.out.find("won in"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("suggested time limit"), std::string::npos) << won.out;
  // A sealed exit: the bot sees at once that there is no way and says so.
  CommandRun lost = Play({fixtures + "unreachable_exit.png"});
  EXPECT_EQ(lost.code, 1);
  EXPECT_NE(lost.out.find("no way to an exit"), std::string::npos) << lost.out;
  // Out of time: a limit of 1 s is not enough for anyone.
  CommandRun late = Play({fixtures + "clean_one.png", "--limit", "1"});
  EXPECT_EQ(late.code, 1);
  EXPECT_NE(late.out.find("out of time"), std::string::npos) << late.out;
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {fixtures + "missing.png"}, {}, {fixtures + "clean_one.png", "--input", "mouse"}}) {
    CommandRun run = Play(bad);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// The author's loop: the map in the real level scene in a window (the test's video
// driver draws nowhere), with the clock running; a shot of it after some frames.
TEST(PlayCommand, OpensTheMapInAWindowToPlayByHand) {
  namespace fs = std::filesystem;
  const std::string fixtures = std::string(TILTWICK_TEST_FIXTURES) + "/validate/";
  const ScratchDir scratch("tiltwick-play-window");
  const fs::path shot = scratch.path() / "shot.png";
  CommandRun run = Play({fixtures + "clean_one.png", "--window", "--frames", "10", "--screenshot",
                         shot.string(), "--size", "270x480"});
  ASSERT_EQ(run.code, 0) << run.err;
  // No --limit: the one a shipped level would get, worked out first.
  EXPECT_NE(run.out.find("time limit"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("human model"), std::string::npos) << run.out;
  Image frame;
  std::string error;
  ASSERT_TRUE(LoadPng(shot.string(), frame, error, 1 << 14)) << error;
  EXPECT_GT(frame.width(), 0);
  CommandRun both = Play({fixtures + "clean_one.png", "--window", "--human"});
  EXPECT_EQ(both.code, 2);
}

}  // namespace
}  // namespace tw
