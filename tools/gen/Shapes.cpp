// SPDX-License-Identifier: MIT
#include "Shapes.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {

// Direction d steps by (kDi[d], kDj[d]): 0 is i + 1, 1 is j + 1, 2 and 3 are the same two
// reversed. Loops that stop at d < 2 name each passage once, from its lower room. Sweep, Mirror
// and AddBaffles write 0 and 1 as literals, so the order of these tables must not change.
constexpr int kDi[4] = {1, 0, -1, 0};
constexpr int kDj[4] = {0, 1, 0, -1};

// Inclusive bounds that start inverted, so the first room measured sets all four. If no room is
// found they stay inverted, both sizes are negative, and loops from min to max do not run.
struct Box {
  int minI = 1 << 20;
  int minJ = 1 << 20;
  int maxI = -1;
  int maxJ = -1;
  int Width() const { return maxI - minI + 1; }
  int Height() const { return maxJ - minJ + 1; }
};

// If the region is not a rectangle, its box also covers rooms outside it. OpenAll, Pillars, Rooms
// and AddBaffles test rooms with In; Sweep, Spiral and the copying in Mirror go by box coordinates
// alone, so they count on a region that fills its box.
Box BoxOf(const Maze& maze, int region) {
  Box b;
  for (int k = 0; k < maze.RoomCount(); ++k) {
    const Room r = maze.RoomAt(k);
    if (maze.Region(r) != region) continue;
    b.minI = std::min(b.minI, r.i);
    b.maxI = std::max(b.maxI, r.i);
    b.minJ = std::min(b.minJ, r.j);
    b.maxJ = std::max(b.maxJ, r.j);
  }
  return b;
}

// Inside is tested first, so Region is not asked about a room off the grid. Callers can therefore
// pass the result of Step straight in.
bool In(const Maze& maze, int region, Room r) { return maze.Inside(r) && maze.Region(r) == region; }

// The result may lie outside the grid or the region; it has to pass In before it is used as an
// index.
Room Step(Room r, int d) { return {r.i + kDi[d], r.j + kDj[d]}; }

// A perfect maze over the rooms of `region` for which `keep` holds.
template <class Keep>
void Backtrack(Maze& maze, int region, std::mt19937& rng, Keep keep) {
  // Candidates for a random start. The walk spreads only through neighbours that also pass `keep`,
  // so kept rooms with no such link to the start are not reached.
  std::vector<Room> rooms;
  for (int k = 0; k < maze.RoomCount(); ++k) {
    const Room r = maze.RoomAt(k);
    if (maze.Region(r) == region && keep(r)) rooms.push_back(r);
  }
  if (rooms.empty()) return;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(maze.RoomCount()), 0);
  std::vector<Room> stack{
      rooms[static_cast<std::size_t>(RandomBelow(rng, static_cast<int>(rooms.size())))]};
  seen[static_cast<std::size_t>(maze.Index(stack.back()))] = 1;
  // A depth-first walk with its own stack, so a long corridor does not deepen the call stack. The
  // top room is where the corridor now ends.
  while (!stack.empty()) {
    const Room r = stack.back();
    int choices[4];
    int count = 0;
    for (int d = 0; d < 4; ++d) {
      const Room n = Step(r, d);
      if (In(maze, region, n) && keep(n) && !seen[static_cast<std::size_t>(maze.Index(n))]) {
        choices[count++] = d;
      }
    }
    // A dead end: step back to the room before it, which may still have unseen neighbours. The
    // walk is over when the start itself is popped.
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int d = choices[RandomBelow(rng, count)];
    // The passage leads to an unseen room, so it cannot close a loop: n rooms reached means n - 1
    // passages opened.
    maze.SetOpen(r, d, true);
    seen[static_cast<std::size_t>(maze.Index(Step(r, d)))] = 1;
    stack.push_back(Step(r, d));
  }
}

