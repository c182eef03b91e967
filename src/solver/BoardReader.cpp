// SPDX-License-Identifier: MIT
#include "solver/BoardReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "maps/MapDecoder.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"

namespace tw {

namespace {

// The world box of a wall: its box collider as the physics backend builds it (offset and
// size scaled by the world scale, a negative scale mirroring the offset), or its picture
// when it has no collider.
bool WallBox(const SceneObject& wall, Vec2& lo, Vec2& hi) {
  const Vec3 pos = wall.Position();
  const Vec3 scale = wall.LossyScale();
  if (const auto* box = wall.GetComponent<BoxCollider2D>()) {
    // For example, a wall at (2, 3) scaled (4, 1), with box offset (0, 0.5) and size (1, 1), has
    // its centre at (2, 3.5) and half size (2, 0.5), so it covers x 0 to 4 and y 3 to 4.
    const Vec2 centre{pos.x + box->offset().x * scale.x, pos.y + box->offset().y * scale.y};
    // The absolute value keeps `lo` below `hi` when the scale is negative.
    const Vec2 half{std::fabs(box->size().x * scale.x) * 0.5f,
                    std::fabs(box->size().y * scale.y) * 0.5f};
    lo = centre - half;
    hi = centre + half;
    return true;
  }
  if (const auto* renderer = wall.GetComponent<SpriteRenderer>()) {
    // Without a sprite there is no extent to measure, so the object blocks nothing.
    if (!renderer->sprite) return false;
    const Vec2 size = renderer->SpriteSize();
    const Vec2 pivot = renderer->sprite->pivot;
    // The picture spans [-pivot, 1 - pivot] of its size, mirrored by a negative scale.
    const float x0 = pos.x - pivot.x * size.x * scale.x;
    const float x1 = pos.x + (1 - pivot.x) * size.x * scale.x;
    const float y0 = pos.y - pivot.y * size.y * scale.y;
    const float y1 = pos.y + (1 - pivot.y) * size.y * scale.y;
    // A negative scale swaps the ends: at x 0 with width 1, pivot 0.25 and scale -2, x0 is 0.5 and
    // x1 is -1.5, so the smaller has to be picked.
    lo = {std::fmin(x0, x1), std::fmin(y0, y1)};
    hi = {std::fmax(x0, x1), std::fmax(y0, y1)};
    return true;
  }
  return false;
}

// The first matching component decides, and `kind` is written only when the result is true.
bool PieceOf(const SceneObject& obj, bool withKey, PieceKind& kind) {
  if (obj.GetComponent<Ball>()) {
    kind = PieceKind::BALL;
  } else if (obj.GetComponent<Exit>()) {
    kind = PieceKind::EXIT;
  } else if (obj.GetComponent<TimeBoost>()) {
    kind = PieceKind::TIME_BOOST;
  } else if (obj.GetComponent<Teleport>()) {
    kind = PieceKind::TELEPORT;
  } else if (obj.GetComponent<TeleportExit>()) {
    kind = PieceKind::TELEPORT_EXIT;
  } else if (withKey && obj.GetComponent<Key>()) {
    kind = PieceKind::KEY;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CellPos BoardGeometry::CellAt(Vec2 world) const {
  // Columns are centred on whole x, but rows start at whole y, so x is rounded and y floored:
  // (2.6, 3.7) in cell units is cell (3, 3).
  const Vec2 c = ToCell(world);
  return {static_cast<int>(std::lround(c.x)), static_cast<int>(std::floor(c.y))};
}

CellPos BoardGeometry::CellStoodIn(Vec2 position) const {
  // A piece's position is on its cell's bottom edge, so y is rounded as well. Flooring would drop
  // a piece at 2.999 into row 2 instead of row 3.
  const Vec2 c = ToCell(position);
  return {static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))};
}

BoardGeometry GeometryOf(const MapDecoder& decoder) {
  BoardGeometry g;
  // A unit size of zero or less is replaced by 1, which keeps the cell size positive.
  g.unitSize = decoder.UnitSize() > 0 ? decoder.UnitSize() : 1;
  g.offset = decoder.Offset();
  g.mapSize = decoder.MapSize();
  return g;
}

CellGrid ReadBoard(const SceneObject& levelRoot, const MapDecoder& decoder) {
  const BoardGeometry g = GeometryOf(decoder);
  // The map size is held in floats; rounding keeps a value just under a whole number from losing a
  // column or row.
  CellGrid grid(static_cast<int>(std::lround(g.mapSize.x)),
                static_cast<int>(std::lround(g.mapSize.y)));
  const bool withKey = ModeHasKey(decoder.mode());
  grid.SetKeyMode(withKey);
  auto cellOf = [&](const SceneObject& obj) { return g.CellStoodIn(obj.Position().XY()); };
  for (const auto& child : levelRoot.Children()) {
    // An object waiting to be destroyed is still listed among the children, but no longer counts
    // as part of the board.
    if (child->IsDestroyPending()) continue;
    PieceKind kind;
    // Pieces are tested before walls because they have pictures too, and WallBox would accept
    // those as walls.
    if (PieceOf(*child, withKey, kind)) {
      grid.AddPiece(kind, cellOf(*child));
      continue;
    }
    auto block = [&](Vec2 lo, Vec2 hi) {
      const Vec2 a = g.ToCell(lo);
      const Vec2 b = g.ToCell(hi);
      // The box goes to the grid in fractional cell units; no rounding is done here.
      grid.BlockBox({a.x, a.y, b.x, b.y});
    };
    Vec2 lo;
    Vec2 hi;
    // A wall layer keeps many wall runs in one child, so each run is blocked by its own box.
    if (const auto* layer = child->GetComponent<WallLayer>()) {
      for (std::size_t i = 0; i < layer->RunCount(); ++i) {
        layer->RunBox(i, lo, hi);
        block(lo, hi);
      }
      continue;
    }
    if (WallBox(*child, lo, hi)) block(lo, hi);
  }
  // In key mode the exit and key are also read from the decoder's own handles, apart from the walk
  // over the children. An empty handle leaves its entry unset.
  if (withKey) {
    if (const SceneObject* exit = decoder.exitObj.Get()) grid.SetLockedExit(cellOf(*exit));
    if (const SceneObject* key = decoder.key.Get()) grid.SetRememberedKey(cellOf(*key));
  }
  return grid;
}

}  // namespace tw
