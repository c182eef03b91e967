// SPDX-License-Identifier: MIT
#include "platform/backend/WallPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"
#include "platform/backend/SpritePlace.h"
#include "platform/backend/TextureCache.h"

namespace tw::video {

namespace {

// The colour a flat picture of `texel` tinted by `tint` fills with: SDL's own colour
// modulation, texel x tint / 255 in integers, as the filled-rectangle path of a sprite.
Rgba Modulated(Rgba texel, Rgba tint) {
  return {static_cast<std::uint8_t>(texel.r * tint.r / 255),
          static_cast<std::uint8_t>(texel.g * tint.g / 255),
          static_cast<std::uint8_t>(texel.b * tint.b / 255),
          static_cast<std::uint8_t>(texel.a * tint.a / 255)};
}

Rgba FirstTexel(const Sprite& sprite) {
  const std::vector<std::uint8_t>& px = sprite.texture->rgba;
  if (px.size() < 4) return {};
  return {px[0], px[1], px[2], px[3]};
}

// One set of tiles over the target, each made on the first rectangle that touches it.
class TileGrid {
 public:
  TileGrid(const SDL_Rect& whole, Rgba colour)
      : whole_(whole),
        colour_(colour),
        columns_((whole.w + kWallTile - 1) / kWallTile),
        rows_((whole.h + kWallTile - 1) / kWallTile),
        tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

  void Fill(const SDL_Rect& r) {
    const int x0 = std::max(r.x, whole_.x);
    const int y0 = std::max(r.y, whole_.y);
    const int x1 = std::min(r.x + r.w, whole_.x + whole_.w);
    const int y1 = std::min(r.y + r.h, whole_.y + whole_.h);
    if (x1 <= x0 || y1 <= y0) return;
    for (int ty = y0 / kWallTile; ty <= (y1 - 1) / kWallTile; ++ty) {
      for (int tx = x0 / kWallTile; tx <= (x1 - 1) / kWallTile; ++tx) {
        Texture& tile = TileAt(tx, ty);
        const int left = tx * kWallTile;
        const int top = ty * kWallTile;
        const int fx0 = std::max(x0, left) - left;
        const int fx1 = std::min(x1, left + tile.width) - left;
        const int fy0 = std::max(y0, top) - top;
        const int fy1 = std::min(y1, top + tile.height) - top;
        for (int y = fy0; y < fy1; ++y) {
          std::uint8_t* p = &tile.rgba[(static_cast<std::size_t>(y) * tile.width + fx0) * 4];
          for (int x = fx0; x < fx1; ++x, p += 4) std::memcpy(p, pixel_, 4);
        }
      }
    }
  }

  // The tiles made, with where each goes.
  template <class F>
  void ForEach(const F& f) {
    for (int ty = 0; ty < rows_; ++ty) {
      for (int tx = 0; tx < columns_; ++tx) {
        auto& tile = tiles_[Index(tx, ty)];
        if (!tile) continue;
        const SDL_Rect dst{tx * kWallTile, ty * kWallTile, tile->width, tile->height};
        f(std::shared_ptr<const Texture>(std::move(tile)), dst);
      }
    }
  }

 private:
  std::size_t Index(int tx, int ty) const {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(tx);
  }
  Texture& TileAt(int tx, int ty) {
    std::shared_ptr<Texture>& tile = tiles_[Index(tx, ty)];
    if (!tile) {
      tile = std::make_shared<Texture>();
      tile->width = std::min(kWallTile, whole_.w - tx * kWallTile);
      tile->height = std::min(kWallTile, whole_.h - ty * kWallTile);
      tile->rgba.assign(static_cast<std::size_t>(tile->width) * tile->height * 4, 0);
    }
    return *tile;
  }

  SDL_Rect whole_;
  Rgba colour_;
  std::uint8_t pixel_[4] = {colour_.r, colour_.g, colour_.b, colour_.a};
  int columns_;
  int rows_;
  std::vector<std::shared_ptr<Texture>> tiles_;
};

}  // namespace

WallPictures::Key WallPictures::KeyOf(const WallLayer& layer, const Camera& cam) {
  Key key;
  key.version = layer.Version();
  key.transform = layer.gameObject().TransformVersion();
  key.width = cam.pixelWidth;
  key.height = cam.pixelHeight;
  key.orthographicSize = cam.orthographicSize;
  key.wall = ToRgba(layer.color * layer.materialColor);
  key.shadow = ToRgba(layer.shadow.color * layer.materialColor);
  key.wallOrder = layer.sortingOrder;
  key.shadowOrder = layer.shadow.sortingOrder;
  return key;
}

void WallPictures::Collect(const WallLayer& layer, const Camera& cam, const SDL_Rect& whole,
                           std::vector<SpriteDraw>& draws) {
  Picture& picture = pictures_[&layer];
  picture.seen = true;
  const Key key = KeyOf(layer, cam);
  if (!(picture.key == key) || picture.key.version == 0) Build(layer, cam, picture);
  picture.key = key;
  for (const Tile& tile : picture.tiles) {
    if (!Overlaps(tile.dst, whole)) continue;
    SpriteDraw d;
    d.owner = &tile;
    d.sortingOrder = tile.sortingOrder;
    d.entry = textures_.TextureFor(*tile.texture);
    if (!d.entry) continue;
    d.sig.textureId = tile.texture->id;
    d.sig.dst = tile.dst;
    d.bounds = tile.dst;
    draws.push_back(d);
  }
}

void WallPictures::Build(const WallLayer& layer, const Camera& cam, Picture& picture) {
  ++builds_;
  picture.tiles.clear();
  if (!layer.sprite || !layer.sprite->texture || !(cam.orthographicSize > 0)) return;
  const float unitsToPixels = static_cast<float>(cam.pixelHeight) / (2 * cam.orthographicSize);
  const SDL_Rect whole{0, 0, cam.pixelWidth, cam.pixelHeight};
  const Rgba tint = ToRgba(layer.color * layer.materialColor);
  const Rgba shadowColour = ToRgba(layer.shadow.color * layer.materialColor);
  if (tint.a == 0) return;
  const Rgba wallColour = Modulated(FirstTexel(*layer.sprite), tint);
  TileGrid walls(whole, wallColour);
  TileGrid shadows(whole, shadowColour);
  const bool withShadows = shadowColour.a != 0;
  for (std::size_t i = 0; i < layer.RunCount(); ++i) {
    Quad quad;
    if (!PlacePicture(*layer.sprite, layer.RunPosition(i), layer.RunScale(i), cam, unitsToPixels,
                      quad)) {
      continue;
    }
    SDL_Rect r;
    // As a sprite: a run off the target casts no shadow on it either.
    if (!QuadPixels(quad, r) || !Overlaps(r, whole)) continue;
    if (wallColour.a != 0) walls.Fill(r);
    SDL_Rect s;
    if (withShadows && ShadowPixels(quad, layer.shadow.offset, s)) shadows.Fill(s);
  }
  shadows.ForEach([&](std::shared_ptr<const Texture> tex, const SDL_Rect& dst) {
    picture.tiles.push_back({std::move(tex), dst, layer.shadow.sortingOrder});
  });
  walls.ForEach([&](std::shared_ptr<const Texture> tex, const SDL_Rect& dst) {
    picture.tiles.push_back({std::move(tex), dst, layer.sortingOrder});
  });
}

void WallPictures::ForgetUnseen() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (!it->second.seen) {
      it = pictures_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace tw::video
