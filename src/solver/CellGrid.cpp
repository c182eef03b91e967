// SPDX-License-Identifier: MIT
#include "solver/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <queue>

namespace tw {

namespace {

// Stores a board as flat arrays of wall flags and piece bits and answers what can be reached from
// a cell and by which route. The grid has to be filled first, with walls, pieces and key settings,
// because the searches take it as const and read it as it stands. Flood counts plain steps,
// WalkFrom adds the key state, and PlanFrom adds the direction of arrival and costs. AnalyseBoard
// combines one WalkFrom result per ball and per teleport exit into verdicts. The searches test
// Blocked before calling Index on a neighbour, since Index itself does no bounds check.
constexpr CellPos kSteps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The enum value is the bit number, so KEY (5) gives 32. The mask is one byte, which leaves room
// for at most eight kinds.
std::uint8_t Bit(PieceKind kind) { return static_cast<std::uint8_t>(1u << static_cast<int>(kind)); }

// Bits of Walk::visited.
constexpr std::uint8_t kWithoutKey = 1;
constexpr std::uint8_t kWithKey = 2;

}  // namespace

const char* PieceName(PieceKind kind) {
  switch (kind) {
    case PieceKind::BALL:
      return "ball";
    case PieceKind::EXIT:
      return "exit";
    case PieceKind::TIME_BOOST:
      return "time boost";
    case PieceKind::TELEPORT:
      return "teleport";
    case PieceKind::TELEPORT_EXIT:
      return "teleport exit";
    case PieceKind::KEY:
      return "key";
  }
  return "piece";
}

// Negative sizes become 0 before the cast to size_t, which would otherwise turn them into huge
// counts. The initialisers depend on the members' declaration order: blocked_ needs both sizes,
// and pieceMask_ copies the length of blocked_.
CellGrid::CellGrid(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      blocked_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      pieceMask_(blocked_.size(), 0) {}

void CellGrid::Block(CellPos c) {
  if (Inside(c)) blocked_[Index(c)] = 1;
}

void CellGrid::BlockBox(const CellBox& box) {
  // A hair inside the edges, so that a wall ending exactly on a cell's centre line (which
  // no wall of the decoder does) does not claim the neighbour.
  constexpr float kEpsilon = 1e-3f;
  // A box with its edges swapped has a negative extent and is dropped here too.
  if (box.maxX - box.minX <= kEpsilon || box.maxY - box.minY <= kEpsilon) return;
  // Centres are at (x, y + 0.5): x inside (minX, maxX), y + 0.5 inside (minY, maxY).
  int x0 = static_cast<int>(std::ceil(box.minX + kEpsilon));
  // With minX 0 and maxX 3, x0 is ceil(0.001) = 1 and x1 is floor(2.999) = 2, so columns 1 and 2
  // are blocked. A box from 1.1 to 1.9 gives 2 and 1, an empty range, because it covers no centre.
  int x1 = static_cast<int>(std::floor(box.maxX - kEpsilon));
  int y0 = static_cast<int>(std::ceil(box.minY - 0.5f + kEpsilon));
  int y1 = static_cast<int>(std::floor(box.maxY - 0.5f - kEpsilon));
  // Clamping keeps Index in range for walls that stick out of the board; a box wholly outside ends
  // with an empty range.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) blocked_[Index({x, y})] = 1;
  }
}

// The list keeps every piece added, duplicates and off-board ones included, while the mask only
// records that a kind is present on a cell inside. Two exits on one cell are therefore two entries
// in PiecesOf but one bit for HasPiece.
void CellGrid::AddPiece(PieceKind kind, CellPos cell) {
  pieces_.push_back({kind, cell});
  if (Inside(cell)) pieceMask_[Index(cell)] |= Bit(kind);
}

std::vector<CellPos> CellGrid::PiecesOf(PieceKind kind) const {
  std::vector<CellPos> out;
  for (const Piece& p : pieces_) {
    if (p.kind == kind) out.push_back(p.cell);
  }
  return out;
}

bool CellGrid::HasPiece(PieceKind kind, CellPos c) const {
  return Inside(c) && (pieceMask_[Index(c)] & Bit(kind)) != 0;
}

// Once a locked exit is set in key mode, it alone counts: other EXIT pieces are plain floor to the
// searches.
bool CellGrid::IsGoal(CellPos c) const {
  if (keyMode_ && hasLockedExit_) return c == lockedExit_;
  return HasPiece(PieceKind::EXIT, c);
}

bool CellGrid::IsKey(CellPos c) const { return keyMode_ && HasPiece(PieceKind::KEY, c); }

namespace {

// Breadth-first over free cells from `start` (taken as given, blocked or not), filling
// `steps`; stops at the first cell `isGoal` accepts and returns its steps, or -1 once the
// walk runs out. One walk, so the nearest goal and the whole field count steps alike.
template <typename IsGoal>
int Flood(const CellGrid& grid, CellPos start, std::vector<int>& steps, IsGoal isGoal) {
  steps.assign(grid.CellCount(), -1);
  std::deque<CellPos> queue{start};
  steps[grid.Index(start)] = 0;
  while (!queue.empty()) {
    const CellPos cell = queue.front();
    queue.pop_front();
    const int here = steps[grid.Index(cell)];
    // The test is made when a cell leaves the queue, so a start that is itself a goal gives 0.
    // Cells leave in order of distance, which makes the first one accepted the nearest.
    if (isGoal(cell)) return here;
    for (CellPos step : kSteps) {
      const CellPos next{cell.x + step.x, cell.y + step.y};
      // A step count of 0 or more doubles as the visited mark, so each cell is queued once.
      if (grid.Blocked(next) || steps[grid.Index(next)] >= 0) continue;
      steps[grid.Index(next)] = here + 1;
      queue.push_back(next);
    }
  }
  return -1;
}

}  // namespace

int StepsToNearest(const CellGrid& grid, CellPos start, const std::vector<CellPos>& goals) {
  // Only Inside is required, as Index needs it; a start within a wall is still searched from.
  if (!grid.Inside(start) || goals.empty()) return -1;
  std::vector<int> steps;
  return Flood(grid, start, steps, [&goals](CellPos c) {
    return std::find(goals.begin(), goals.end(), c) != goals.end();
  });
}

std::vector<int> StepsFrom(const CellGrid& grid, CellPos start) {
  std::vector<int> steps(grid.CellCount(), -1);
  if (grid.Blocked(start)) return steps;
  // No cell is accepted, so the flood runs until the queue is empty and fills in every cell it can
  // reach.
  Flood(grid, start, steps, [](CellPos) { return false; });
  return steps;
}

// Breadth-first over pairs of cell and key state, so a cell can be entered twice. In a dead end
// with the key at its far end, the corridor is marked without the key on the way in and with it on
// the way back.
Walk WalkFrom(const CellGrid& grid, CellPos start, bool hasKey) {
  Walk walk;
  walk.visited.assign(grid.CellCount(), 0);
  if (grid.Blocked(start)) return walk;
  if (!grid.KeyMode()) hasKey = true;  // mode one: the exit is always open

  std::deque<std::pair<CellPos, bool>> queue;
  auto visit = [&](CellPos c, bool key) {
    std::uint8_t bit = key ? kWithKey : kWithoutKey;
    std::uint8_t& v = walk.visited[grid.Index(c)];
    if (v & bit) return;
    v |= bit;
    queue.emplace_back(c, key);
  };
  visit(start, hasKey);
  while (!queue.empty()) {
    auto [cell, key] = queue.front();
    queue.pop_front();
    for (CellPos step : kSteps) {
      CellPos next{cell.x + step.x, cell.y + step.y};
      if (grid.Blocked(next)) continue;
      // Tested before the exit, so a cell holding both counts as a teleport. The cell is neither
      // marked nor queued, which ends the walk there.
      if (grid.HasPiece(PieceKind::TELEPORT, next)) {
        walk.reachesTeleport = true;
        continue;
      }
      // An open exit is marked but not queued, so nothing behind it is reached through it. Without
      // the key this test fails and the exit is crossed like floor.
      if (key && grid.IsGoal(next)) {
        walk.reachesGoal = true;
        walk.visited[grid.Index(next)] |= kWithKey;
        continue;
      }
      bool nextKey = key;
      if (!key && grid.IsKey(next)) {
        nextKey = true;
        walk.reachesKey = true;
      }
      visit(next, nextKey);
    }
  }
  return walk;
}

BoardAnalysis AnalyseBoard(const CellGrid& grid) {
  BoardAnalysis out;
  std::vector<CellPos> balls = grid.PiecesOf(PieceKind::BALL);
  std::vector<CellPos> landings = grid.PiecesOf(PieceKind::TELEPORT_EXIT);
  // In key mode balls and teleport landings alike start without the key.
  bool startKey = !grid.KeyMode();

  std::vector<Walk> ballWalks;
  for (CellPos b : balls) ballWalks.push_back(WalkFrom(grid, b, startKey));
  std::vector<Walk> landingWalks;
  for (CellPos t : landings) landingWalks.push_back(WalkFrom(grid, t, startKey));

  for (const Walk& w : ballWalks) out.teleportsUsable = out.teleportsUsable || w.reachesTeleport;
  // Once any teleport can be entered, every teleport exit can be drawn, and a ball sent to
  // one may enter a teleport again from there: all of them are in play.
  bool anyLandingFinishes = false;
  for (const Walk& w : landingWalks) anyLandingFinishes = anyLandingFinishes || w.reachesGoal;
  auto canFinish = [&](const Walk& w) {
    return w.reachesGoal || (w.reachesTeleport && anyLandingFinishes);
  };

  // These pointers stay valid because both walk vectors are complete by now; adding to them later
  // could move their elements.
  std::vector<const Walk*> inPlay;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    out.balls.push_back({balls[i], true, canFinish(ballWalks[i])});
    inPlay.push_back(&ballWalks[i]);
  }
  for (std::size_t i = 0; i < landings.size(); ++i) {
    out.teleportExits.push_back({landings[i], out.teleportsUsable, canFinish(landingWalks[i])});
    if (out.teleportsUsable) inPlay.push_back(&landingWalks[i]);
  }

