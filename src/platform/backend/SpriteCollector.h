// SPDX-License-Identifier: MIT
// The world's sprites as the camera sees them, turned into what the video backend draws:
// each active SpriteRenderer's picture (and its drop shadow) placed in the target's pixels,
// and each wall layer's pictures in tiles (WallPicture.h),
// culled to the target and put in drawing order - by sorting order, ties in hierarchy order.
//
// Edges are rounded, not position and size, so tiles that share an edge meet exactly.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend/SpritePlace.h"
#include "platform/backend/VideoFrame.h"
#include "platform/backend/WallPicture.h"

namespace tw {
class Camera;
class Component;
class Engine;
class SpriteRenderer;
}  // namespace tw

namespace tw::video {

class TextureCache;

class SpriteCollector {
 public:
  SpriteCollector(Engine& engine, TextureCache& textures)
      : engine_(engine), textures_(textures), walls_(textures) {}

  // Collects the sprites at `cam`'s pixel size; the list is kept until the next call, so a
  // steady frame allocates nothing.
  void Collect(const Camera& cam);
  const std::vector<SpriteDraw>& Draws() const { return draws_; }

 private:
  // False when the sprite draws nothing (no picture, fully transparent, no size, far away).
  static bool Place(const SpriteRenderer& sr, const Camera& cam, float unitsToPixels, Quad& out);
  // The sprite's draw, culled: false when it lands outside `whole` or has no texture.
  bool MakeDraw(const SpriteRenderer& sr, const Quad& quad, const SDL_Rect& whole, SpriteDraw& d);
  // A sprite's drop shadow, if it has one, from the picture's unrounded rectangle.
  void CollectShadow(const SpriteRenderer& sr, const Quad& quad, const SDL_Rect& whole);
  void SortForDrawing();

  Engine& engine_;
  TextureCache& textures_;
  WallPictures walls_;
  std::vector<SpriteDraw> draws_;
  std::vector<SpriteDraw> wallDraws_;  // the wall layers' tiles, drawn last of their order
};

}  // namespace tw::video
