// SPDX-License-Identifier: MIT
// Draws the world into a target: the camera's background, then the sprites in drawing order.
//
// Cost on the software renderer is dominated by pixels touched, so three things keep a frame
// of a few hundred wall sprites cheap:
//  - opaque pictures at full alpha are copied without blending (the same pixels, less work);
//  - a sprite whose picture is one flat colour (a wall), tinted or not, is drawn as a filled
//    rectangle, measured a third cheaper there than a scaled, colour-modulated copy and
//    half the cost of a plain scaled copy;
//  - the "still layer": sprites that have drawn identically for a while are drawn once into a
//    target-sized texture together with the background, and each frame starts by copying
//    that texture instead of clearing. Only sprites that move or change are drawn on top. A
//    still sprite that overlaps a moving sprite drawn before it stays out of the layer, so
//    the result is the same pixels as drawing everything in order (a wall layer's tile of
//    rectangles overlaps only where a rectangle of it lies).
// When only some areas of the target change, only those are drawn, each clipped.
//
// Private to src/platform/backend. Release() before the renderer goes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/VideoFrame.h"

namespace tw::video {

class WorldPass {
 public:
  // What a draw did, for the backend's statistics.
  struct Counts {
    int spritesDrawn = 0;      // drawn directly
    int spritesFromCache = 0;  // taken from the still layer
    bool cacheRebuilt = false;
  };

  // `frameNumber` counts the frames drawn: a sprite is still after drawing the same for
  // enough of them in a row.
  explicit WorldPass(const std::uint64_t& frameNumber) : frameNumber_(frameNumber) {}
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  // Draws `draws` over `background` into the bound target `t`.
  Counts Draw(const PassTarget& t, Rgba background, const std::vector<SpriteDraw>& draws);

  // Off, every sprite is drawn every frame (tests compare the two).
  void SetStillLayerEnabled(bool enabled);
  // The layer's texture lost its picture: it is drawn again when next used.
  void InvalidateStillLayer() { stillValid_ = false; }
  // Drops the layer's texture unless it is `width` x `height` (the screen changed size).
  void FitStillLayer(int width, int height);
  // Destroys the layer's texture.
  void Release();

 private:
  struct StillState {
    SpriteSignature sig;
    int stableFrames = 0;
    std::uint64_t lastSeen = 0;  // the drawn frame that last met this sprite
  };

  // Every sprite drawn directly, over the background.
  void DrawAll(const PassTarget& t, Rgba background, const std::vector<SpriteDraw>& draws,
               Counts& counts);
  // Splits `draws` into still_ and moving_ by how long each has drawn the same.
  void SortStillFromMoving(const std::vector<SpriteDraw>& draws);
  // Whether the layer's texture holds exactly the still sprites over `background`.
  bool StillLayerCurrent(Rgba background) const;
  // Draws the still sprites into the layer; false when render targets are not available.
  bool RebuildStillLayer(const PassTarget& t, Rgba background);
  // The layer's pixels, then what moves over them.
  void DrawOverStillLayer(const PassTarget& t, Counts& counts);

  const std::uint64_t& frameNumber_;
  bool enabled_ = true;
  SDL_Texture* stillTexture_ = nullptr;
  std::vector<SpriteSignature> stillKey_;
  Rgba stillBackground_;
  bool stillValid_ = false;
  std::unordered_map<const void*, StillState> stillStates_;
  // Per-frame scratch, kept so that a steady frame allocates nothing.
  std::vector<const SpriteDraw*> still_;
  std::size_t stillWeight_ = 0;  // the still sprites' weights added up
  std::vector<const SpriteDraw*> moving_;
  std::vector<SDL_Rect> movingBounds_;
};

}  // namespace tw::video
