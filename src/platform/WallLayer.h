// SPDX-License-Identifier: MIT
// A board's walls as one layer: every wall run is a rectangle in one list, not a scene object
// of its own. The renderer draws the layer as one picture (in tiles, made once per board and
// target size), the physics backend gives it one static body with a box per run. A large
// board holds tens of thousands of runs; as objects with a sprite and a collider each they
// cost about 500 bytes a run and a body per run in every physics step.
//
// A run stands where a wall object of the same picture would: at `position` (in the layer
// object's space) with `scale`, its picture on `sprite`'s pivot, its box `boxSize` and
// `boxOffset` scaled by it (a negative scale mirrors the offset, as for a BoxCollider2D). The
// runs draw in one flat colour, the sprite's texel tinted by `color` (pictures of walls are
// flat), and cast `shadow` as a sprite's drop shadow does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace tw {

class WallLayer : public Behaviour<WallLayer, Renderer> {
 public:
  struct Run {
    Vec3 position;
    Vec3 scale;
  };

  std::shared_ptr<const Sprite> sprite;
  Color color{1, 1, 1, 1};
  SpriteRenderer::Shadow shadow;
  Vec2 boxSize{1, 1};
  Vec2 boxOffset{};
  // The side of the board's cells, in world units, when the runs are a board's (the map
  // decoder sets it); 0 when they are not. The physics backend reads it at every step: the
  // finer a board, the larger it builds Box2D's world (backend/WorldScale.h), and a board's
  // cells are what it must be precise about.
  float cellSize = 0;

  void AddRun(Vec3 position, Vec3 scale);
  void Reserve(std::size_t runs) { runs_.reserve(runs); }
  void Clear();
  const std::vector<Run>& Runs() const { return runs_; }
  std::size_t RunCount() const { return runs_.size(); }

  // Changes with every edit of the runs, and differs between layers: what the renderer and
  // the physics backend built from this layer is current while it reads the same.
  std::uint64_t Version() const { return version_; }
  // Call after changing the picture, colour, shadow or box fields.
  void Touch() { version_ = NextVersion(); }

  // The world rectangle of run `i`'s box, as the physics backend builds it.
  void RunBox(std::size_t i, Vec2& lo, Vec2& hi) const;
  // The world placement of run `i`.
  Vec3 RunPosition(std::size_t i) const;
  Vec3 RunScale(std::size_t i) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A clone is a new layer: what was built from the original is not its.
  void ResetComputedState() override { version_ = NextVersion(); }

 private:
  static std::uint64_t NextVersion();

  std::vector<Run> runs_;
  std::uint64_t version_ = NextVersion();
};

}  // namespace tw
