// SPDX-License-Identifier: MIT
#include "platform/backend/WorldPass.h"

#include <iterator>

#include "platform/backend/TextureCache.h"

namespace tw::video {

namespace {

// A sprite must draw the same for this many frames before it joins the still layer: with
// 50 physics steps a second and 60 frames, a rolling ball stands still one frame in six,
// and rebuilding the layer for that would cost more than it saves.
constexpr int kStillFrames = 20;
// Below this many still sprites (by weight) the layer's copy costs about what it saves.
constexpr std::size_t kMinStillSprites = 12;
// Moving sprites are checked against every earlier moving sprite; past this many, the rest
// are drawn directly rather than spend the time.
constexpr std::size_t kMaxMovingChecked = 64;

void DrawSprite(SDL_Renderer* renderer, const SpriteDraw& d) {
  if (d.rects) {
    FillRects(renderer, *d.rects, d.sig.colour);
    return;
  }
  const TextureEntry& e = *d.entry;
  const SpriteSignature& s = d.sig;
  // A flat picture, tinted or not, is a filled rectangle: cheaper for the software renderer
  // than any scaled copy (measured: half of a plain opaque copy, a third of a tinted one).
  if (e.uniform && s.angle == 0) {
    // SDL's own colour modulation: texel x mod / 255, in integers.
    Rgba c{static_cast<std::uint8_t>(e.texel.r * s.colour.r / 255),
           static_cast<std::uint8_t>(e.texel.g * s.colour.g / 255),
           static_cast<std::uint8_t>(e.texel.b * s.colour.b / 255),
           static_cast<std::uint8_t>(e.texel.a * s.colour.a / 255)};
    if (c.a == 0) return;
    FillRect(renderer, s.dst, c);
    return;
  }
  SDL_SetTextureColorMod(e.texture, s.colour.r, s.colour.g, s.colour.b);
  SDL_SetTextureAlphaMod(e.texture, s.colour.a);
  // An opaque picture at full alpha needs no blending, unless turned: then the corners of
  // its bounding box are transparent.
  bool blend = !e.opaque || s.colour.a != 255 || s.angle != 0;
  SDL_SetTextureBlendMode(e.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (s.angle == 0 && s.flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer, e.texture, nullptr, &s.dst);
  } else {
    SDL_FRect dst{static_cast<float>(s.dst.x), static_cast<float>(s.dst.y),
                  static_cast<float>(s.dst.w), static_cast<float>(s.dst.h)};
    SDL_RenderCopyExF(renderer, e.texture, nullptr, &dst, static_cast<double>(s.angle),
                      s.angle != 0 ? &s.centre : nullptr, static_cast<SDL_RendererFlip>(s.flip));
  }
}

// Whether what `d` draws may touch `area`: a wall layer's tile of filled rectangles only
// where one of them lies, so a ball rolling over the floor of a tile does not take the tile's
// walls out of the still layer.
bool Touches(const SpriteDraw& d, const SDL_Rect& area) {
  if (!Overlaps(d.bounds, area)) return false;
  if (!d.rects) return true;
  for (const SDL_Rect& r : *d.rects) {
    if (Overlaps(r, area)) return true;
  }
  return false;
}

}  // namespace

WorldPass::Counts WorldPass::Draw(const PassTarget& t, Rgba background,
                                  const std::vector<SpriteDraw>& draws) {
  Counts counts;
  if (!t.useStill) {
    DrawAll(t, background, draws, counts);
    return counts;
  }
  SortStillFromMoving(draws);
  if (stillWeight_ < kMinStillSprites) {
    DrawAll(t, background, draws, counts);
    return counts;
  }
  if (!StillLayerCurrent(background)) {
    if (!RebuildStillLayer(t, background)) {
      // No render targets here: draw everything, every frame.
      Release();
      enabled_ = false;
      t.Bind();
      DrawAll(t, background, draws, counts);
      return counts;
    }
    counts.cacheRebuilt = true;
  }
  DrawOverStillLayer(t, counts);
  return counts;
}

void WorldPass::DrawAll(const PassTarget& t, Rgba bg, const std::vector<SpriteDraw>& draws,
                        Counts& counts) {
  SDL_Renderer* renderer = t.renderer;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
  if (t.Dirty().empty()) {
    const SDL_Rect whole = t.Whole();
    SDL_RenderFillRect(renderer, &whole);  // not Clear: that would paint the window's bars
    for (const SpriteDraw& d : draws) DrawSprite(renderer, d);
    counts.spritesDrawn = static_cast<int>(draws.size());
    return;
  }
  for (const SDL_Rect& area : t.Dirty()) {
    SDL_RenderSetClipRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer, &area);
    for (const SpriteDraw& d : draws) {
      if (Overlaps(d.bounds, area)) {
        DrawSprite(renderer, d);
        ++counts.spritesDrawn;
      }
    }
  }
}

