// SPDX-License-Identifier: MIT
// The board as the level tools reason about it: which cells a wall covers, where the pieces
// stand, and the searches over the free cells that `validate` and the autoplay bot share, so
// that what the validator calls winnable is exactly what the bot plans for.
//
// Cells are the decoder's: the board of a W x H map is (W + 1) x (H + 1) cells, (0, 0) at the
// bottom left, and cell (x, y) spans [x - 0.5, x + 0.5] x [y, y + 1] in cell units (its
// position is the middle of its bottom edge, its centre is (x, y + 0.5)).
//
// The rules of a walk, as the level controllers play them:
// - The ball moves between side-by-side free cells (no diagonal squeeze past two corners).
// - Stepping onto a teleport ends the walk there: the ball is moved to a teleport exit drawn
//   at random, so a plan never runs through a teleport.
// - Stepping onto an open exit ends the walk: the ball is taken out of play.
// - Key mode: the exit is hidden (a free cell) until a key has been collected; a teleport
//   hides it again and puts the key back, so every jump lands in the state "needs the key".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

struct CellPos {
  int x = 0;
  int y = 0;
  friend bool operator==(CellPos a, CellPos b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(CellPos a, CellPos b) { return !(a == b); }
};

enum class PieceKind { BALL, EXIT, TIME_BOOST, TELEPORT, TELEPORT_EXIT, KEY };

const char* PieceName(PieceKind kind);  // "ball", "exit", "time boost", ...

struct Piece {
  PieceKind kind = PieceKind::BALL;
  CellPos cell;
};

// An axis-aligned box in cell units (see the top of this file).
struct CellBox {
  float minX = 0;
  float minY = 0;
  float maxX = 0;
  float maxY = 0;
};

class CellGrid {
 public:
  CellGrid() = default;
  // An empty board of width x height cells (the decoder's mapSize).
  CellGrid(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(CellPos c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }
  // Cells off the board count as blocked.
  bool Blocked(CellPos c) const { return !Inside(c) || blocked_[Index(c)] != 0; }
  void Block(CellPos c);
  // Blocks every cell whose centre lies inside `box`. A box of no length covers nothing,
  // like the zero-length walls the decoder makes for a grey pixel next to a black one.
  void BlockBox(const CellBox& box);

  void AddPiece(PieceKind kind, CellPos cell);
  const std::vector<Piece>& Pieces() const { return pieces_; }
  std::vector<CellPos> PiecesOf(PieceKind kind) const;
  bool HasPiece(PieceKind kind, CellPos c) const;

  // Key mode: the exit that the key opens and the key that a teleport puts back (the
  // decoder remembers the last of each in its scan). Without them, every exit and key counts.
  void SetKeyMode(bool keyMode) { keyMode_ = keyMode; }
  bool KeyMode() const { return keyMode_; }
  void SetLockedExit(CellPos c) {
    lockedExit_ = c;
    hasLockedExit_ = true;
  }
  void SetRememberedKey(CellPos c) {
    rememberedKey_ = c;
    hasRememberedKey_ = true;
  }
  // Whether stepping onto `c` finishes the ball when the exit is open.
  bool IsGoal(CellPos c) const;
  bool IsKey(CellPos c) const;

  std::size_t Index(CellPos c) const {
    return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(c.x);
  }
  std::size_t CellCount() const { return blocked_.size(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> blocked_;
  std::vector<std::uint8_t> pieceMask_;  // bit per PieceKind
  std::vector<Piece> pieces_;
  bool keyMode_ = false;
  bool hasLockedExit_ = false;
  bool hasRememberedKey_ = false;
  CellPos lockedExit_;
  CellPos rememberedKey_;
};

// --- the walk from one place -------------------------------------------------------------

// Everything one ball can do from a cell without jumping: the states it can reach, whether
// it can finish, pick up the key, or step into a teleport.
struct Walk {
  bool reachesGoal = false;
  bool reachesKey = false;            // key mode: a key can be collected
  bool reachesTeleport = false;       // a teleport can be entered (from either key state)
  std::vector<std::uint8_t> visited;  // per cell: bit 0 reached without key, bit 1 with key
};

// Walks from `start` over free cells. `hasKey` is the key state at the start (always open in
// mode one). The start cell itself is not an event: a ball placed on a teleport exit stays.
Walk WalkFrom(const CellGrid& grid, CellPos start, bool hasKey);

// The length in steps of the shortest walk from `start` to the nearest of `goals` along the
// corridors, or -1 when none can be walked to. Teleports are walked over like floor: this is
// how far a place is for the eye, not a plan (see PlanFrom).
int StepsToNearest(const CellGrid& grid, CellPos start, const std::vector<CellPos>& goals);

// The steps from `start` to every cell, counted as StepsToNearest counts them, by
// CellGrid::Index; -1 for the cells that cannot be walked to. A hint reads from it how soon
// a ball can reach its piece.
std::vector<int> StepsFrom(const CellGrid& grid, CellPos start);

// --- the whole board ---------------------------------------------------------------------

struct PlaceVerdict {
  CellPos cell;
  bool reachable = false;  // can this place ever be occupied (balls: always)
  bool canFinish = false;  // from here the ball can still reach an exit, teleports allowed
};

// Whether every ball can finish whatever the teleports draw: from each ball, and from each
// teleport exit a ball may be sent to, some exit stays reachable. Taking a teleport is fine
// when a teleport exit that leads on exists, since a ball can try again after a bad draw.
struct BoardAnalysis {
  std::vector<PlaceVerdict> balls;
  std::vector<PlaceVerdict> teleportExits;
  std::vector<PlaceVerdict> exits;  // reachable: some ball can finish on it
  std::vector<PlaceVerdict> keys;   // reachable: some ball can collect it
  bool teleportsUsable = false;     // some ball can enter a teleport
};

BoardAnalysis AnalyseBoard(const CellGrid& grid);

// --- plans for the bot -------------------------------------------------------------------

enum class PlanGoal { NONE, EXIT, KEY_THEN_EXIT, TELEPORT };

struct Plan {
  PlanGoal goal = PlanGoal::NONE;
  std::vector<CellPos> cells;  // from the start cell to the last cell, both included
};

// The cheapest walk from `start` to an open exit (through a key first when the exit is
// locked), counting each turn as extra cells, because a slow ball loses most of its time at
// corners. A teleport is taken only when no exit can be reached without one.
Plan PlanFrom(const CellGrid& grid, CellPos start, bool hasKey);

}  // namespace tw
