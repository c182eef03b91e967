// SPDX-License-Identifier: MIT
// The order of a Keys board, measured by the solver: a teleport on the shortest way from the
// key to the exit costs the careless walk a trip back for the key, a way back along the way
// out is an out-and-back, and a key beyond the walls is far by the corridors.
#include "KeyOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inspect.h"
#include "TextMap.h"
#include "platform/Engine.h"
#include "scenes/BoardDecoder.h"

namespace tw {
namespace {

TEST(KeyOrder, TheSolverWeighsTheCarelessWalkAgainstTheBestPlan) {
  struct Case {
    const char* what;
    Image board;
    bool trap;
    bool carelessCostsMore;
    bool outAndBack;
  };
  // Each board drawn as its picture (TextMap.h); column 0 and the bottom row lie under the
  // border.
  // clang-format off
  const Case cases[] = {
      {"a teleport on the short way up from the key, a way round beside it",
       MapFromText({".X......E",
                    ".........",
                    "...####..",
                    "...####.P",
                    ".........",
                    ".B......K",
                    "........."}),
       true, true, false},
      {"the same board without the teleport",
       MapFromText({".X......E",
                    ".........",
                    "...####..",
                    "...####..",
                    ".........",
                    ".B......K",
                    "........."}),
       false, false, false},
      {"the key at the end of one corridor, the exit back by the ball",
       MapFromText({".........",
                    "#########",
                    "#########",
                    ".EB.....K",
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
