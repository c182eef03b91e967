// SPDX-License-Identifier: MIT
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
  // A drop shadow: the same rectangle again in one flat colour, shifted by `offset` times the
  // drawn picture's shorter side (so a long wall run casts as far as a single cell) and drawn
  // at `sortingOrder`, under whatever it should lie beneath. Drawn when its colour has
  // alpha and the picture is not turned. Part of the sprite rather than an object of its own:
  // a board has a wall per run, and an object per shadow doubled a large board's memory.
  struct Shadow {
    Color color{0, 0, 0, 0};
    Vec2 offset{};  // x right, y up
    int sortingOrder = 0;
  };
  Shadow shadow;
  // Size of the picture in world units at scale 1 (0 x 0 without a sprite).
  Vec2 SpriteSize() const;
};

}  // namespace tw
