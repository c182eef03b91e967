// What the world draws: textures, sprites and the sprite renderer component. The backend
// (platform/backend) turns these into draw calls; the game only sets fields.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

// 8-bit RGBA pixels, rows from the top of the picture. Immutable once shared, so a worker
// thread may build one and the main thread draw it.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t id = NextId();  // the backend caches its GPU copy by id

  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the picture, from its bottom-left corner
};

// Anything that draws in the world. The material colour is this renderer's own copy: a
// fade changes this object only.
class Renderer : public Component {
 public:
  Color materialColor{1, 1, 1, 1};
  int sortingOrder = 0;
};

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color{1, 1, 1, 1};  // the tint; drawn colour = color x materialColor, clamped
  // Rotation turns the picture about its own middle rather than its pivot: for pieces whose
  // pivot sits on the cell's edge but which spin in place.
  bool turnAboutCentre = false;
  // Size of the picture in world units at scale 1 (0 x 0 without a sprite).
  Vec2 SpriteSize() const;
};

}  // namespace tw
