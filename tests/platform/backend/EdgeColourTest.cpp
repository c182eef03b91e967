// SPDX-License-Identifier: MIT
// The colour of the bars around the game's screen: the background under what covers the
// whole screen, so the dimming behind a panel reaches the edges of a window or a phone of
// any shape; a card, a rounded panel or a picture does not spill into them.
#include <gtest/gtest.h>

#include "platform/backend/VideoWindow.h"

namespace tw::video {
namespace {

UiCommand Rect(SDL_Rect box, Rgba colour, UiCommand::Kind kind = UiCommand::RECT) {
  UiCommand c;
  c.kind = kind;
  c.box = box;
  c.colour = colour;
  return c;
}

TEST(EdgeColourTest, TheBarsTakeWhatCoversTheWholeScreen) {
  const int w = 180;
  const int h = 320;
  const Rgba background{20, 24, 40, 255};
  const Rgba shade{8, 10, 20, 200};
  const Rgba dimmed{11, 13, 24, 255};  // shade over background, rounded
  const struct {
    const char* what;
    std::vector<UiCommand> ui;
    Rgba edge;
  } cases[] = {
      {"nothing over the world", {}, background},
      {"a card in the middle", {Rect({40, 80, 100, 160}, {255, 196, 76, 255})}, background},
      {"the dimming behind a panel", {Rect({0, 0, w, h}, shade)}, dimmed},
      {"the dimming, then its card",
       {Rect({0, 0, w, h}, shade), Rect({20, 20, 140, 280}, {})},
       dimmed},
      {"a layer larger than the screen", {Rect({-10, -10, w + 20, h + 20}, shade)}, dimmed},
      {"a full-screen backdrop", {Rect({0, 0, w, h}, {30, 100, 205, 255})}, {30, 100, 205, 255}},
      {"two dimmings, one over the other",
       {Rect({0, 0, w, h}, shade), Rect({0, 0, w, h}, shade)},
       {9, 11, 21, 255}},
      {"a strip along one edge", {Rect({0, h - 40, w, 40}, shade)}, background},
      {"a rounded full-screen panel", {Rect({0, 0, w, h}, shade, UiCommand::ROUNDED)}, background},
      {"a picture over everything", {Rect({0, 0, w, h}, shade, UiCommand::PICTURE)}, background},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameKey frame;
    frame.background = background;
    frame.ui = c.ui;
    const Rgba edge = EdgeColour(frame, w, h);
    EXPECT_EQ(edge.r, c.edge.r);
    EXPECT_EQ(edge.g, c.edge.g);
    EXPECT_EQ(edge.b, c.edge.b);
    EXPECT_EQ(edge.a, 255);
  }
}

}  // namespace
}  // namespace tw::video
