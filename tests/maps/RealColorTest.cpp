// SPDX-License-Identifier: MIT
// Snapping pixel colours onto the palette.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "base/Mode.h"
#include "maps/RealColor.h"

namespace tw {
namespace {

// Cyan is the key colour of mode two; only a mode with a key reads it (a mode-one decoder
// sees an empty cell there: MapDecoderTwoTest).
static_assert(ModeHasKey(Mode::TWO));
static_assert(!ModeHasKey(Mode::ONE));

// Text for failure messages only: the colour checks use EXPECT_TRUE on ==, which by itself would
// print no channel values.
std::string Show(Color c) {
  std::ostringstream os;
  os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  return os.str();
}

struct ChannelCase {
  float in;
  float out;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChannelCase; without it a failing parameter prints as raw bytes.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.in << " -> " << c.out; }

class RoundChannelTest : public ::testing::TestWithParam<ChannelCase> {};

// The comparison is exact, with no tolerance. As -0.0f == 0.0f, the cases that expect 0 from a
// negative input accept either sign of zero.
TEST_P(RoundChannelTest, RoundsToNearestAndHalfwayToEven) {
  EXPECT_EQ(RoundChannel(GetParam().in), GetParam().out) << "in " << GetParam().in;
}

// Ties go to the even neighbour: 1.5 and 2.5 both give 2. Rounding halves away from zero, as
// std::round does, would give 1 for 0.5 and 3 for 2.5 and fail here.
INSTANTIATE_TEST_SUITE_P(Halfway, RoundChannelTest,
                         ::testing::Values(ChannelCase{0.5f, 0}, ChannelCase{1.5f, 2},
                                           ChannelCase{2.5f, 2}, ChannelCase{-0.5f, 0},
                                           ChannelCase{-1.5f, -2}, ChannelCase{-2.5f, -2}));
INSTANTIATE_TEST_SUITE_P(
    NotHalfway, RoundChannelTest,
    ::testing::Values(ChannelCase{0, 0}, ChannelCase{1, 1}, ChannelCase{0.51f, 1},
                      ChannelCase{0.49f, 0}, ChannelCase{-0.7f, -1}, ChannelCase{-0.2f, 0},
                      ChannelCase{1.2f, 1}, ChannelCase{3.7f, 4},
                      // Just below a half: adding 0.5 in float would round up to 1.
                      ChannelCase{0.49999997f, 0}, ChannelCase{1.0000001f, 1}));

struct PixelCase {
  const char* what;
  Color in;
  Color out;
};
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.what; }

class RoundedPixelTest : public ::testing::TestWithParam<PixelCase> {};

// Every case goes through both RealColor::GetRoundedPixelColor and RoundPixelColor, so the two
// have to agree on the whole table.
TEST_P(RoundedPixelTest, EachChannelRoundsOnItsOwnAndAlphaIsDropped) {
  const PixelCase& c = GetParam();
  EXPECT_TRUE(RealColor::GetRoundedPixelColor(c.in) == c.out)
      << c.what << ": got " << Show(RealColor::GetRoundedPixelColor(c.in));
  EXPECT_TRUE(RoundPixelColor(c.in) == c.out) << c.what;
}

// The off-palette red works out as 200/255 = 0.78 to 1, 30/255 = 0.12 to 0 and 90/255 = 0.35 to 0.
// The last two cases pin that nothing is clamped to 0..1.
INSTANTIATE_TEST_SUITE_P(
    Pixels, RoundedPixelTest,
    ::testing::Values(
        PixelCase{"halfway grey goes to black", {0.5f, 0.5f, 0.5f, 1}, RealColor::black},
        PixelCase{"alpha plays no part", {0.51f, 0.2f, 0.9f, 0}, RealColor::magenta},
        PixelCase{"transparent black is opaque black", {0, 0, 0, 0}, RealColor::black},
        PixelCase{"8-bit 128 is white", Color::FromBytes(128, 128, 128), RealColor::white},
        PixelCase{"8-bit 127 is black", Color::FromBytes(127, 127, 127), RealColor::black},
        PixelCase{"dark grey is black", Color::FromBytes(10, 10, 10), RealColor::black},
        PixelCase{"off-palette red snaps", Color::FromBytes(200, 30, 90, 17), RealColor::red},
        PixelCase{"1.5 overshoots to 2", {1.5f, 0, 0, 1}, Color{2, 0, 0, 1}},
        PixelCase{"below 0 stays below", {-0.6f, 0, 1.2f, 1}, Color{-1, 0, 1, 1}}));

TEST(RoundedPixelTest, AnEightBitChannelTurnsOnFrom128) {
  for (int n = 0; n <= 255; ++n) {
    float expected = n >= 128 ? 1.0f : 0.0f;
    // Green runs against red and blue, so exactly one of red and green is on at each n: at 127
    // green's byte is 128 and only green is on. Mixed-up channels would show. Alpha goes in as 0
    // and must come out as 1.
    Color rounded = RealColor::GetRoundedPixelColor(Color::FromBytes(n, 255 - n, n, 0));
    EXPECT_EQ(rounded.r, expected) << "n = " << n;
    EXPECT_EQ(rounded.g, 1 - expected) << "n = " << n;
    EXPECT_EQ(rounded.a, 1) << "n = " << n;
  }
}

TEST(RoundedPixelTest, AChannelOf1Point5MatchesNoPaletteColour) {
  // Rounds to (2, 1, 1), which differs from white in red alone; clamping the channel to 1 would
  // turn it into white.
  Color rounded = RealColor::GetRoundedPixelColor({1.5f, 1, 1, 1});
  for (Color c : {RealColor::white, RealColor::black, RealColor::blue, RealColor::red,
                  RealColor::green, RealColor::yellow, RealColor::magenta, RealColor::cyan}) {
    EXPECT_FALSE(rounded == c) << Show(c);
  }
}

}  // namespace
}  // namespace tw
