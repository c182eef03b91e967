// SPDX-License-Identifier: MIT
#include "KeyOrder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tw {

namespace {

// Compares the best plan for a Keys level with a careless walk that goes to the key and then to
// the exit. Distances from the key and from the exit are computed once, and both halves of the
// careless walk are read off them by stepping to ever smaller values. The joined walk is then
// scanned for its first teleport, where it is cut short and the mean plan from the landings is
// added.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// The plan's cells include the start, so five cells are four steps; -1 means no plan.
int PlanSteps(const CellGrid& grid, CellPos from) {
  const Plan plan = PlanFrom(grid, from, false);
  return plan.goal == PlanGoal::NONE || plan.cells.empty()
             ? -1
             : static_cast<int>(plan.cells.size()) - 1;
}

// The cells of a shortest walk from `from` down the distances `to` (StepsFrom of the goal),
// through a teleport where one lies on a walk of the same length.
std::vector<CellPos> Descend(const CellGrid& grid, CellPos from, const std::vector<int>& to) {
  std::vector<CellPos> walk{from};
  CellPos at = from;
  // An unreachable start has a negative distance, so the walk is then just that cell.
  while (to[grid.Index(at)] > 0) {
    CellPos next = at;
    for (int d = 0; d < 4; ++d) {
      const CellPos n{at.x + kDx[d], at.y + kDy[d]};
      if (!grid.Inside(n) || to[grid.Index(n)] != to[grid.Index(at)] - 1) continue;
      // The first closer neighbour stands unless a later one holds a teleport.
      if (next == at || grid.HasPiece(PieceKind::TELEPORT, n)) next = n;
    }
    if (next == at) break;
    at = next;
    walk.push_back(at);
  }
  return walk;
}

}  // namespace

KeyOrderFigures MeasureKeyOrder(const CellGrid& grid) {
  KeyOrderFigures f;
  const std::vector<CellPos> keys = grid.PiecesOf(PieceKind::KEY);
  const std::vector<CellPos> exits = grid.PiecesOf(PieceKind::EXIT);
  const std::vector<CellPos> balls = grid.PiecesOf(PieceKind::BALL);
  if (keys.empty() || exits.empty() || balls.empty()) return f;
  const CellPos key = keys.back();
  const CellPos exit = exits.back();
  const std::vector<int> toKey = StepsFrom(grid, key);
  const std::vector<int> toExit = StepsFrom(grid, exit);
  CellPos ball = balls.front();
  for (CellPos b : balls) {
    // A negative distance means no way to the key, so a ball that has one replaces it; on a tie
    // the earlier ball stays.
    if (toKey[grid.Index(b)] >= 0 &&
        (toKey[grid.Index(ball)] < 0 || toKey[grid.Index(b)] < toKey[grid.Index(ball)])) {
      ball = b;
    }
  }
  f.best = PlanSteps(grid, ball);
  // best is already set here, perhaps to -1, so only measured tells whether the figures count.
  if (f.best < 0 || toKey[grid.Index(ball)] < 0 || toExit[grid.Index(key)] < 0) return f;
  f.keyCrow = std::abs(key.x - ball.x) + std::abs(key.y - ball.y);
  f.keyWalk = toKey[grid.Index(ball)];
  std::vector<CellPos> walk = Descend(grid, ball, toKey);
  const std::vector<CellPos> back = Descend(grid, key, toExit);
  std::vector<std::uint8_t> out(grid.CellCount(), 0);
  for (CellPos c : walk) out[grid.Index(c)] = 1;
  int again = 0;
  // Starts at 1 because back[0] is the key's own cell, which is on both ways.
  for (std::size_t k = 1; k < back.size(); ++k) again += out[grid.Index(back[k])];
  f.retraced =
      back.size() > 1 ? static_cast<double>(again) / static_cast<double>(back.size() - 1) : 0;
  // The key ends one walk and begins the other, so it is skipped here to count once.
  walk.insert(walk.end(), back.begin() + 1, back.end());
  f.careless = static_cast<double>(walk.size() - 1);
  for (std::size_t k = 1; k < walk.size(); ++k) {
    if (!grid.HasPiece(PieceKind::TELEPORT, walk[k])) continue;
    f.trapOnTheWay = true;
    double after = 0;
    int landings = 0;
    for (CellPos l : grid.PiecesOf(PieceKind::TELEPORT_EXIT)) {
      const int steps = PlanSteps(grid, l);
      if (steps < 0) continue;
      after += steps;
      ++landings;
    }
    // With the teleport at step 6 and plans of 10 and 14 from two landings, this gives 6 + 12 =
    // 18.
    f.careless = static_cast<double>(k) + (landings > 0 ? after / landings : 0);
    break;
  }
  // Without a teleport on the way the careless walk is the best plan's own way.
  if (!f.trapOnTheWay) f.careless = f.best;
  f.measured = true;
  return f;
}

}  // namespace tw
