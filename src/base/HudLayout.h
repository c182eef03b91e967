// SPDX-License-Identifier: MIT
// Where the in-play buttons and labels sit: in a strip of their own along the top of the
// screen. The board is fitted below the strip (maps/BoardCamera.h), so no cell of any level
// lies under the clock, the level number or a button, whatever the screen's shape; the
// level's layout places them from these, and the validator checks the fit against them.
#pragma once

#include <cmath>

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
// A tap target's side: on a 360 pixel wide phone the 1080 wide screen shows at a third of
// its size, so 136 layout units are 45 CSS pixels, above the 44 a thumb needs.
inline constexpr float kHudTapSide = 136;
inline constexpr float kHudEdge = 20;  // from the screen's edges to the strip's contents
// The strip's height: its contents and a gap above the board.
inline constexpr float kHudStripHeight = kHudEdge + kHudTapSide + 12;

inline constexpr HudPlace kLevelsButton{
    "the level list button", {0, 1}, {kHudEdge, -kHudEdge}, {kHudTapSide, kHudTapSide}};
inline constexpr HudPlace kPauseButton{
    "the pause button", {1, 1}, {-kHudEdge, -kHudEdge}, {kHudTapSide, kHudTapSide}};
// Between the level list button and the clock, on the strip's middle line.
inline constexpr HudPlace kLevelNumber{
    "the level number", {0, 1}, {2 * kHudEdge + kHudTapSide, -kHudEdge - 24}, {232, 88}};
inline constexpr HudPlace kClockPlace{"the clock", {0.5f, 1}, {0, -kHudEdge}, {240, kHudTapSide}};

inline constexpr HudPlace kHudPlaces[] = {kLevelsButton, kPauseButton, kLevelNumber, kClockPlace};

// A rectangle in screen pixels from the bottom-left corner.
struct HudBox {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// Screen pixels per layout unit on a `width` x `height` screen: the game's canvases scale
// from 1080 x 1920 halfway between its width and its height (ui::MakeUICanvas).
inline float HudScale(float width, float height) {
  if (width <= 0 || height <= 0) return 0;
  return std::sqrt(width / kHudScreen.x * (height / kHudScreen.y));
}

// What `place` covers on a `width` x `height` screen.
inline HudBox Cover(const HudPlace& place, float width, float height) {
  const float s = HudScale(width, height);
  const float pivotX = place.anchor.x * width + place.pos.x * s;
  const float pivotY = place.anchor.y * height + place.pos.y * s;
  return {pivotX - place.anchor.x * place.size.x * s, pivotY - place.anchor.y * place.size.y * s,
          pivotX + (1 - place.anchor.x) * place.size.x * s,
          pivotY + (1 - place.anchor.y) * place.size.y * s};
}

// Where the board may lie on a `width` x `height` screen: all of it below the strip.
inline HudBox BoardRoom(float width, float height) {
  const float top = height - kHudStripHeight * HudScale(width, height);
  return {0, 0, width, top > 0 ? top : 0};
}

}  // namespace tw
