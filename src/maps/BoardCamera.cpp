// SPDX-License-Identifier: MIT
#include "maps/BoardCamera.h"

#include <algorithm>

namespace tw {

BoardFit FitBoard(int mapWidth, int mapHeight, float screenWidth, float screenHeight) {
  BoardFit fit;
  if (mapWidth <= 0 || mapHeight <= 0 || screenWidth <= 0) return fit;
  const HudBox room = BoardRoom(screenWidth, screenHeight);
  const float columns = static_cast<float>(mapWidth + 1);
  const float rows = static_cast<float>(mapHeight + 1);
  const float roomHeight = room.top - room.bottom;
  // Both ways at once: a board fitted by one side alone can spill over the other.
  fit.cellPixels = roomHeight > 0 ? std::min((room.right - room.left) / columns, roomHeight / rows)
                                  : (room.right - room.left) / columns;
  const float x = (room.left + room.right) * 0.5f;
  const float y = (room.bottom + room.top) * 0.5f;
  const float halfWidth = columns * fit.cellPixels * 0.5f;
  const float halfHeight = rows * fit.cellPixels * 0.5f;
  fit.board = {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
  return fit;
}

}  // namespace tw