// `count` closed passages between rooms of the region opened at random: shortcuts.
void OpenShortcuts(Maze& maze, int region, int count, std::mt19937& rng) {
  std::vector<std::pair<Room, int>> closed;
  for (int k = 0; k < maze.RoomCount(); ++k) {
    const Room r = maze.RoomAt(k);
    // A room with no open passage is solid, such as a pillar, and must not be joined to the floor.
    // It also means the shape has to be carved first: on an uncarved region the list stays empty.
    if (maze.Region(r) != region || maze.Degree(r) == 0) continue;
    for (int d = 0; d < 2; ++d) {
      const Room n = Step(r, d);
      if (In(maze, region, n) && maze.Degree(n) > 0 && !maze.IsOpen(r, d)) closed.push_back({r, d});
    }
  }
  for (int n = 0; n < count && !closed.empty(); ++n) {
    const std::size_t k =
        static_cast<std::size_t>(RandomBelow(rng, static_cast<int>(closed.size())));
    maze.SetOpen(closed[k].first, closed[k].second, true);
    // Removing the drawn passage keeps it from being counted twice. If `count` exceeds the list,
    // all listed passages are opened and the loop ends.
    closed.erase(closed.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void OpenAll(Maze& maze, int region, const Box& b) {
  for (int i = b.minI; i <= b.maxI; ++i) {
    for (int j = b.minJ; j <= b.maxJ; ++j) {
      for (int d = 0; d < 2; ++d) {
        if (In(maze, region, {i, j}) && In(maze, region, Step({i, j}, d))) {
          maze.SetOpen({i, j}, d, true);
        }
      }
    }
  }
}

// Closes every passage of a room that is open all round, with no pillar beside it (nor
// diagonally), so the floor stays in one piece around it.
void Pillars(Maze& maze, int region, const Box& b, int count, std::mt19937& rng) {
  std::vector<Room> spots;
  for (int i = b.minI + 1; i < b.maxI; ++i) {
    for (int j = b.minJ + 1; j < b.maxJ; ++j) {
      // Degree 4 means all four neighbours are floor. OpenAll has to run before this, or no room
      // would qualify.
      if (In(maze, region, {i, j}) && maze.Degree({i, j}) == 4) spots.push_back({i, j});
    }
  }
  std::vector<Room> placed;
  for (int n = 0; n < count && !spots.empty(); ++n) {
    const std::size_t k =
        static_cast<std::size_t>(RandomBelow(rng, static_cast<int>(spots.size())));
    const Room r = spots[k];
    spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(k));
    bool crowded = false;
    for (Room p : placed)
      crowded = crowded || (std::abs(p.i - r.i) <= 1 && std::abs(p.j - r.j) <= 1);
    bool open = true;
    for (int d = 0; d < 4; ++d) open = open && maze.IsOpen(r, d);
    if (crowded || !open) {
      // A rejected spot does not use up the count. The loop still ends, because each try has
      // already removed its spot from the list. With a pillar at (3, 3), a spot at (4, 4) is
      // refused and one at (5, 3) is accepted.
      --n;
      continue;
    }
    for (int d = 0; d < 4; ++d) maze.SetOpen(r, d, false);
    placed.push_back(r);
  }
}

void Hall(Maze& maze, int region, int pillars, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  OpenAll(maze, region, b);
  Pillars(maze, region, b, pillars, rng);
}

// Blocks of rooms, each an open room, joined by a tree of single doorways.
void Rooms(Maze& maze, int region, int islands, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  // Rooms of two or three rooms a side, the grid of them shifted at random, so that boards
  // of one size differ in their walls and not only in their doorways.
  const int sizeX = b.Width() >= 6 && RandomBelow(rng, 3) > 0 ? 3 : 2;
  // The draw is made only when the region is at least 6 high, and then gives 3 two times in three.
  // Draws come from the shared generator, so adding, dropping or moving one changes later choices
  // for the same seed.
  const int sizeY = b.Height() >= 6 && RandomBelow(rng, 3) > 0 ? 3 : 2;
  const int shiftX = RandomBelow(rng, sizeX);
  const int shiftY = RandomBelow(rng, sizeY);
  // The block count, rounded up with the shift included. Width 7, size 3 and shift 2 give (7 + 2 +
  // 2) / 3 = 3 blocks, of 1, 3 and 3 columns: the shift cuts the first block short.
  const int across = std::max(1, (b.Width() + shiftX + sizeX - 1) / sizeX);
  const int up = std::max(1, (b.Height() + shiftY + sizeY - 1) / sizeY);
  auto blockOf = [&](Room r) {
    const int bi = std::min(across - 1, (r.i - b.minI + shiftX) / sizeX);
    const int bj = std::min(up - 1, (r.j - b.minJ + shiftY) / sizeY);
    return bj * across + bi;
  };
  for (int i = b.minI; i <= b.maxI; ++i) {
    for (int j = b.minJ; j <= b.maxJ; ++j) {
      for (int d = 0; d < 2; ++d) {
        const Room n = Step({i, j}, d);
        if (In(maze, region, {i, j}) && In(maze, region, n) && blockOf({i, j}) == blockOf(n)) {
          maze.SetOpen({i, j}, d, true);
        }
      }
    }
  }
  // The doorways between neighbouring blocks: a random tree over the blocks, plus a
  // second doorway here and there.
  const int blocks = across * up;
  // Candidate doorways for each pair of blocks, filed under the smaller number first so that both
  // orders find the same list. With 6 blocks, the pair 4 and 1 is at 1 * 6 + 4 = 10.
  std::vector<std::vector<std::pair<Room, int>>> doors(static_cast<std::size_t>(blocks * blocks));
  for (int i = b.minI; i <= b.maxI; ++i) {
    for (int j = b.minJ; j <= b.maxJ; ++j) {
      for (int d = 0; d < 2; ++d) {
        const Room n = Step({i, j}, d);
        if (!In(maze, region, {i, j}) || !In(maze, region, n)) continue;
        const int x = blockOf({i, j});
        const int y = blockOf(n);
        if (x != y)
          doors[static_cast<std::size_t>(std::min(x, y) * blocks + std::max(x, y))].push_back(
              {{i, j}, d});
      }
    }
  }
  // Opens one random doorway between two blocks, then empties their list, so a pair gets at most
  // one. A later call for that pair returns false without drawing from the generator.
  auto openDoor = [&](int x, int y) {
    auto& list = doors[static_cast<std::size_t>(std::min(x, y) * blocks + std::max(x, y))];
    if (list.empty()) return false;
    const auto& door =
        list[static_cast<std::size_t>(RandomBelow(rng, static_cast<int>(list.size())))];
    maze.SetOpen(door.first, door.second, true);
    list.clear();
    return true;
  };
  // The same walk as in Backtrack, over blocks instead of rooms.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(blocks), 0);
  std::vector<int> stack{RandomBelow(rng, blocks)};
  seen[static_cast<std::size_t>(stack.back())] = 1;
  while (!stack.empty()) {
    const int x = stack.back();
    int choices[4];
    int count = 0;
    const int bi = x % across;
    const int bj = x / across;
    const int ni[4] = {bi + 1, bi, bi - 1, bi};
    const int nj[4] = {bj, bj + 1, bj, bj - 1};
    for (int d = 0; d < 4; ++d) {
      // The column has to be checked before the number is formed: bi + 1 == across would otherwise
      // give the first block of the next row.
      if (ni[d] < 0 || nj[d] < 0 || ni[d] >= across || nj[d] >= up) continue;
      const int y = nj[d] * across + ni[d];
      if (!seen[static_cast<std::size_t>(y)]) choices[count++] = y;
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int y = choices[RandomBelow(rng, count)];
    openDoor(x, y);
    seen[static_cast<std::size_t>(y)] = 1;
    stack.push_back(y);
  }
  for (int n = 0; n < islands / 2; ++n) {
    const int x = RandomBelow(rng, blocks);
    // The neighbour to the right, or the one above from the last column. With 3 across and 2 up,
    // block 2 pairs with 5, while block 5 gives 8 and is skipped. Pairs the tree has already
    // joined have an empty list, so fewer than islands / 2 doorways may be added.
    const int y = (x % across + 1 < across) ? x + 1 : x + across;
    if (y < blocks) openDoor(x, y);
  }
  // An island in the middle of each large room.
  int left = islands;
  for (int bj = 0; bj < up && left > 0; ++bj) {
    for (int bi = 0; bi < across && left > 0; ++bi) {
      if (sizeX < 3 || sizeY < 3) break;
      // The centre of a 3 by 3 block, moved back by the shift. In a first block cut short it can
      // fall outside the region, which the next test catches.
      const Room mid{b.minI + bi * sizeX + 1 - shiftX, b.minJ + bj * sizeY + 1 - shiftY};
      if (!In(maze, region, mid) || blockOf(mid) != bj * across + bi) continue;
      bool open = true;
      for (int d = 0; d < 4; ++d) open = open && maze.IsOpen(mid, d);
      // All four sides must be open, so a centre lying on the region's edge is passed over. One in
      // three of the rest is left out at random, so fewer islands than asked may appear.
      if (!open || RandomBelow(rng, 3) == 0) continue;
      for (int d = 0; d < 4; ++d) maze.SetOpen(mid, d, false);
      --left;
    }
  }
}

// Corridors one room wide running the length (or the width) of the region, joined at
// alternate ends.
void Sweep(Maze& maze, int region, int shortcuts, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  const bool upright = RandomBelow(rng, 2) == 1;
  const bool flip = RandomBelow(rng, 2) == 1;
  const int lanes = upright ? b.Width() : b.Height();
  const int length = upright ? b.Height() : b.Width();
  // Maps a lane and a position along it to a room, so the loop below serves both orientations.
  auto room = [&](int lane, int at) {
    return upright ? Room{b.minI + lane, b.minJ + at} : Room{b.minI + at, b.minJ + lane};
  };
  const int along = upright ? 1 : 0;
  const int across = upright ? 0 : 1;
  for (int lane = 0; lane < lanes; ++lane) {
    for (int at = 0; at + 1 < length; ++at) maze.SetOpen(room(lane, at), along, true);
    if (lane + 1 < lanes) {
      // Joins switch ends from lane to lane, which makes one winding route. Without `flip`, lane 0
      // meets lane 1 at the far end and lane 1 meets lane 2 at the start. Five lanes of 9 rooms
      // have 5 * 8 + 4 = 44 passages for 45 rooms, so there is no loop until the shortcuts are
      // opened.
      const bool farEnd = (lane % 2 == 0) != flip;
      maze.SetOpen(room(lane, farEnd ? length - 1 : 0), across, true);
    }
  }
  OpenShortcuts(maze, region, shortcuts, rng);
}

// One corridor from the outer ring in to the middle.
void Spiral(Maze& maze, int region, int shortcuts, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  int minI = b.minI, maxI = b.maxI, minJ = b.minJ, maxJ = b.maxJ;
  std::vector<Room> order;
  const bool clockwise = RandomBelow(rng, 2) == 1;
  // Each pass lists one ring from its (minI, minJ) corner, then shrinks the bounds by one on each
  // side. A 3 by 3 region gives the eight outer rooms, then the centre.
  while (minI <= maxI && minJ <= maxJ) {
    std::vector<Room> ring;
    for (int i = minI; i <= maxI; ++i) ring.push_back({i, minJ});
    for (int j = minJ + 1; j <= maxJ; ++j) ring.push_back({maxI, j});
    // In a ring one row high the far side is the row already listed, so it is skipped; the test on
    // maxI does the same for a single column.
    if (maxJ > minJ) {
      for (int i = maxI - 1; i >= minI; --i) ring.push_back({i, maxJ});
    }
    if (maxI > minI) {
      // Stops one room short of the starting corner, at (minI, minJ + 1), which is next to the
      // corner of the ring inside it.
      for (int j = maxJ - 1; j > minJ; --j) ring.push_back({minI, j});
    }
    if (clockwise) {
      // The same ring walked the other way round from its corner.
      std::reverse(ring.begin() + 1, ring.end());
    }
    order.insert(order.end(), ring.begin(), ring.end());
    ++minI;
    --maxI;
    ++minJ;
    --maxJ;
  }
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const Room a = order[k];
    const Room c = order[k + 1];
    for (int d = 0; d < 4; ++d) {
      // Finds the direction that leads from a to c, since the list holds rooms and not steps.
      if (Step(a, d) == c) maze.SetOpen(a, d, true);
    }
  }
  OpenShortcuts(maze, region, shortcuts, rng);
}

void Mirror(Maze& maze, int region, int joins, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  // Reflects a column within the box: with columns 0 to 4, 1 becomes 3. A passage from i to i + 1
  // becomes one from m(i + 1) to m(i), so its copy is opened from m(i + 1).
  auto m = [&](int i) { return b.minI + b.maxI - i; };
  if (b.Width() % 2 != 0) {
    // An odd width: the middle column is a spine of its own, carved with the left half and
    // met by the mirrored right half wherever the left half meets it.
    const int mid = b.minI + b.Width() / 2;
    Backtrack(maze, region, rng, [&](Room r) { return r.i <= mid; });
    // Stops before the spine, which is its own mirror image. Where two spine rooms are linked only
    // by way of the left half, the copy adds a second way round, so the result can have loops.
    for (int i = b.minI; i < mid; ++i) {
      for (int j = b.minJ; j <= b.maxJ; ++j) {
        if (maze.IsOpen({i, j}, 0)) maze.SetOpen({m(i + 1), j}, 0, true);
        if (maze.IsOpen({i, j}, 1)) maze.SetOpen({m(i), j}, 1, true);
      }
    }
    // The halves already meet through the spine, so `joins` has no effect at an odd width.
    return;
  }
  const int mid = b.minI + b.Width() / 2;  // first column of the right half
  Backtrack(maze, region, rng, [&](Room r) { return r.i < mid; });
  for (int i = b.minI; i < mid; ++i) {
    for (int j = b.minJ; j <= b.maxJ; ++j) {
      // The passage from mid - 1 to mid crosses the middle and mirrors onto itself, so it is left
      // to the openings made below.
      if (i + 1 < mid && maze.IsOpen({i, j}, 0)) maze.SetOpen({m(i + 1), j}, 0, true);
      if (maze.IsOpen({i, j}, 1)) maze.SetOpen({m(i), j}, 1, true);
    }
  }
  // Down the middle: at the bottom (the clock measures the board's margin there), and a
  // few rows more.
  maze.SetOpen({mid - 1, b.minJ}, 0, true);
  // The rows are drawn from above the bottom one and may repeat, so `joins` is an upper limit.
  // Each new opening beyond the bottom one makes a loop across the middle.
  for (int n = 0; n < joins; ++n) {
    maze.SetOpen({mid - 1, b.minJ + 1 + RandomBelow(rng, std::max(1, b.Height() - 1))}, 0, true);
  }
}

}  // namespace

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::MAZE:
      return "maze";
    case Shape::HALL:
      return "hall";
    case Shape::ROOMS:
      return "rooms";
    case Shape::SWEEP:
      return "sweep";
    case Shape::SPIRAL:
      return "spiral";
    case Shape::MIRROR:
      return "mirror";
  }
  // Reached only by a value that is not one of the listed enumerators.
  return "maze";
}

