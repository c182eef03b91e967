// SPDX-License-Identifier: MIT
#include "Maze.h"

#include <algorithm>
#include <deque>

namespace tw {

namespace {

constexpr int kDi[4] = {1, 0, -1, 0};
constexpr int kDj[4] = {0, 1, 0, -1};

}  // namespace

int RandomBelow(std::mt19937& rng, int n) {
  if (n <= 1) return 0;
  // Rejection keeps the draw uniform; the bound is the largest multiple of n.
  const std::uint32_t range = static_cast<std::uint32_t>(n);
  const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range);
  std::uint32_t v = 0;
  do {
    v = static_cast<std::uint32_t>(rng());
  } while (v >= limit);
  return static_cast<int>(v % range);
}

Maze::Maze(int columns, int rows, int corridor)
    : columns_(std::max(1, columns)),
      rows_(std::max(1, rows)),
      corridor_(std::max(1, corridor)),
      region_(static_cast<std::size_t>(columns_ * rows_), 0),
      open_(static_cast<std::size_t>(columns_ * rows_), 0) {}

bool Maze::IsOpen(Room r, int dir) const {
  Room n{r.i + kDi[dir], r.j + kDj[dir]};
  if (!Inside(r) || !Inside(n)) return false;
  if (dir == 0) return open_[static_cast<std::size_t>(Index(r))] & 1;
  if (dir == 1) return open_[static_cast<std::size_t>(Index(r))] & 2;
  return IsOpen(n, dir - 2);
}

void Maze::SetOpen(Room r, int dir, bool open) {
  Room n{r.i + kDi[dir], r.j + kDj[dir]};
  if (!Inside(r) || !Inside(n)) return;
  if (dir >= 2) {
    SetOpen(n, dir - 2, open);
    return;
  }
  std::uint8_t bit = dir == 0 ? 1 : 2;
  std::uint8_t& v = open_[static_cast<std::size_t>(Index(r))];
  v = open ? static_cast<std::uint8_t>(v | bit) : static_cast<std::uint8_t>(v & ~bit);
}

std::vector<Room> Maze::Neighbours(Room r) const {
  std::vector<Room> out;
  for (int d = 0; d < 4; ++d) {
    if (IsOpen(r, d)) out.push_back({r.i + kDi[d], r.j + kDj[d]});
  }
  return out;
}

void Maze::CarveBacktracker(std::mt19937& rng) {
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(RoomCount()), 0);
  for (int start = 0; start < RoomCount(); ++start) {
    if (seen[static_cast<std::size_t>(start)]) continue;
    // A new region (or a part of one that the rest cannot reach): grow a tree from here.
    std::vector<Room> stack{RoomAt(start)};
    seen[static_cast<std::size_t>(start)] = 1;
    while (!stack.empty()) {
      Room r = stack.back();
      int choices[4];
      int count = 0;
      for (int d = 0; d < 4; ++d) {
        Room n{r.i + kDi[d], r.j + kDj[d]};
        if (Inside(n) && !seen[static_cast<std::size_t>(Index(n))] && Region(n) == Region(r)) {
          choices[count++] = d;
        }
      }
      if (count == 0) {
        stack.pop_back();
        continue;
      }
      int d = choices[RandomBelow(rng, count)];
      Room n{r.i + kDi[d], r.j + kDj[d]};
      SetOpen(r, d, true);
      seen[static_cast<std::size_t>(Index(n))] = 1;
      stack.push_back(n);
    }
  }
}

// Pillar (a, b) stands at pixel (a * p, b * p), between rooms (a - 1, b - 1), (a, b - 1),
// (a - 1, b) and (a, b). Only pillars inside the image exist (1 <= a < C, 1 <= b < R).
bool Maze::PillarKeepsWall(int a, int b, int exceptDir) const {
  if (a < 1 || b < 1 || a >= columns_ || b >= rows_) return true;  // on the border
  // The four walls that meet at the pillar, as (room, direction) pairs.
  const Room rooms[4] = {{a - 1, b - 1}, {a - 1, b}, {a - 1, b - 1}, {a, b - 1}};
  const int dirs[4] = {0, 0, 1, 1};
  int closed = 0;
  for (int k = 0; k < 4; ++k) {
    if (k == exceptDir) continue;
    if (!IsOpen(rooms[k], dirs[k])) ++closed;
  }
  return closed > 0;
}

bool Maze::CanOpen(Room r, int dir) const {
  Room n{r.i + kDi[dir], r.j + kDj[dir]};
  if (!Inside(r) || !Inside(n) || Region(r) != Region(n) || IsOpen(r, dir)) return false;
  if (dir >= 2) return CanOpen(n, dir - 2);
  // The wall's own slot in each end pillar's list (see PillarKeepsWall).
  if (dir == 0) {
    // Vertical wall right of r: pillar (i + 1, j) below it (its "up" wall, slot 1) and
    // pillar (i + 1, j + 1) above it (its "down" wall, slot 0).
    return PillarKeepsWall(r.i + 1, r.j, 1) && PillarKeepsWall(r.i + 1, r.j + 1, 0);
  }
  // Horizontal wall above r: pillar (i, j + 1) to its left (its "right" wall, slot 3) and
  // pillar (i + 1, j + 1) to its right (its "left" wall, slot 2).
  return PillarKeepsWall(r.i, r.j + 1, 3) && PillarKeepsWall(r.i + 1, r.j + 1, 2);
}

