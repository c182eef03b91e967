// SPDX-License-Identifier: MIT
// `tiltwick-level render`: the game's own renderer draws the board as a player sees it at
// the start of the level, into a PNG of the screen's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RenderMap.h"
#include "platform/PngFile.h"
#include "support/TestDir.h"

namespace tw {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(TILTWICK_TEST_FIXTURES) + "/validate/" + name;
}

// Counts pixels near a colour, to find the pieces and walls in the picture.
int CountNear(const Image& shot, Color want, float tolerance) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const Color c = shot.GetPixel(x, y);
      if (std::fabs(c.r - want.r) < tolerance && std::fabs(c.g - want.g) < tolerance &&
          std::fabs(c.b - want.b) < tolerance) {
        ++n;
      }
    }
  }
  return n;
}

TEST(RenderMap, DrawsTheBoardAtTheScreenSizeAsTheLevelStarts) {
  const ScratchDir scratch("tiltwick-render-map");
  const std::string out = scratch.File("clean_two.png");
  std::ostringstream os;
  std::ostringstream err;
  ASSERT_EQ(
      RunRender({Fixture("clean_two.png"), "--mode", "two", "--screen", "270x480", "--out", out},
                os, err),
      0)
      << err.str();
  Image shot;
  std::string error;
  ASSERT_TRUE(LoadPng(out, shot, error)) << error;
  EXPECT_EQ(shot.width(), 270);
  EXPECT_EQ(shot.height(), 480);
  // The board's walls are white; the 10 x 10 map fills the width of the portrait screen,
  // so its border walls alone cover a good share of the picture.
  EXPECT_GT(CountNear(shot, Color::White(), 0.02f), 270 * 10);
  // The ball is blue.
  EXPECT_GT(CountNear(shot, {0.2f, 0.45f, 0.95f, 1}, 0.3f), 20);
  std::remove(out.c_str());
}

TEST(RenderMap, RefusesBadInputWithOneLine) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {Fixture("clean_one.png")},
           {Fixture("missing.png"), "--out", "x.png"},
           {Fixture("clean_one.png"), "--out", "x.png", "--screen", "0x10"}}) {
    std::ostringstream os;
    std::ostringstream err;
    EXPECT_NE(RunRender(args, os, err), 0);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace
}  // namespace tw