  auto reachedBy = [&](CellPos c, std::uint8_t bits) {
    for (const Walk* w : inPlay) {
      if (grid.Inside(c) && (w->visited[grid.Index(c)] & bits)) return true;
    }
    return false;
  };
  for (CellPos e : grid.PiecesOf(PieceKind::EXIT)) {
    // The with-key bit is needed because a locked exit may also have been crossed without the key,
    // which finishes nothing.
    bool reachable = grid.IsGoal(e) && reachedBy(e, kWithKey);
    out.exits.push_back({e, reachable, reachable});
  }
  if (grid.KeyMode()) {
    for (CellPos k : grid.PiecesOf(PieceKind::KEY)) {
      bool reachable = reachedBy(k, kWithKey);
      out.keys.push_back({k, reachable, false});
    }
  }
  return out;
}

// Dijkstra's search over cell, key state and direction of arrival. The direction matters because
// the cheapest arrival need not lead to the cheapest route: reaching a cell at cost 4 heading
// right and then going up makes 8, while reaching it at cost 5 already heading up makes 6.
Plan PlanFrom(const CellGrid& grid, CellPos start, bool hasKey) {
  Plan plan;
  if (grid.Blocked(start)) return plan;
  if (!grid.KeyMode()) hasKey = true;

  // Costs in cells. A turn costs as much as a few cells of straight rolling; brushing past
  // a teleport risks a jump, so cells beside one cost extra; a teleport itself is the last
  // resort, taken only when nothing else leads out.
  constexpr int kTurnCost = 3;
  constexpr int kBesideTeleportCost = 4;
  constexpr int kTeleportCost = 100000;
  constexpr int kNoDir = 4;

  // State: cell, key, direction of arrival (0..3, or 4 at the start).
  const std::size_t cells = grid.CellCount();
  // Cell index 7 with the key and direction 2 gives (7 * 2 + 1) * 5 + 2 = 77. The decode lambda
  // undoes this in reverse order, so the two must change together.
  auto stateIndex = [&](CellPos c, bool key, int dir) {
    return (grid.Index(c) * 2 + (key ? 1 : 0)) * 5 + static_cast<std::size_t>(dir);
  };
  const std::size_t states = cells * 2 * 5;
  constexpr int kInf = std::numeric_limits<int>::max();
  std::vector<int> cost(states, kInf);
  // The value `states` is one past the last valid state and means no parent.
  std::vector<std::size_t> parent(states, states);
  struct Entry {
    int cost;
    std::size_t state;
    bool operator>(const Entry& o) const { return cost > o.cost; }
  };
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;

  auto besideTeleport = [&](CellPos c) {
    for (CellPos s : kSteps) {
      if (grid.HasPiece(PieceKind::TELEPORT, {c.x + s.x, c.y + s.y})) return true;
    }
    return false;
  };
  auto decode = [&](std::size_t s, CellPos& c, bool& key, int& dir) {
    dir = static_cast<int>(s % 5);
    std::size_t rest = s / 5;
    key = (rest % 2) != 0;
    std::size_t idx = rest / 2;
    c = {static_cast<int>(idx % static_cast<std::size_t>(grid.Width())),
         static_cast<int>(idx / static_cast<std::size_t>(grid.Width()))};
  };

  std::size_t first = stateIndex(start, hasKey, kNoDir);
  cost[first] = 0;
  open.push({0, first});
  int bestCost = kInf;
  std::size_t bestState = states;
  PlanGoal bestGoal = PlanGoal::NONE;

  while (!open.empty()) {
    Entry top = open.top();
    open.pop();
    // Improved states are pushed again rather than updated in place, so an entry whose cost no
    // longer matches is outdated.
    if (top.cost != cost[top.state]) continue;
    // Costs only grow along a route, so nothing still queued can beat the best ending found.
    if (top.cost >= bestCost) break;
    CellPos cell;
    bool key = false;
    int dir = 0;
    decode(top.state, cell, key, dir);
    for (int d = 0; d < 4; ++d) {
      CellPos next{cell.x + kSteps[d].x, cell.y + kSteps[d].y};
      if (grid.Blocked(next)) continue;
      // The first step is free of turn cost, as the start has no direction. Reversing counts as a
      // turn, so stepping back out of a dead end costs 4.
      int step = 1 + ((dir != kNoDir && dir != d) ? kTurnCost : 0);
      int c = top.cost + step;
      bool teleport = grid.HasPiece(PieceKind::TELEPORT, next);
      bool goal = key && grid.IsGoal(next);
      if (teleport || goal) {
        // The surcharge lets the search go on after a teleport is found: one 5 steps straight
        // ahead totals 100005, and an exit at 300 still replaces it.
        int total = c + (teleport ? kTeleportCost : 0);
        if (total < bestCost) {
          bestCost = total;
          bestState = stateIndex(next, key, d);
          parent[bestState] = top.state;
          bestGoal = teleport ? PlanGoal::TELEPORT : PlanGoal::EXIT;
        }
        // Endings are not pushed, so no route continues through a teleport or an open exit.
        continue;
      }
      if (besideTeleport(next)) c += kBesideTeleportCost;
      bool nextKey = key || grid.IsKey(next);
      std::size_t ns = stateIndex(next, nextKey, d);
      if (c < cost[ns]) {
        cost[ns] = c;
        parent[ns] = top.state;
        open.push({c, ns});
      }
    }
  }
  // With no ending found the plan keeps no cells and goal NONE; Bot::NoWayOut relies on that
  // emptiness.
  if (bestState == states) return plan;

  std::vector<CellPos> reversed;
  bool collectsKey = false;
  for (std::size_t s = bestState; s != states; s = parent[s]) {
    CellPos c;
    bool key = false;
    int dir = 0;
    decode(s, c, key, dir);
    // The start cell never counts as a pickup here, because its state still has no key.
    if (!hasKey && key && grid.IsKey(c)) collectsKey = true;
    reversed.push_back(c);
    if (s == first) break;
  }
  plan.cells.assign(reversed.rbegin(), reversed.rend());
  plan.goal = (bestGoal == PlanGoal::EXIT && collectsKey) ? PlanGoal::KEY_THEN_EXIT : bestGoal;
  return plan;
}

}  // namespace tw
