// SPDX-License-Identifier: MIT
// The rule a label's text is fitted to its rectangle by: its own size when it fits, smaller
// down to the floor, then two lines at a space or a hyphen (a single word cut, hyphenated),
// measured here with letters of half their size's width each, lines of 1.2 times it.
#include "platform/TextFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tw {
namespace {

bool Monospace(std::string_view text, int pixels, int& width, int& height) {
  std::size_t longest = 0;
  std::size_t lines = 1;
  std::size_t run = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      run = 0;
      continue;
    }
    longest = std::max(longest, ++run);
  }
  width = static_cast<int>(static_cast<float>(longest) * 0.5f * static_cast<float>(pixels));
  height = static_cast<int>(std::lround(1.2 * static_cast<double>(lines * pixels)));
  return true;
}

TEST(TextFitTest, OwnSizeThenSmallerToTheFloorThenTwoLines) {
  struct Case {
    const char* what;
    const char* text;
    TextSizes sizes;
    float width, height;
    int pixels;
    const char* drawn;
    bool fits;
  };
  const Case cases[] = {
      {"fits at its own size", "Play", {36, 36}, 200, 50, 36, "Play", true},
      {"smaller, above the floor", "Settings", {45, 36}, 170, 50, 42, "Settings", true},
      {"at the floor, one word, no room for two lines",
       "Settings",
       {36, 36},
       100,
       50,
       36,
       "Settings",
       false},
      {"two lines at the space that balances them",
       "Set level here",
       {36, 36},
       200,
       100,
       36,
       "Set level\nhere",
       true},
      {"two lines as large as they fit, up to its own size",
       "Set level here",
       {45, 36},
       240,
       130,
       45,
       "Set level\nhere",
       true},
      {"two lines, a little smaller than its own size",
       "Set level here",
       {45, 36},
       180,
       130,
       40,
       "Set level\nhere",
       true},
      {"after a hyphen between two words",
       "Teleport-Ziel",
       {36, 36},
       170,
       100,
       36,
       "Teleport-\nZiel",
       true},
      {"one word cut, hyphenated",
       "Teletrasporto",
       {36, 36},
       150,
       100,
       36,
       "Teletr-\nasporto",
       true},
      {"a run of spaces is one break", "Set   level", {36, 36}, 120, 100, 36, "Set\nlevel", true},
      {"too short for two lines: at the floor, too wide",
       "Set level here",
       {36, 36},
       200,
       60,
       36,
       "Set level here",
       false},
      {"a text of its own lines is not broken again",
       "Set\nlevel here",
       {36, 36},
       120,
       100,
       36,
       "Set\nlevel here",
       false},
      {"no room at all", "Set level here", {36, 36}, 0, 100, 36, "Set level here", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TextFit fit = FitText(c.text, c.sizes, c.width, c.height, Monospace);
    std::string drawn;
    fit.AppendDrawn(c.text, drawn);
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(fit.pixels, c.pixels);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_GE(fit.pixels, c.sizes.floor) << "never under the floor";
    EXPECT_LE(fit.pixels, c.sizes.pixels) << "never over its own size";
    int w = 0;
    int h = 0;
    Monospace(drawn, fit.pixels, w, h);
    EXPECT_EQ(fit.width, w);
    EXPECT_EQ(fit.height, h);
  }
}

TEST(TextFitTest, ATextThatCannotBeMeasuredKeepsItsOwnSize) {
  const TextFit fit =
      FitText("Play", {36, 30}, 10, 10, [](std::string_view, int, int&, int&) { return false; });
  EXPECT_EQ(fit.pixels, 36);
  EXPECT_FALSE(fit.fits);
  EXPECT_FALSE(fit.Broken());
}

TEST(TextFitTest, TheFloorIsTwelveCssPixelsOnThePhoneAndFourFifthsOfTheLabel) {
  struct Case {
    float fontSize;
    float unit;  // screen pixels to a canvas unit
    bool larger;
    TextSizes sizes;
  };
  const Case cases[] = {
      {36, 1, false, {36, 36}},     // the phone: 36 units are 12 CSS px
      {36, 1, true, {45, 36}},      // the larger text shrinks back to the floor at most
      {42, 1, false, {42, 36}},     // four fifths would be under the floor
      {54, 1, false, {54, 44}},     // four fifths is over it
      {54, 1, true, {68, 44}},      // ... of its own size, not the larger one
      {30, 1, false, {30, 30}},     // under the floor already: never shrunk, never grown
      {36, 0.5f, false, {18, 18}},  // a 540 x 960 window: the floor scales with the text
      {54, 0.5f, true, {34, 22}},  {NAN, 1, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.fontSize << " at " << c.unit << (c.larger ? ", larger" : ""));
    const TextSizes sizes = TextSizesFor(c.fontSize, c.unit, c.larger);
    EXPECT_EQ(sizes.pixels, c.sizes.pixels);
    EXPECT_EQ(sizes.floor, c.sizes.floor);
  }
}

}  // namespace
}  // namespace tw
