// SPDX-License-Identifier: MIT
// The colour-vision check: CIEDE2000 against published pairs, the simulations' fixed points,
// and the board's colours (the palette's and those drawn on a frame of a board holding every
// piece) kept apart, by colour or by shape, under normal vision and each dichromacy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BoardColours.h"
#include "ColourVision.h"

namespace tw {
namespace {

// Pairs from Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula", table 1.
TEST(ColourVision, Ciede2000MatchesThePublishedPairs) {
  struct Case {
    Lab x;
    Lab y;
    double expected;
  } cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
      {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.x, c.y), c.expected, 1e-4) << c.expected;
    EXPECT_NEAR(Ciede2000(c.y, c.x), c.expected, 1e-4) << "either way round";
  }
}

// Greys stay grey for every vision (each matrix's rows sum to one), while the confusions each
// dichromacy is known for come together: red against green for the two red-green ones, blue
// against green for tritanopia, and each leaves the other's pair apart.
TEST(ColourVision, EachSimulationKeepsGreysAndConfusesItsOwnPairs) {
  for (Vision vision : kVisions) {
    for (int v : {0, 20, 128, 200, 255}) {
      const auto g = static_cast<std::uint8_t>(v);
      const Rgb8 seen = Simulate({g, g, g}, vision);
      EXPECT_NEAR(seen.r, v, 1) << VisionName(vision);
      EXPECT_NEAR(seen.g, v, 1) << VisionName(vision);
      EXPECT_NEAR(seen.b, v, 1) << VisionName(vision);
    }
  }
  auto apart = [](Rgb8 x, Rgb8 y, Vision vision) {
    return Ciede2000(ToLab(Simulate(x, vision)), ToLab(Simulate(y, vision)));
  };
  const Rgb8 red{200, 60, 40};
  const Rgb8 green{90, 140, 40};
  const Rgb8 blue{60, 90, 200};
  const Rgb8 teal{40, 160, 140};
  struct Case {
    Vision vision;
    bool redGreenConfused;
    bool blueTealConfused;
  } cases[] = {
      {Vision::NORMAL, false, false},
      {Vision::PROTANOPIA, true, false},
      {Vision::DEUTERANOPIA, true, false},
      {Vision::TRITANOPIA, false, true},
  };
  for (const Case& c : cases) {
    const double rg = apart(red, green, c.vision) / apart(red, green, Vision::NORMAL);
    const double bt = apart(blue, teal, c.vision) / apart(blue, teal, Vision::NORMAL);
    EXPECT_EQ(rg < 0.5, c.redGreenConfused) << VisionName(c.vision) << ": " << rg;
    EXPECT_EQ(bt < 0.5, c.blueTealConfused) << VisionName(c.vision) << ": " << bt;
  }
}

// Every piece stands out from the floor and the walls; two pieces that come closer than the
// colour alone can keep apart differ in shape, and are never closer than a shape cue needs.
void ExpectApart(const std::vector<NamedColour>& colours, const char* where) {
  for (const VisionReport& r : CompareColours(colours)) {
    SCOPED_TRACE(std::string(where) + ", " + VisionName(r.vision));
    EXPECT_GE(r.ground.distance, kGroundDistance) << r.ground.first << " and " << r.ground.second;
    EXPECT_GE(r.pieces.distance, kShapeCueDistance) << r.pieces.first << " and " << r.pieces.second;
    for (const ClosestPair& close : PiecesCloserThan(colours, r.vision, kPieceDistance)) {
      EXPECT_FALSE(PieceShape(close.first).empty()) << close.first;
      EXPECT_NE(PieceShape(close.first), PieceShape(close.second))
          << close.first << " and " << close.second << " at " << close.distance
          << ": too close in colour for one shape";
    }
  }
}

TEST(ColourVision, ThePalettesPiecesStayApartForEveryVision) {
  ExpectApart(PaletteColours(), "the palette");
}

TEST(ColourVision, ThePiecesDrawnOnABoardStayApartForEveryVision) {
  BoardFrame frame;
  std::string error;
  ASSERT_TRUE(DrawEveryPiece({540, 960}, frame, error)) << error;
  ASSERT_EQ(frame.colours.size(), 8u) << "six pieces, the floor and the walls";
  ExpectApart(frame.colours, "the drawn board");
}

}  // namespace
}  // namespace tw
