// SPDX-License-Identifier: MIT
// The wall layers' pictures: each layer's runs drawn once into tiles of the target's pixels,
// one set for the walls and one for their shadows, and handed to the world pass as sprites
// (a tile whose pixels are all wall takes the filled-rectangle path). Every run lands on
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

#include <cstdint>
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

// The side of a tile in target pixels.
inline constexpr int kWallTile = 128;

class WallPictures {
 public:
  explicit WallPictures(TextureCache& textures) : textures_(textures) {}

  // Appends `layer`'s tiles that land on `whole` to `draws`, making them first if needed.
  void Collect(const WallLayer& layer, const Camera& cam, const SDL_Rect& whole,
               std::vector<SpriteDraw>& draws);
  // Drops the pictures of layers not collected since the last call.
  void ForgetUnseen();
  // How many times a layer's tiles were made, for tests.
  int Builds() const { return builds_; }

 private:
  struct Tile {
    std::shared_ptr<const Texture> texture;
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
    bool seen = false;
  };

  static Key KeyOf(const WallLayer& layer, const Camera& cam);
  void Build(const WallLayer& layer, const Camera& cam, Picture& picture);

  TextureCache& textures_;
  std::unordered_map<const WallLayer*, Picture> pictures_;
  int builds_ = 0;
};

}  // namespace tw::video
