// SPDX-License-Identifier: MIT
// Where a picture lands on the target, shared by the sprites and the wall layer's runs so
// that a run's rectangle is, to the last bit, the one a wall sprite in its place had.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <cmath>

#include "platform/Camera.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/backend/VideoFrame.h"

namespace tw::video {

// Where a picture lands before rounding, in target pixels from the top-left.
struct Quad {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float pivotX = 0;  // the pivot on the target, which an unturned picture turns about
  float pivotY = 0;
  bool flipX = false;
  bool flipY = false;
};

// `sprite` with its pivot at world `position`, at world `scale`; false when it has no size
// or lands far away.
inline bool PlacePicture(const Sprite& sprite, Vec3 position, Vec3 scale, const Camera& cam,
                         float unitsToPixels, Quad& out) {
  if (!sprite.texture) return false;
  const Texture& tex = *sprite.texture;
  if (tex.width <= 0 || tex.height <= 0 || !(sprite.pixelsPerUnit > 0)) return false;
  float wPx =
      static_cast<float>(tex.width) / sprite.pixelsPerUnit * std::fabs(scale.x) * unitsToPixels;
  float hPx =
      static_cast<float>(tex.height) / sprite.pixelsPerUnit * std::fabs(scale.y) * unitsToPixels;
  if (!(wPx > 0) || !(hPx > 0) || !std::isfinite(wPx) || !std::isfinite(hPx)) return false;
  out.flipX = scale.x < 0;
  out.flipY = scale.y < 0;
  // A mirrored picture turns about its pivot: the pivot's share of the quad swaps sides.
  float shareX = out.flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
  float shareY = out.flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
  Vec3 pivotOnScreen = cam.WorldToScreenPoint(position);
  out.pivotX = pivotOnScreen.x;
  out.pivotY = static_cast<float>(cam.pixelHeight) - pivotOnScreen.y;
  out.left = out.pivotX - shareX * wPx;
  out.top = out.pivotY - (1 - shareY) * hPx;
  out.width = wPx;
  out.height = hPx;
  return std::isfinite(out.left) && std::isfinite(out.top) && std::fabs(out.left) <= 1e6f &&
         std::fabs(out.top) <= 1e6f;
}

// The quad's pixels: its edges rounded, not its position and size, so that pictures that
// share an edge meet exactly. False when nothing is left.
inline bool QuadPixels(const Quad& quad, SDL_Rect& out) {
  int x0 = Round(quad.left);
  int y0 = Round(quad.top);
  int x1 = Round(quad.left + quad.width);
  int y1 = Round(quad.top + quad.height);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The unturned quad's drop shadow, `offset` times its shorter side away: the same edges as
// the picture's, shifted and then rounded, so shadows of pictures that meet meet too.
inline bool ShadowPixels(const Quad& quad, Vec2 offset, SDL_Rect& out) {
  float shift = std::fmin(quad.width, quad.height);
  Quad moved = quad;
  moved.left = quad.left + offset.x * shift;
  moved.top = quad.top - offset.y * shift;
  return QuadPixels(moved, out);
}

}  // namespace tw::video
