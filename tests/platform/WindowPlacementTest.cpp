// SPDX-License-Identifier: MIT
// What window.json may hold: only what a window can be, and what is written reads back.
#include <gtest/gtest.h>

#include <optional>

#include "platform/WindowPlacement.h"

namespace tw {
namespace {

// Two halves: a table of texts that the parser must take or refuse as a whole, then one placement
// sent through FormatWindowPlacement and back.
TEST(WindowPlacement, ReadsOnlyWhatAWindowCanBe) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Numbers are judged by value, so 400.0 passes where 400.5 fails. A bad optional key, such as
  // fullscreen given as 1, refuses the whole text even though leaving that key out is fine.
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
  // The four numbers all differ and x is negative, so swapped fields or a lost sign would show in
  // the checks below.
  WindowPlacement p;
  p.width = 612;
  p.height = 1088;
  p.positioned = true;
  p.x = -300;
  p.y = 40;
  p.fullscreen = true;
  p.maximized = true;
  std::optional<WindowPlacement> back = ParseWindowPlacement(FormatWindowPlacement(p));
  // Stops here on an empty result, since the lines below dereference it.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 612);
  EXPECT_EQ(back->height, 1088);
  EXPECT_TRUE(back->positioned);
  EXPECT_EQ(back->x, -300);
  EXPECT_EQ(back->y, 40);
  EXPECT_TRUE(back->fullscreen);
  EXPECT_TRUE(back->maximized);
}

}  // namespace
}  // namespace tw
