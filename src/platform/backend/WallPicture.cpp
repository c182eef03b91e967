// SPDX-License-Identifier: MIT
#include "platform/backend/WallPicture.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
  // The products are taken as int, so 255 x 255 does not overflow, and the division drops the
  // remainder: a texel of 200 under a tint of 128 gives 25600 / 255 = 100.
  return {static_cast<std::uint8_t>(texel.r * tint.r / 255),
          static_cast<std::uint8_t>(texel.g * tint.g / 255),
          static_cast<std::uint8_t>(texel.b * tint.b / 255),
          static_cast<std::uint8_t>(texel.a * tint.a / 255)};
}

// One texel stands for the whole sprite, which holds only for a picture of a single colour. The
// caller must have checked that the sprite has a texture; one with fewer than four bytes gives a
// default Rgba.
Rgba FirstTexel(const Sprite& sprite) {
  const std::vector<std::uint8_t>& px = sprite.texture->rgba;
  if (px.size() < 4) return {};
  return {px[0], px[1], px[2], px[3]};
}

// One set of tiles over the target: the rectangles that touch each tile, clipped to it.
class TileGrid {
 public:
  // The counts round up, so a remainder gets a narrower tile of its own: a width of 1000 with a
  // side of 128 makes 8 columns, the last 104 wide.
  TileGrid(const SDL_Rect& whole, int side)
      : whole_(whole),
        side_(side),
        columns_((whole.w + side - 1) / side),
        rows_((whole.h + side - 1) / side),
        tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

  // Tile numbers are counted from pixel 0, so `whole_` has to start at 0, 0, as Build passes it.
  // Clipping first also keeps the coordinates from being negative, where integer division would
  // round towards tile 0.
  void Fill(const SDL_Rect& r) {
    const int x0 = std::max(r.x, whole_.x);
    const int y0 = std::max(r.y, whole_.y);
    const int x1 = std::min(r.x + r.w, whole_.x + whole_.w);
    const int y1 = std::min(r.y + r.h, whole_.y + whole_.h);
    if (x1 <= x0 || y1 <= y0) return;
    // The last pixel is x1 - 1, so a rectangle ending at 128 stays out of the tile that starts
    // there. With a side of 128, x 100 and width 60 become two pieces: 28 wide in tile 0 and 32
    // wide in tile 1.
    for (int ty = y0 / side_; ty <= (y1 - 1) / side_; ++ty) {
      for (int tx = x0 / side_; tx <= (x1 - 1) / side_; ++tx) {
        const SDL_Rect tile = TileRect(tx, ty);
        const int cx0 = std::max(x0, tile.x);
        const int cy0 = std::max(y0, tile.y);
        const int cx1 = std::min(x1, tile.x + tile.w);
        const int cy1 = std::min(y1, tile.y + tile.h);
        tiles_[Index(tx, ty)].push_back({cx0, cy0, cx1 - cx0, cy1 - cy0});
      }
    }
  }

  // Each tile that holds a rectangle: where it goes, and its rectangles in target pixels.
  template <class F>
  void ForEach(const F& f) {
    // The lists are moved out to `f`, so a grid is good for one walk.
    for (int ty = 0; ty < rows_; ++ty) {
      for (int tx = 0; tx < columns_; ++tx) {
        std::vector<SDL_Rect>& rects = tiles_[Index(tx, ty)];
        if (!rects.empty()) f(TileRect(tx, ty), std::move(rects));
      }
    }
  }

 private:
  std::size_t Index(int tx, int ty) const {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(tx);
  }
  SDL_Rect TileRect(int tx, int ty) const {
    const int x = tx * side_;
    const int y = ty * side_;
    return {x, y, std::min(side_, whole_.w - x), std::min(side_, whole_.h - y)};
  }

  SDL_Rect whole_;
  int side_;
  int columns_;
  int rows_;
  std::vector<std::vector<SDL_Rect>> tiles_;
};

// A tile of many rectangles as a picture: its pixels, `colour` where a rectangle lies.
std::shared_ptr<const Texture> TilePicture(const SDL_Rect& tile, const std::vector<SDL_Rect>& rects,
                                           Rgba colour) {
  // Pixels no rectangle covers stay at alpha 0. The rectangles must lie inside the tile, as Fill
  // cuts them, since nothing here checks the bounds. Where two overlap the colour is written
  // again, not blended, so a translucent shadow gets no darker.
  auto tex = std::make_shared<Texture>();
  tex->width = tile.w;
  tex->height = tile.h;
  tex->rgba.assign(static_cast<std::size_t>(tile.w) * static_cast<std::size_t>(tile.h) * 4, 0);
  const std::uint8_t pixel[4] = {colour.r, colour.g, colour.b, colour.a};
  for (const SDL_Rect& r : rects) {
    for (int y = r.y - tile.y; y < r.y - tile.y + r.h; ++y) {
      // Four bytes a pixel, row after row: in a tile 128 wide, row 2 and column 5 start at byte (2
      // x 128 + 5) x 4 = 1044.
      std::uint8_t* p = &tex->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tile.w) +
                                    static_cast<std::size_t>(r.x - tile.x)) *
                                   4];
      for (int x = 0; x < r.w; ++x, p += 4) std::memcpy(p, pixel, 4);
    }
  }
  return tex;
}

}  // namespace

