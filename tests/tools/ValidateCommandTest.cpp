// SPDX-License-Identifier: MIT
// `tiltwick-level validate`: its exit codes, where it says a fault lies, and one line for
// input it cannot read (the findings themselves: tests/solver/ValidateTest.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ValidateCommand.h"
#include "platform/Image.h"
#include "platform/PngFile.h"

namespace tw {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(TILTWICK_TEST_FIXTURES) + "/validate/" + name;
}

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

CommandRun RunCommand(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  int code = RunValidate(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(ValidateCommand, ExitCodeSaysWhetherTheMapCanBePlayed) {
  EXPECT_EQ(RunCommand({Fixture("clean_two.png"), "--mode", "two"}).code, 0);
  // Warnings alone do not fail a map.
  EXPECT_EQ(RunCommand({Fixture("gap.png")}).code, 0);
  CommandRun bad = RunCommand({Fixture("unreachable_exit.png"), "--mode=one"});
  EXPECT_EQ(bad.code, 1);
  // Where a paint program shows the pixel (y from the top), and the map's own cell.
  Image map;
  std::string error;
  ASSERT_TRUE(LoadPng(Fixture("unreachable_exit.png"), map, error)) << error;
  const std::string where = "unreachable_exit.png:6," + std::to_string(map.height() - 1 - 4) +
                            " (cell 6,4 from the bottom): error: exit cannot be reached";
  EXPECT_NE(bad.out.find(where), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("1 error, 0 warnings"), std::string::npos) << bad.out;
}

TEST(ValidateCommand, UnreadableInputIsOneLineAndCodeTwo) {
  const std::string notPng = __FILE__;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{Fixture("missing.png")},
                                             {notPng},
                                             {},
                                             {Fixture("gap.png"), "--mode", "three"},
                                             {Fixture("gap.png"), "--bogus"}}) {
    CommandRun run = RunCommand(args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
}  // namespace tw