void Maze::Braid(std::mt19937& rng, float chance) {
  for (Room r : DeadEnds()) {
    if (Degree(r) != 1) continue;  // an earlier opening already joined it
    if (static_cast<float>(RandomBelow(rng, 1000)) >= chance * 1000.0f) continue;
    int choices[4];
    int count = 0;
    for (int d = 0; d < 4; ++d) {
      if (CanOpen(r, d)) choices[count++] = d;
    }
    if (count > 0) SetOpen(r, choices[RandomBelow(rng, count)], true);
  }
}

void Maze::AddLoops(std::mt19937& rng, int count) {
  for (int tries = 0; count > 0 && tries < count * 50; ++tries) {
    Room r = RoomAt(RandomBelow(rng, RoomCount()));
    int d = RandomBelow(rng, 2);
    if (!CanOpen(r, d)) continue;
    SetOpen(r, d, true);
    --count;
  }
}

std::vector<int> Maze::Distances(Room from) const {
  std::vector<int> dist(static_cast<std::size_t>(RoomCount()), -1);
  if (!Inside(from)) return dist;
  std::deque<Room> queue{from};
  dist[static_cast<std::size_t>(Index(from))] = 0;
  while (!queue.empty()) {
    Room r = queue.front();
    queue.pop_front();
    for (Room n : Neighbours(r)) {
      int& d = dist[static_cast<std::size_t>(Index(n))];
      if (d >= 0) continue;
      d = dist[static_cast<std::size_t>(Index(r))] + 1;
      queue.push_back(n);
    }
  }
  return dist;
}

std::vector<Room> Maze::Path(Room a, Room b) const {
  std::vector<int> dist = Distances(b);
  std::vector<Room> path;
  if (!Inside(a) || dist[static_cast<std::size_t>(Index(a))] < 0) return path;
  Room r = a;
  path.push_back(r);
  while (r != b) {
    for (Room n : Neighbours(r)) {
      if (dist[static_cast<std::size_t>(Index(n))] ==
          dist[static_cast<std::size_t>(Index(r))] - 1) {
        r = n;
        break;
      }
    }
    path.push_back(r);
  }
  return path;
}

std::vector<Room> Maze::DeadEnds(int region) const {
  std::vector<Room> out;
  for (int k = 0; k < RoomCount(); ++k) {
    Room r = RoomAt(k);
    if ((region < 0 || Region(r) == region) && Degree(r) == 1) out.push_back(r);
  }
  return out;
}

CellPos Maze::PixelOf(Room r) const {
  const int p = corridor_ + 1;
  return {r.i * p + 1 + (corridor_ - 1) / 2, r.j * p + 1 + (corridor_ - 1) / 2};
}

Image Maze::Draw() const {
  Image map = Image::Filled(ImageWidth(), ImageHeight(), Color::White());
  const int p = corridor_ + 1;
  // A pillar with every wall around it open stands alone in a hall: a lone black pixel
  // makes no wall, so it is left out.
  for (int a = 1; a < columns_; ++a) {
    for (int b = 1; b < rows_; ++b) {
      const bool anyWall = !IsOpen({a - 1, b - 1}, 0) || !IsOpen({a - 1, b}, 0) ||
                           !IsOpen({a - 1, b - 1}, 1) || !IsOpen({a, b - 1}, 1);
      if (anyWall) map.SetPixel(a * p, b * p, Color::Black());
    }
  }
  for (int k = 0; k < RoomCount(); ++k) {
    Room r = RoomAt(k);
    if (r.i + 1 < columns_ && !IsOpen(r, 0)) {
      for (int y = 1; y <= corridor_; ++y) map.SetPixel((r.i + 1) * p, r.j * p + y, Color::Black());
    }
    if (r.j + 1 < rows_ && !IsOpen(r, 1)) {
      for (int x = 1; x <= corridor_; ++x) map.SetPixel(r.i * p + x, (r.j + 1) * p, Color::Black());
    }
  }
  return map;
}

Color PieceColor(PieceKind kind) {
  switch (kind) {
    case PieceKind::BALL:
      return {0, 0, 1, 1};
    case PieceKind::EXIT:
      return {1, 0, 0, 1};
    case PieceKind::TIME_BOOST:
      return {0, 1, 0, 1};
    case PieceKind::TELEPORT:
      return {1, 1, 0, 1};
    case PieceKind::TELEPORT_EXIT:
      return {1, 0, 1, 1};
    case PieceKind::KEY:
      return {0, 1, 1, 1};
  }
  return Color::White();
}

void DrawPiece(Image& map, CellPos pixel, PieceKind kind) {
  map.SetPixel(pixel.x, pixel.y, PieceColor(kind));
}

}  // namespace tw
