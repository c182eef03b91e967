// SPDX-License-Identifier: MIT
// The order of a Keys board, measured by the solver: a teleport on the shortest way from the
// key to the exit costs the careless walk a trip back for the key, a way back along the way
// out is an out-and-back, and a key beyond the walls is far by the corridors.
#include "KeyOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inspect.h"
#include "platform/Engine.h"
#include "scenes/BoardDecoder.h"

namespace tw {
namespace {

// Rows from the top: '#' wall, 'b' ball, 'k' key, 'e' exit, 't' teleport, 'l' teleport exit.
// Column 0 and the bottom row lie under the border.
Image Board(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows.front().size());
  Image map = Image::Filled(w, h, Color::White());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)];
      const Color colour = c == '#'   ? Color::Black()
                           : c == 'b' ? Color{0, 0, 1, 1}
                           : c == 'k' ? Color{0, 1, 1, 1}
                           : c == 'e' ? Color{1, 0, 0, 1}
                           : c == 't' ? Color{1, 1, 0, 1}
                           : c == 'l' ? Color{1, 0, 1, 1}
                                      : Color::White();
      map.SetPixel(x, y, colour);
    }
  }
  return map;
}

TEST(KeyOrder, TheSolverWeighsTheCarelessWalkAgainstTheBestPlan) {
  struct Case {
    const char* what;
    Image board;
    bool trap;
    bool carelessCostsMore;
    bool outAndBack;
  };
  // Each board drawn as its picture.
  // clang-format off
  const Case cases[] = {
      {"a teleport on the short way up from the key, a way round beside it",
       Board({".l......e",
              ".........",
              "...####..",
              "...####.t",
              ".........",
              ".b......k",
              "........."}),
       true, true, false},
      {"the same board without the teleport",
       Board({".l......e",
              ".........",
              "...####..",
              "...####..",
              ".........",
              ".b......k",
              "........."}),
       false, false, false},
      {"the key at the end of one corridor, the exit back by the ball",
       Board({".........",
              "#########",
              "#########",
              ".eb.....k",
              "#########",
              "#########",
              "........."}),
       false, false, true},
  };
  // clang-format on

  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, Mode::TWO);
  for (const Case& c : cases) {
    const KeyOrderFigures f = MeasureKeyOrder(decoder.Decode(c.board));
    engine.Frame(0);
    ASSERT_TRUE(f.measured) << c.what;
    EXPECT_EQ(f.trapOnTheWay, c.trap) << c.what;
    EXPECT_EQ(f.careless > f.best, c.carelessCostsMore)
        << c.what << ": careless " << f.careless << ", best " << f.best;
    EXPECT_EQ(f.retraced > kMostRetraced, c.outAndBack) << c.what << ": " << f.retraced;
  }
}

}  // namespace
}  // namespace tw