void WorldPass::SortStillFromMoving(const std::vector<SpriteDraw>& draws) {
  // The states are updated in place: a steady frame inserts nothing.
  still_.clear();
  stillWeight_ = 0;
  moving_.clear();
  movingBounds_.clear();
  bool giveUp = !enabled_;
  for (const SpriteDraw& d : draws) {
    StillState& state = stillStates_[d.owner];
    bool seenLastFrame = state.lastSeen + 1 == frameNumber_;
    state.stableFrames = seenLastFrame && state.sig == d.sig ? state.stableFrames + 1 : 0;
    state.sig = d.sig;
    state.lastSeen = frameNumber_;
    bool isStill = !giveUp && state.stableFrames >= kStillFrames;
    if (isStill) {
      for (const SDL_Rect& r : movingBounds_) {
        if (Touches(d, r)) {
          isStill = false;
          break;
        }
      }
    }
    if (isStill) {
      still_.push_back(&d);
      stillWeight_ += d.weight;
    } else {
      moving_.push_back(&d);
      movingBounds_.push_back(d.bounds);
      if (movingBounds_.size() > kMaxMovingChecked) giveUp = true;
    }
  }
  // Sprites gone from the screen: forgotten once they are many, so a level's end does not
  // leave its walls behind, while a steady frame erases nothing.
  if (stillStates_.size() > 2 * draws.size() + 64) {
    for (auto it = stillStates_.begin(); it != stillStates_.end();) {
      it = it->second.lastSeen == frameNumber_ ? std::next(it) : stillStates_.erase(it);
    }
  }
}

bool WorldPass::StillLayerCurrent(Rgba background) const {
  bool same = stillValid_ && stillBackground_ == background && stillKey_.size() == still_.size();
  for (std::size_t i = 0; same && i < still_.size(); ++i) same = stillKey_[i] == still_[i]->sig;
  return same;
}

bool WorldPass::RebuildStillLayer(const PassTarget& t, Rgba bg) {
  SDL_Renderer* renderer = t.renderer;
  if (!stillTexture_) {
    stillTexture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      t.width, t.height);
  }
  if (!stillTexture_ || SDL_SetRenderTarget(renderer, stillTexture_) != 0) return false;
  SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer);
  for (const SpriteDraw* d : still_) DrawSprite(renderer, *d);
  t.Bind();
  stillKey_.clear();
  for (const SpriteDraw* d : still_) stillKey_.push_back(d->sig);
  stillBackground_ = bg;
  stillValid_ = true;
  return true;
}

void WorldPass::DrawOverStillLayer(const PassTarget& t, Counts& counts) {
  SDL_Renderer* renderer = t.renderer;
  SDL_SetTextureBlendMode(stillTexture_, SDL_BLENDMODE_NONE);
  counts.spritesFromCache = static_cast<int>(still_.size());
  if (t.Dirty().empty()) {
    const SDL_Rect whole = t.Whole();
    SDL_RenderCopy(renderer, stillTexture_, nullptr, &whole);
    for (const SpriteDraw* d : moving_) DrawSprite(renderer, *d);
    counts.spritesDrawn = static_cast<int>(moving_.size());
    return;
  }
  // Only the changed areas: the layer's pixels there, then what moves over them.
  for (const SDL_Rect& area : t.Dirty()) {
    SDL_RenderSetClipRect(renderer, &area);
    SDL_RenderCopy(renderer, stillTexture_, &area, &area);
    for (const SpriteDraw* d : moving_) {
      if (Overlaps(d->bounds, area)) {
        DrawSprite(renderer, *d);
        ++counts.spritesDrawn;
      }
    }
  }
}

void WorldPass::SetStillLayerEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) Release();
}

void WorldPass::FitStillLayer(int width, int height) {
  if (!stillTexture_) return;
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(stillTexture_, nullptr, nullptr, &tw, &th);
  if (tw != width || th != height) Release();
}

void WorldPass::Release() {
  if (stillTexture_) SDL_DestroyTexture(stillTexture_);
  stillTexture_ = nullptr;
  stillValid_ = false;
  stillKey_.clear();
}

}  // namespace tw::video
