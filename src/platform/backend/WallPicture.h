// SPDX-License-Identifier: MIT
// The wall layers' pictures: each layer's runs cut once into tiles of the target's pixels,
// one set for the walls and one for their shadows, and handed to the world pass as sprites.
// A tile of few runs is drawn as their rectangles, filled (on a software renderer far
// cheaper than a blended copy); a tile of many, as a picture of them made once (a tile whose
// pixels are all wall takes the filled-rectangle path). Every run lands on
// exactly the pixels a wall sprite in its place did (SpritePlace.h) and the walls are
// opaque, so the tiles draw the same pixels as a sprite per run, at the cost of a few dozen
// sprites whatever the board. Tiles rather than one picture: a ball rolling under a
// picture keeps only the tiles it touches out of the still layer. The tiles draw last among
// the sprites of their sorting order (SpriteCollector): a ball's shadow lies under the walls'
// shade, whichever was made first.
//
// The tiles are made again when the layer changes (its runs, look or transform) or the
// target does (a window of a new size). Their pixels are kept with them, so a device that
// lost its textures gets them back from the texture cache.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Render.h"
#include "platform/backend/VideoFrame.h"

namespace tw {
class Camera;
class WallLayer;
}  // namespace tw

namespace tw::video {

class TextureCache;

// The side of a tile in target pixels. For a board of few runs, whose tiles are filled
// rectangle by rectangle, about a quarter of the target's height: a ball that reaches the
// walls of another tile takes it out of the still layer, which is then drawn again (the fewer
// tiles, the rarer), and a tile out of it is filled whole in a frame drawn whole (the smaller,
// the cheaper). For a board of many, whose tiles are pictures copied whole, small ones.
inline constexpr int kSmallWallTile = 128;
inline constexpr int kLargestWallTile = 512;
inline constexpr std::size_t kMostRunsOnLargeTiles = 1024;
inline int TileSide(std::size_t runs, int targetHeight) {
  if (runs > kMostRunsOnLargeTiles) return kSmallWallTile;
  const int quarter = (targetHeight / 4 + kSmallWallTile / 2) / kSmallWallTile * kSmallWallTile;
  return std::clamp(quarter, kSmallWallTile, kLargestWallTile);
}
// Up to this many rectangles a tile is filled rectangle by rectangle; past it, a picture.
inline constexpr std::size_t kMostRectsFilled = 48;

class WallPictures {
 public:
  explicit WallPictures(TextureCache& textures) : textures_(textures) {}

  // Appends `layer`'s tiles that land on `whole` to `draws`, making them first if needed.
  void Collect(const WallLayer& layer, const Camera& cam, const SDL_Rect& whole,
               std::vector<SpriteDraw>& draws);
  // Call after each collection: drops the pictures not collected in the last few, so that a
  // window's frame and its read-back at the game's own size (collected one after the other)
  // each keep theirs, and a board gone or a size left goes.
  void ForgetUnseen();
  // How many times a layer's tiles were made, for tests.
  int Builds() const { return builds_; }

 private:
  struct Tile {
    std::shared_ptr<const Texture> texture;  // or, for a tile of few runs:
    std::vector<SDL_Rect> rects;             // its rectangles in target pixels, clipped to it
    std::uint64_t id = 0;                    // its signature's picture
    Rgba colour;
    std::size_t runs = 0;  // the pieces of runs in it
    SDL_Rect dst{};
    int sortingOrder = 0;
  };
  // What the tiles were made from: equal keys make equal tiles.
  struct Key {
    std::uint64_t version = 0;
    std::uint64_t transform = 0;
    int width = 0;
    int height = 0;
    float orthographicSize = 0;
    Rgba wall;
    Rgba shadow;
    int wallOrder = 0;
    int shadowOrder = 0;
    bool operator==(const Key&) const = default;
  };
  struct Picture {
    Key key;
    std::vector<Tile> tiles;
    std::uint64_t seen = 0;  // the collection that last drew it
  };
  // A layer's pictures, one a target size.
  struct Sized {
    const WallLayer* layer = nullptr;
    int width = 0;
    int height = 0;
    bool operator==(const Sized&) const = default;
  };
  struct SizedHash {
    std::size_t operator()(const Sized& s) const {
      return std::hash<const void*>()(s.layer) ^ (static_cast<std::size_t>(s.width) << 20) ^
             static_cast<std::size_t>(s.height);
    }
  };

  static Key KeyOf(const WallLayer& layer, const Camera& cam);
  void Build(const WallLayer& layer, const Camera& cam, Picture& picture);

  TextureCache& textures_;
  std::unordered_map<Sized, Picture, SizedHash> pictures_;
  std::uint64_t collections_ = 1;
  int builds_ = 0;
};

}  // namespace tw::video
