// SPDX-License-Identifier: MIT
// Reading a decoded level back into cells: the walls by the extents of their colliders
// (what the ball actually hits), the pieces by their components, all converted with the
// decoder's own geometry (unit size and offset). Validate and the bot both see the board
// through this, so they agree with the game about every wall, gaps included.
#pragma once

#include "platform/Image.h"
#include "platform/Math.h"
#include "solver/CellGrid.h"

namespace tw {

class SceneObject;
class MapDecoder;

// Cell coordinates of a world point under the decoder's geometry: cell (x, y) sits at
// (x * unitSize - offset.x, y * unitSize - offset.y), the middle of its bottom edge.
struct BoardGeometry {
  float unitSize = 1;
  Vec2 offset;
  Vec2 mapSize;  // cells, (W + 1, H + 1)

  Vec2 ToCell(Vec2 world) const {
    return {(world.x + offset.x) / unitSize, (world.y + offset.y) / unitSize};
  }
  // The cell a point lies in (its centre is (x, y + 0.5)).
  CellPos CellAt(Vec2 world) const;
  // The cell of an object that stands, as every piece and the ball do, at the middle of its
  // cell's bottom edge: rounded, not floored, so that float noise on either side of the
  // whole number (it differs from one screen size to another) lands in the same cell.
  CellPos CellStoodIn(Vec2 position) const;
  Vec2 CellCentre(CellPos c) const {
    return {static_cast<float>(c.x) * unitSize - offset.x,
            static_cast<float>(c.y) * unitSize - offset.y + unitSize * 0.5f};
  }
};

BoardGeometry GeometryOf(const MapDecoder& decoder);

// The board under `levelRoot` (the decoder's object) as built by its last LoadMap, with the
// key and the exit's lock when the decoder's mode has them.
CellGrid ReadBoard(const SceneObject& levelRoot, const MapDecoder& decoder);

}  // namespace tw
