// SPDX-License-Identifier: MIT
// What the SDL video backend collects of a frame before it draws: every sprite's signature
// and every UI primitive with its text. Two frames whose collections are equal draw the
// same pixels, so a target that already holds a frame is not drawn again. Geometry is in
// the pixels of the target being drawn, with SDL's top-left origin.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/UI.h"

namespace tw::video {

inline std::uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Rgba p, Rgba q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }
};

inline Rgba ToRgba(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

inline int Round(float v) { return static_cast<int>(std::lround(v)); }

inline bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x);
  int y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w);
  int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A filled rectangle, blended only when translucent: the opaque case costs less.
inline void FillRect(SDL_Renderer* renderer, const SDL_Rect& r, Rgba c) {
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer, &r);
}

// Filled rectangles of one colour, blended only when translucent, in one call.
inline void FillRects(SDL_Renderer* renderer, const std::vector<SDL_Rect>& rects, Rgba c) {
  if (c.a == 0 || rects.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
}

// Everything that decides a sprite's pixels: equal signatures draw equal pixels.
struct SpriteSignature {
  std::uint64_t textureId = 0;
  SDL_Rect dst{};
  float angle = 0;
  SDL_FPoint centre{};
  int flip = SDL_FLIP_NONE;
  Rgba colour;

  friend bool operator==(const SpriteSignature& p, const SpriteSignature& q) {
    return p.textureId == q.textureId && p.dst.x == q.dst.x && p.dst.y == q.dst.y &&
           p.dst.w == q.dst.w && p.dst.h == q.dst.h && p.angle == q.angle &&
           p.centre.x == q.centre.x && p.centre.y == q.centre.y && p.flip == q.flip &&
           p.colour == q.colour;
  }
};

struct TextureEntry;

struct SpriteDraw {
  // Whose picture this is, for the still layer's memory: the renderer, or its shadow.
  const void* owner = nullptr;
  int sortingOrder = 0;
  std::size_t index = 0;  // in hierarchy order
  const TextureEntry* entry = nullptr;
  SpriteSignature sig;
  SDL_Rect bounds{};  // what it may touch, rotation included
  // A wall layer's tile of few runs: its rectangles, inside `bounds`, filled in `sig.colour`
  // instead of a picture copied (on a software renderer, opaque fills cost far less than a
  // blended copy of the tile).
  const std::vector<SDL_Rect>* rects = nullptr;
  // How many sprites' drawing it stands for: a tile of a wall layer counts its runs when the
  // still layer weighs whether it is worth its copy.
  std::size_t weight = 1;
};

// One UI primitive as the UI pass collected it: everything that decides its pixels, so that
// two frames with equal lists (and equal text) draw the same.
struct UiCommand {
  enum Kind : std::uint8_t { RECT, ROUNDED, PICTURE, TEXT };
  Kind kind = RECT;
  SDL_Rect box{};
  Rgba colour;
  int radius = 0;                // ROUNDED
  std::uint64_t textureId = 0;   // PICTURE
  std::uint32_t textStart = 0;   // TEXT: the cache key, in the frame's text buffer
  std::uint32_t textLength = 0;  //
  std::uint32_t keyLength = 0;   // the key's prefix before the text itself
  int pixels = 0;
  bool bold = false;
  bool multiline = false;
  TextAlign alignment = TextAlign::CENTER;
  float x = 0, y = 0, width = 0, height = 0;  // TEXT: the label's rect, bottom-left origin

  friend bool operator==(const UiCommand& p, const UiCommand& q) {
    return p.kind == q.kind && p.box.x == q.box.x && p.box.y == q.box.y && p.box.w == q.box.w &&
           p.box.h == q.box.h && p.colour == q.colour && p.radius == q.radius &&
           p.textureId == q.textureId && p.textStart == q.textStart &&
           p.textLength == q.textLength && p.keyLength == q.keyLength && p.pixels == q.pixels &&
           p.bold == q.bold && p.multiline == q.multiline && p.alignment == q.alignment &&
           p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  }
};

// What one draw produced, to tell whether the next one would draw the same.
struct FrameKey {
  bool valid = false;  // the target holds the frame described here
  Rgba background;
  std::vector<SpriteSignature> sprites;
  std::vector<SDL_Rect> bounds;  // what each sprite may touch
  std::vector<UiCommand> ui;     // a label's box is where its text is drawn
  std::string text;
};

inline std::string_view TextOf(const FrameKey& key, const UiCommand& command) {
  return std::string_view(key.text).substr(command.textStart, command.textLength);
}

// The target a pass draws into: its SDL texture (nullptr: the window or the headless
// surface), its viewport (nullptr: the whole output), its size, and the areas of it that
// change this frame, disjoint (empty: the whole target is drawn).
struct PassTarget {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  const SDL_Rect* viewport = nullptr;
  int width = 0;
  int height = 0;
  bool useStill = true;  // the still layer serves this target
  const std::vector<SDL_Rect>* dirty = nullptr;

  void Bind() const {
    SDL_SetRenderTarget(renderer, texture);
    SDL_RenderSetViewport(renderer, viewport);
  }
  SDL_Rect Whole() const { return {0, 0, width, height}; }
  const std::vector<SDL_Rect>& Dirty() const { return *dirty; }
};

}  // namespace tw::video
