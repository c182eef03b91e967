// SPDX-License-Identifier: MIT
// Where the in-play buttons and labels sit over the top of the board. The level's layout
// places them from these, and the level tools warn about a piece drawn under one: on a tall
// board the top cells lie beneath them, and a player cannot find an exit hidden there.
#pragma once

#include "platform/Math.h"

namespace tw {

// In layout units of the game's 1080 x 1920 screen, y up, placed as RectTransform::Anchor
// places them: the pivot at the anchor.
struct HudPlace {
  const char* what;
  Vec2 anchor;
  Vec2 pos;
  Vec2 size;
};

inline constexpr Vec2 kHudScreen{1080, 1920};
inline constexpr HudPlace kLevelsButton{"the level list button", {0, 1}, {28, -28}, {124, 124}};
inline constexpr HudPlace kPauseButton{"the pause button", {1, 1}, {-28, -28}, {124, 124}};
inline constexpr HudPlace kLevelNumber{"the level number", {0, 1}, {168, -48}, {232, 88}};
// Where the clock starts; it then moves down to sit just below the board's top edge.
inline constexpr HudPlace kClockPlace{"the clock", {0.5f, 1}, {0, -40}, {240, 116}};

struct HudBox {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// What `place` covers on the screen, in layout units from the bottom-left corner.
constexpr HudBox Cover(const HudPlace& place) {
  const float pivotX = place.anchor.x * kHudScreen.x + place.pos.x;
  const float pivotY = place.anchor.y * kHudScreen.y + place.pos.y;
  return {pivotX - place.anchor.x * place.size.x, pivotY - place.anchor.y * place.size.y,
          pivotX + (1 - place.anchor.x) * place.size.x,
          pivotY + (1 - place.anchor.y) * place.size.y};
}

// The clock where it settles: `margin` layout units below the top edge, the board's bottom
// margin as the clock measures it (up to the top of the bottom border wall), plus its gap.
constexpr HudBox ClockCover(float margin) {
  HudPlace settled = kClockPlace;
  settled.pos = {0, -(margin + 2)};
  return Cover(settled);
}

}  // namespace tw
