// SPDX-License-Identifier: MIT
// The editor's status line keeps a long finding on the screen: two lines, broken where both
// come out about as long.
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorController.h"

namespace tw {
namespace {

TEST(EditorStatusTest, ALongLineBreaksInTwoAtTheSpaceNearestItsMiddle) {
  const std::string longFinding =
      "3,0: a wall drawn on column 0, which lies under the border wall; leave it white";
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"No problems found: try it with Play", "No problems found: try it with Play"},
      {std::string(EditorController::kStatusChars, 'a'),
       std::string(EditorController::kStatusChars, 'a')},
      {longFinding,
       "3,0: a wall drawn on column 0, which lies\nunder the border wall; leave it white"},
      {std::string(80, 'x'), std::string(80, 'x')},  // nowhere to break
      {"first line\nsecond line that is long enough to go past the width of one line",
       "first line\nsecond line that is long enough to go past the width of one line"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditorController::StatusLines(c.text), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace tw
