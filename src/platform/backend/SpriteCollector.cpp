// SPDX-License-Identifier: MIT
#include "platform/backend/SpriteCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"
#include "platform/backend/TextureCache.h"

namespace tw::video {

namespace {

// The bounding box of the quad x0..x1 by y0..y1 turned by `rot` degrees about (cx, cy),
// with a pixel to spare on every side, for culling and the still layer's overlap test.
SDL_Rect TurnedBounds(int x0, int y0, int x1, int y1, float cx, float cy, float rot) {
  float rad = rot * 0.017453292f;
  float c = std::cos(rad);
  float s = std::sin(rad);
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  const float xs[2] = {static_cast<float>(x0), static_cast<float>(x1)};
  const float ys[2] = {static_cast<float>(y0), static_cast<float>(y1)};
  for (float px : xs) {
    for (float py : ys) {
      float dx = px - cx;
      float dy = py - cy;
      float rx = cx + dx * c + dy * s;
      float ry = cy - dx * s + dy * c;
      minX = std::min(minX, rx);
      maxX = std::max(maxX, rx);
      minY = std::min(minY, ry);
      maxY = std::max(maxY, ry);
    }
  }
  return {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
          static_cast<int>(std::ceil(maxX - minX)) + 3,
          static_cast<int>(std::ceil(maxY - minY)) + 3};
}

}  // namespace

void SpriteCollector::Collect(const Camera& cam) {
  draws_.clear();
  if (!(cam.orthographicSize > 0)) return;
  float unitsToPixels = static_cast<float>(cam.pixelHeight) / (2 * cam.orthographicSize);
  const SDL_Rect whole{0, 0, cam.pixelWidth, cam.pixelHeight};
  for (Component* comp : engine_.ActiveComponents()) {
    auto* sr = ComponentAs<SpriteRenderer>(comp);
    if (!sr) {
      if (auto* layer = ComponentAs<WallLayer>(comp))
        walls_.Collect(*layer, cam, whole, wallDraws_);
      continue;
    }
    Quad quad;
    if (!Place(*sr, cam, unitsToPixels, quad)) continue;
    SpriteDraw d;
    if (!MakeDraw(*sr, quad, whole, d)) continue;
    draws_.push_back(d);
    if (d.sig.angle == 0) CollectShadow(*sr, quad, whole);
  }
  walls_.ForgetUnseen();
  // Last in the collection, so last among the sprites of their sorting order: the walls' shade
  // on the floor lies over any other shadow there (a ball's), not under some and over others.
  draws_.insert(draws_.end(), wallDraws_.begin(), wallDraws_.end());
  wallDraws_.clear();
  SortForDrawing();
}

bool SpriteCollector::Place(const SpriteRenderer& sr, const Camera& cam, float unitsToPixels,
                            Quad& out) {
  if (!sr.sprite || !sr.sprite->texture) return false;
  if (ToRgba(sr.color * sr.materialColor).a == 0) return false;
  const SceneObject& obj = sr.gameObject();
  return PlacePicture(*sr.sprite, obj.Position(), obj.LossyScale(), cam, unitsToPixels, out);
}

bool SpriteCollector::MakeDraw(const SpriteRenderer& sr, const Quad& quad, const SDL_Rect& whole,
                               SpriteDraw& d) {
  SDL_Rect dst;
  if (!QuadPixels(quad, dst)) return false;
  const int x0 = dst.x;
  const int y0 = dst.y;
  const int x1 = dst.x + dst.w;
  const int y1 = dst.y + dst.h;

  const Texture& tex = *sr.sprite->texture;
  d.owner = &sr;
  d.sortingOrder = sr.sortingOrder;
  d.sig.textureId = tex.id;
  d.sig.dst = dst;
  d.sig.flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
  d.sig.colour = ToRgba(sr.color * sr.materialColor);
  float rot = std::fmod(sr.gameObject().WorldRotationZ(), 360.0f);
  if (rot != 0 && std::isfinite(rot)) {
    d.sig.angle = -rot;  // SDL turns clockwise with y down; the world turns anticlockwise
    // Turning about the picture's middle keeps a spinning piece in its cell.
    const float cx = sr.turnAboutCentre ? 0.5f * static_cast<float>(x0 + x1) : quad.pivotX;
    const float cy = sr.turnAboutCentre ? 0.5f * static_cast<float>(y0 + y1) : quad.pivotY;
    d.sig.centre = {cx - static_cast<float>(x0), cy - static_cast<float>(y0)};
    d.bounds = TurnedBounds(x0, y0, x1, y1, cx, cy, rot);
  } else {
    d.bounds = d.sig.dst;
  }
  if (!Overlaps(d.bounds, whole)) return false;
  d.entry = textures_.TextureFor(tex);
  return d.entry != nullptr;
}

void SpriteCollector::CollectShadow(const SpriteRenderer& sr, const Quad& quad,
                                    const SDL_Rect& whole) {
  const SpriteRenderer::Shadow& shadow = sr.shadow;
  Rgba colour = ToRgba(shadow.color * sr.materialColor);
  if (colour.a == 0) return;
  SDL_Rect dst;
  if (!ShadowPixels(quad, shadow.offset, dst)) return;
  SpriteDraw d;
  d.owner = &shadow;
  d.sortingOrder = shadow.sortingOrder;
  d.entry = textures_.Flat();
  d.sig.textureId = 0;
  d.sig.dst = dst;
  d.sig.colour = colour;
  d.bounds = d.sig.dst;
  if (!Overlaps(d.bounds, whole)) return;
  draws_.push_back(d);
}

void SpriteCollector::SortForDrawing() {
  // By sorting order, ties in hierarchy order. std::sort with the collection order as the
  // tie-break rather than stable_sort, which takes a heap buffer on every call.
  for (std::size_t i = 0; i < draws_.size(); ++i) draws_[i].index = i;
  std::sort(draws_.begin(), draws_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.index < b.index;
  });
}

}  // namespace tw::video