// Only closes passages, so it has to run after the region is carved. A region under 3 wide is left
// alone, because the two-room gap would take its full width.
void AddBaffles(Maze& maze, int region, int count, std::mt19937& rng) {
  const Box b = BoxOf(maze, region);
  if (count <= 0 || b.Width() < 3) return;
  bool fromLeft = RandomBelow(rng, 2) == 1;
  constexpr int kGap = 2;
  for (int k = 0; k < count; ++k) {
    // Spaces the walls evenly; each stands between row j and row j + 1. Height 9 with 2 walls
    // gives 9 / 3 - 1 = 2 and 18 / 3 - 1 = 5, so three bands of three rows.
    const int j = b.minJ + (k + 1) * b.Height() / (count + 1) - 1;
    if (j < b.minJ || j >= b.maxJ) continue;
    for (int i = b.minI; i <= b.maxI; ++i) {
      // The gap is at the end opposite the wall's root: with columns 0 to 4 and a wall from the
      // left, columns 3 and 4 stay as they were.
      const bool inGap = fromLeft ? i > b.maxI - kGap : i < b.minI + kGap;
      if (!inGap && In(maze, region, {i, j}) && In(maze, region, {i, j + 1})) {
        maze.SetOpen({i, j}, 1, false);
      }
    }
    fromLeft = !fromLeft;
  }
}

// `islands` depends on the shape: shortcuts for MAZE, SWEEP and SPIRAL, pillars for HALL, extra
// joins for MIRROR, and for ROOMS both islands and, halved, extra doorways. No carver clears the
// region first, so passages already open can remain in the result.
void CarveShape(Maze& maze, int region, Shape shape, int islands, std::mt19937& rng) {
  switch (shape) {
    case Shape::MAZE:
      Backtrack(maze, region, rng, [](Room) { return true; });
      OpenShortcuts(maze, region, islands, rng);
      return;
    case Shape::HALL:
      Hall(maze, region, islands, rng);
      return;
    case Shape::ROOMS:
      Rooms(maze, region, islands, rng);
      return;
    case Shape::SWEEP:
      Sweep(maze, region, islands, rng);
      return;
    case Shape::SPIRAL:
      Spiral(maze, region, islands, rng);
      return;
    case Shape::MIRROR:
      Mirror(maze, region, islands, rng);
      return;
  }
}

}  // namespace tw