// Colours are compared as the products Build draws with, so a change of layer and material colour
// that gives the same Rgba does not remake the tiles.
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
  Picture& picture = pictures_[Sized{&layer, cam.pixelWidth, cam.pixelHeight}];
  picture.seen = collections_;
  const Key key = KeyOf(layer, cam);
  // A new Picture's key has version 0, so a layer at version 0 could match it with no tiles made;
  // such a layer is built at every collection instead.
  if (!(picture.key == key) || picture.key.version == 0) Build(layer, cam, picture);
  picture.key = key;
  for (const Tile& tile : picture.tiles) {
    if (!Overlaps(tile.dst, whole)) continue;
    SpriteDraw d;
    // The draw points into the picture's tiles, here and for `rects`, so it must be used before
    // this picture is built again or ForgetUnseen drops it. Other pictures being added to the map
    // do not move it.
    d.owner = &tile;
    d.sortingOrder = tile.sortingOrder;
    d.sig.dst = tile.dst;
    d.bounds = tile.dst;
    d.weight = tile.runs;
    if (tile.texture) {
      d.entry = textures_.TextureFor(*tile.texture);
      if (!d.entry) continue;
      d.sig.textureId = tile.texture->id;
    } else {
      d.entry = textures_.Flat();
      // Flat tiles share one texture, so each signature carries the tile's own id, new at every
      // build, to tell its rectangles from another's.
      d.sig.textureId = tile.id;
      d.sig.colour = tile.colour;
      d.rects = &tile.rects;
    }
    draws.push_back(d);
  }
}

void WallPictures::Build(const WallLayer& layer, const Camera& cam, Picture& picture) {
  ++builds_;
  picture.tiles.clear();
  // Written as a negation so that a NaN size is refused too. The picture is then left with no
  // tiles, and Collect still records the key.
  if (!layer.sprite || !layer.sprite->texture || !(cam.orthographicSize > 0)) return;
  // The orthographic size is half the visible height: 720 pixels at a size of 5 give 72 pixels a
  // unit.
  const float unitsToPixels = static_cast<float>(cam.pixelHeight) / (2 * cam.orthographicSize);
  const SDL_Rect whole{0, 0, cam.pixelWidth, cam.pixelHeight};
  const Rgba tint = ToRgba(layer.color * layer.materialColor);
  const Rgba shadowColour = ToRgba(layer.shadow.color * layer.materialColor);
  // Walls tinted to full transparency take their shadows with them.
  if (tint.a == 0) return;
  const Rgba wallColour = Modulated(FirstTexel(*layer.sprite), tint);
  // For few runs, a height of 1080 gives (270 + 64) / 128 = 2 steps, a side of 256.
  const int side = TileSide(layer.RunCount(), cam.pixelHeight);
  TileGrid walls(whole, side);
  TileGrid shadows(whole, side);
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
  auto keep = [&](Rgba colour, int order) {
    // Colour and order are captured by value, because the parameters of `keep` are gone by the
    // time ForEach calls this.
    return [&picture, colour, order](const SDL_Rect& dst, std::vector<SDL_Rect> rects) {
      Tile tile;
      tile.dst = dst;
      tile.sortingOrder = order;
      tile.colour = colour;
      // Counted before the list is moved away below.
      tile.runs = rects.size();
      if (rects.size() > kMostRectsFilled) {
        tile.texture = TilePicture(dst, rects, colour);
      } else {
        tile.rects = std::move(rects);
        tile.id = Texture::NextId();
      }
      picture.tiles.push_back(std::move(tile));
    };
  };
  // Shadows go first, so Collect appends them ahead of the walls.
  shadows.ForEach(keep(shadowColour, layer.shadow.sortingOrder));
  walls.ForEach(keep(wallColour, layer.sortingOrder));
}

void WallPictures::ForgetUnseen() {
  // Kept while drawn in one of the last two collections: the window's and its read-back's.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // A picture last seen in collection 1 survives the calls ending 1 and 2 and goes at the one
    // ending 3, where 1 + 2 <= 3.
    it = it->second.seen + 2 <= collections_ ? pictures_.erase(it) : std::next(it);
  }
  // Advanced only after the sweep, so that `seen` still equals the count for what was just
  // collected.
  ++collections_;
}

}  // namespace tw::video
