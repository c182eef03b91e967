// SPDX-License-Identifier: MIT
// The SDL copies of the game's pictures, made on first use and dropped once unused for a
// while, and the antialiased discs that rounded corners are cut from. An entry remembers
// what lets a picture be drawn cheaply: whether every pixel is opaque, or all one colour.
//
// Private to src/platform/backend. Release() before the renderer goes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/Render.h"
#include "platform/backend/VideoFrame.h"

namespace tw::video {

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  bool opaque = false;   // every pixel at alpha 255
  bool uniform = false;  // every pixel the same: drawn as a filled rectangle
  Rgba texel;            // that pixel, when uniform
  std::uint64_t lastUsed = 0;
};

class TextureCache {
 public:
  // `frameNumber` counts the frames drawn: entries are aged by it.
  explicit TextureCache(const std::uint64_t& frameNumber) : frameNumber_(frameNumber) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

  // The picture's entry, made when missing; nullptr for a picture that cannot be drawn (its
  // pixels do not match its size, or SDL refused the texture).
  const TextureEntry* TextureFor(const Texture& tex);
  // An entry already made, without making one.
  const TextureEntry* Cached(std::uint64_t id) const;
  // What a drop shadow draws with: one flat white texel, tinted to the shadow's colour, so
  // a shadow takes the filled-rectangle path and needs no texture of its own.
  const TextureEntry* Flat() const { return &flat_; }
  // A white disc `radius` pixels round with an antialiased rim; its quarters are the four
  // corners of a rounded rectangle. nullptr when SDL refused it.
  SDL_Texture* CornerTexture(int radius);

  // Drops the pictures unused for long enough.
  void Sweep(std::uint64_t idleFrames);
  // Destroys every texture (a lost device, or the end).
  void Release();

 private:
  const std::uint64_t& frameNumber_;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, TextureEntry> textures_;
  const TextureEntry flat_{nullptr, true, true, Rgba{255, 255, 255, 255}, 0};
  std::map<int, SDL_Texture*> corners_;  // by radius in pixels
};

}  // namespace tw::video
