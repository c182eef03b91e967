// SPDX-License-Identifier: MIT
#include "maps/MapLimits.h"

#include "maps/RealColor.h"
#include "platform/Quote.h"

namespace tw {

std::size_t CountPieceCells(const Image& map) {
  std::size_t pieces = 0;
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      Color c = RealColor::GetRoundedPixelColor(map.GetPixel(x, y));
      // Of the eight colours a pixel rounds to, black is a wall and white is empty.
      if (!(c == RealColor::black) && !(c == RealColor::white)) ++pieces;
    }
  }
  return pieces;
}

bool CheckPieceLimit(const Image& map, const std::string& name, std::string& error) {
  std::size_t pieces = CountPieceCells(map);
  if (pieces <= kMaxPiecesPerMap) return true;
  error = Quoted(name) + ": " + std::to_string(pieces) + " pieces; a map may hold at most " +
          std::to_string(kMaxPiecesPerMap);
  return false;
}

}  // namespace tw
