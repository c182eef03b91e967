// SPDX-License-Identifier: MIT
// Grid mazes drawn as map images, for the level generator and the tests that play them.
//
// A maze of C x R rooms with corridors `corridor` pixels wide and walls one pixel thick:
// room (i, j) covers pixels [i*p + 1, i*p + corridor] x [j*p + 1, j*p + corridor], p =
// corridor + 1, and the image is C*p x R*p pixels. The image's column 0 and row 0 stay
// white because the board's left and bottom border walls lie on them; the right and top
// border walls lie just past the image. So every wall pixel inside is part of a straight
// run of at least two (a wall between rooms plus the pillar at its end), as the decoder
// needs, and the walls meet the border without a gap.
//
// Random numbers come from std::mt19937 drawn by hand (not the standard distributions,
// whose results differ between standard libraries), so a seed makes the same maze
// everywhere.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Image.h"
#include "solver/CellGrid.h"

namespace tw {

struct Room {
  int i = 0;
  int j = 0;
  friend bool operator==(Room a, Room b) { return a.i == b.i && a.j == b.j; }
  friend bool operator!=(Room a, Room b) { return !(a == b); }
};

// A uniformly drawn integer in [0, n), n > 0, the same on every platform.
int RandomBelow(std::mt19937& rng, int n);

class Maze {
 public:
  Maze(int columns, int rows, int corridor = 1);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Corridor() const { return corridor_; }
  int ImageWidth() const { return columns_ * (corridor_ + 1); }
  int ImageHeight() const { return rows_ * (corridor_ + 1); }
  bool Inside(Room r) const { return r.i >= 0 && r.j >= 0 && r.i < columns_ && r.j < rows_; }
  int RoomCount() const { return columns_ * rows_; }
  int Index(Room r) const { return r.j * columns_ + r.i; }
  Room RoomAt(int index) const { return {index % columns_, index / columns_}; }

  // Region of each room (all 0 at first): the carvers never join rooms of different regions.
  void SetRegion(Room r, int region) { region_[static_cast<std::size_t>(Index(r))] = region; }
  int Region(Room r) const { return region_[static_cast<std::size_t>(Index(r))]; }

  // Passages, by direction 0 right, 1 up, 2 left, 3 down.
  bool IsOpen(Room r, int dir) const;
  void SetOpen(Room r, int dir, bool open);
  std::vector<Room> Neighbours(Room r) const;  // through open passages
  int Degree(Room r) const { return static_cast<int>(Neighbours(r).size()); }

  // A perfect maze (one path between any two rooms) in every region: the recursive
  // backtracker, which makes long winding corridors.
  void CarveBacktracker(std::mt19937& rng);
  // Opens walls at dead ends (within regions), for mazes with loops: each dead end is
  // opened with the given chance. Never leaves a pillar standing alone.
  void Braid(std::mt19937& rng, float chance);
  // Opens `count` extra walls between rooms of the same region, anywhere (loops in the
  // middle of the maze rather than at its dead ends); keeps pillars attached.
  void AddLoops(std::mt19937& rng, int count);

  // Room distances through open passages from `from` (-1 where unreachable).
  std::vector<int> Distances(Room from) const;
  // The rooms of the path from `a` to `b`, both included (empty when there is none).
  std::vector<Room> Path(Room a, Room b) const;
  std::vector<Room> DeadEnds(int region = -1) const;

  // The pixel where a piece in room `r` is drawn: the room's middle (lower left of the
  // middle for even corridor widths).
  CellPos PixelOf(Room r) const;

  // White background, exactly black walls; pieces are drawn on top by the caller.
  Image Draw() const;

 private:
  bool PillarKeepsWall(int px, int py, int exceptDir) const;
  bool CanOpen(Room r, int dir) const;

  int columns_;
  int rows_;
  int corridor_;
  std::vector<int> region_;
  // Per room: bit 0 the passage to the right is open, bit 1 the one upward.
  std::vector<std::uint8_t> open_;
};

// The pure colour of each piece, as map images draw them (8-bit, opaque).
Color PieceColor(PieceKind kind);
void DrawPiece(Image& map, CellPos pixel, PieceKind kind);

}  // namespace tw
