// SPDX-License-Identifier: MIT
#include "LevelDesign.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>

#include "Maze.h"

namespace tw {

namespace {

// Rooms already holding a piece, so that no two pieces share one.
// From maps this many pixels high, cells are small enough for the top row of rooms to
// hide under the clock.
constexpr int kHeightUnderTheClock = 22;
// Mode two: at most this share of the way from the key to the exit may run back along the
// way that led to the key.
constexpr double kMostRetraced = 0.5;

class Taken {
 public:
  explicit Taken(const Maze& maze) : used_(static_cast<std::size_t>(maze.RoomCount()), 0) {}
  bool Has(const Maze& maze, Room r) const {
    return used_[static_cast<std::size_t>(maze.Index(r))];
  }
  void Add(const Maze& maze, Room r) { used_[static_cast<std::size_t>(maze.Index(r))] = 1; }

 private:
  std::vector<std::uint8_t> used_;
};

struct Placed {
  PieceKind kind;
  Room room;
};

int At(const std::vector<int>& dist, const Maze& maze, Room r) {
  return dist[static_cast<std::size_t>(maze.Index(r))];
}

std::vector<Room> RoomsOf(const Maze& maze, int region) {
  std::vector<Room> out;
  for (int k = 0; k < maze.RoomCount(); ++k) {
    if (maze.Region(maze.RoomAt(k)) == region) out.push_back(maze.RoomAt(k));
  }
  return out;
}

// The room farthest from `from` (ties: the first in room order), among `candidates`.
Room Farthest(const Maze& maze, Room from, const std::vector<Room>& candidates) {
  std::vector<int> dist = maze.Distances(from);
  Room best = from;
  int bestDist = -1;
  for (Room r : candidates) {
    if (At(dist, maze, r) > bestDist) {
      bestDist = At(dist, maze, r);
      best = r;
    }
  }
  return best;
}

// Two rooms of a region about as far apart as any: farthest from a random room, then the
// farthest from that one.
std::pair<Room, Room> FarPair(const Maze& maze, int region, const Taken& taken, std::mt19937& rng) {
  std::vector<Room> rooms;
  for (Room r : RoomsOf(maze, region)) {
    if (!taken.Has(maze, r)) rooms.push_back(r);
  }
  Room seed = rooms[static_cast<std::size_t>(RandomBelow(rng, static_cast<int>(rooms.size())))];
  Room a = Farthest(maze, seed, rooms);
  Room b = Farthest(maze, a, rooms);
  if (RandomBelow(rng, 2) == 1) std::swap(a, b);
  return {a, b};
}

// Distance of every room from the nearest room of `path`.
std::vector<int> DistancesFromPath(const Maze& maze, const std::vector<Room>& path) {
  std::vector<int> best(static_cast<std::size_t>(maze.RoomCount()), -1);
  for (Room p : path) {
    std::vector<int> d = maze.Distances(p);
    for (std::size_t i = 0; i < best.size(); ++i) {
      if (d[i] >= 0 && (best[i] < 0 || d[i] < best[i])) best[i] = d[i];
    }
  }
  return best;
}

void Append(std::vector<Room>& to, const std::vector<Room>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

bool Contains(const std::vector<Room>& rooms, Room r) {
  return std::find(rooms.begin(), rooms.end(), r) != rooms.end();
}

class Builder {
 public:
  Builder(const LevelRecipe& recipe, Mode mode, unsigned seed)
      : recipe_(recipe),
        mode_(mode),
        rng_(seed),
        maze_(recipe.columns, recipe.rows, recipe.corridor),
        taken_(maze_) {}

  bool Build(LevelMap& out) {
    KeepClearOfTheClock();
    Layout();
    CarveShape(maze_, 0, recipe_.shape, recipe_.islands, rng_);
    if (recipe_.shape == Shape::HALL) AddBaffles(maze_, 0, recipe_.baffles, rng_);
    if (Bridge() || Halves()) {
      CarveShape(maze_, 1, Bridge() ? recipe_.chamberShape : recipe_.shape, recipe_.islands, rng_);
    }
    if (recipe_.braid > 0) maze_.Braid(rng_, recipe_.braid);
    if (recipe_.loops > 0) maze_.AddLoops(rng_, recipe_.loops);
    // Pillars and islands are rooms shut all round: nothing can stand there.
    for (int k = 0; k < maze_.RoomCount(); ++k) {
      if (maze_.Degree(maze_.RoomAt(k)) == 0) taken_.Add(maze_, maze_.RoomAt(k));
    }
    if (!PlaceStartsAndExits() || !PlaceKey() || !PlaceBoosts() || !PlaceTeleports()) {
      return false;
    }
    out.route = Measure();
    // Keys: the way back from the key must not be the way out to it.
    if (out.route.retraced > kMostRetraced) return false;
    out.image = maze_.Draw();
    for (const Placed& p : placed_) DrawPiece(out.image, maze_.PixelOf(p.room), p.kind);
    out.summary = Summary();
    return true;
  }

 private:
  bool Bridge() const { return recipe_.teleports == TeleportUse::BRIDGE; }
  bool Halves() const { return recipe_.balls > 1 && recipe_.splitBalls && mode_ == Mode::ONE; }

  void Put(PieceKind kind, Room r) {
    placed_.push_back({kind, r});
    taken_.Add(maze_, r);
  }

  // On the larger boards the top row of rooms lies under the clock and the buttons along
  // the top of the screen: no piece goes there, where the player could not see it.
  void KeepClearOfTheClock() {
    if (maze_.ImageHeight() < kHeightUnderTheClock) return;
    for (int i = 0; i < maze_.Columns(); ++i) taken_.Add(maze_, {i, maze_.Rows() - 1});
  }

  // Regions: a bridge level is cut into a start band and a landing band (the start band
  // below or above at random); a level with a ball in each half is cut across the middle.
  // Never down the middle: the clock measures the board's edge up the screen's middle
  // column, and a dividing wall standing on the bottom border there would mislead it.
  void Layout() {
    if (Bridge()) {
      const int rows = recipe_.rows;
      int split = rows * 2 / 5 + RandomBelow(rng_, std::max(1, rows / 5 + 1));
      split = std::clamp(split, 2, rows - 2);
      startOnTop_ = RandomBelow(rng_, 2) == 1;
      for (int k = 0; k < maze_.RoomCount(); ++k) {
        Room r = maze_.RoomAt(k);
        bool lower = r.j < split;
        maze_.SetRegion(r, (lower != startOnTop_) ? 0 : 1);
      }
    } else if (Halves()) {
      const int half = recipe_.rows / 2;
      for (int k = 0; k < maze_.RoomCount(); ++k) {
        Room r = maze_.RoomAt(k);
        maze_.SetRegion(r, r.j < half ? 0 : 1);
      }
    }
  }

  bool PlaceStartsAndExits() {
    if (Halves()) {
      for (int region = 0; region < 2; ++region) {
        auto [a, b] = FarPair(maze_, region, taken_, rng_);
        Put(PieceKind::BALL, a);
        Put(PieceKind::EXIT, b);
        Append(route_, maze_.Path(a, b));
        legs_.push_back(maze_.Path(a, b));
        goalStarts_.push_back(a);
      }
      exit_ = placed_.back().room;
      return true;
    }
    if (Bridge()) {
      // Start band: the ball at one end, the teleports as far from it as can be.
      auto [a, b] = FarPair(maze_, 0, taken_, rng_);
      (void)b;
      Put(PieceKind::BALL, a);
      std::vector<Room> startDead = maze_.DeadEnds(0);
      if (static_cast<int>(startDead.size()) < recipe_.teleportCount + 1) {
        // An open chamber: its far corners will do.
        for (Room r : RoomsOf(maze_, 0)) {
          if (maze_.Degree(r) == 2) startDead.push_back(r);
        }
      }
      std::vector<int> fromBall = maze_.Distances(a);
      std::sort(startDead.begin(), startDead.end(),
                [&](Room x, Room y) { return At(fromBall, maze_, x) > At(fromBall, maze_, y); });
      int wanted = recipe_.teleportCount;
      for (Room r : startDead) {
        if (wanted == 0) break;
        if (taken_.Has(maze_, r)) continue;
        Put(PieceKind::TELEPORT, r);
        teleports_.push_back(r);
        if (teleports_.size() == 1) {
          Append(route_, maze_.Path(a, r));
          legs_.push_back(maze_.Path(a, r));
        }
        --wanted;
      }
      if (wanted > 0) return false;
      // Landing band: a teleport exit at one end, the exit at the other, more teleport
      // exits at dead ends about as far from the exit.
      auto [l, e] = FarPair(maze_, 1, taken_, rng_);
      Put(PieceKind::TELEPORT_EXIT, l);
      Put(PieceKind::EXIT, e);
      landingsPlaced_.push_back(l);
      exit_ = e;
      if (!PlaceMoreLandings(1, recipe_.landings - 1, e)) return false;
      goalStarts_.push_back(l);
      Append(route_, maze_.Path(l, e));
      legs_.push_back(maze_.Path(l, e));
      return true;
    }
    // One maze for everyone.
    auto [a, b] = FarPair(maze_, 0, taken_, rng_);
    if (recipe_.exitNear && mode_ == Mode::TWO) {
      // Hidden in plain sight: the exit a few rooms from the ball as the crow flies, but
      // far by the corridors, and the key elsewhere: seen at once, reached the long way.
      std::vector<int> fromBall = maze_.Distances(a);
      const int span = At(fromBall, maze_, b);
      Room near = b;
      int bestScore = -(1 << 30);
      for (Room r : RoomsOf(maze_, 0)) {
        const int walk = At(fromBall, maze_, r);
        if (taken_.Has(maze_, r) || walk * 2 < span) continue;
        const int crow = std::abs(r.i - a.i) + std::abs(r.j - a.j);
        if (crow < 2) continue;
        const int score = walk - 4 * crow;
        if (score > bestScore) {
          bestScore = score;
          near = r;
        }
      }
      b = near;
    }
    Put(PieceKind::BALL, a);
    Put(PieceKind::EXIT, b);
    exit_ = b;
    goalStarts_.push_back(a);
    Append(route_, maze_.Path(a, b));
    legs_.push_back(maze_.Path(a, b));
    if (recipe_.balls > 1) {
      std::vector<int> fromExit = maze_.Distances(b);
      std::vector<int> fromBall = maze_.Distances(a);
      // The second ball starts in a dead end of its own, well away from the first ball and
      // from the exit, but not at the far end of everything: one tilt moves both, and the
      // second run comes on top of the first.
      const int span = At(fromExit, maze_, a);
      const int target = std::max(2, span * 9 / 20);
      Room best = a;
      int bestMiss = 1 << 30;
      for (Room d : maze_.DeadEnds(0)) {
        if (taken_.Has(maze_, d) || At(fromBall, maze_, d) * 10 < span * 3) continue;
        const int miss = std::abs(At(fromExit, maze_, d) - target);
        if (At(fromExit, maze_, d) >= 2 && miss < bestMiss) {
          bestMiss = miss;
          best = d;
        }
      }
      if (best == a) return false;
      Put(PieceKind::BALL, best);
      goalStarts_.push_back(best);
      Append(route_, maze_.Path(best, b));
      legs_.push_back(maze_.Path(best, b));
    }
    return true;
  }

  // Extra teleport exits in `region`: dead ends far from the exit and from one another, so
  // that every draw of a teleport leads to a similar run.
  bool PlaceMoreLandings(int region, int count, Room exit) {
    if (count <= 0) return true;
    std::vector<Room> dead = maze_.DeadEnds(region);
    if (static_cast<int>(dead.size()) < count + 2) {
      for (Room r : RoomsOf(maze_, region)) {
        if (maze_.Degree(r) == 2) dead.push_back(r);
      }
    }
    std::vector<int> fromExit = maze_.Distances(exit);
    std::sort(dead.begin(), dead.end(),
              [&](Room x, Room y) { return At(fromExit, maze_, x) > At(fromExit, maze_, y); });
    const int far = At(fromExit, maze_, landingsPlaced_.front());
    for (Room d : dead) {
      if (count == 0) break;
      if (taken_.Has(maze_, d) || At(fromExit, maze_, d) * 3 < far * 2) continue;
      bool apart = true;
      for (Room l : landingsPlaced_) {
        std::vector<int> fromLanding = maze_.Distances(l);
        apart = apart && At(fromLanding, maze_, d) * 4 >= far;
      }
      if (!apart) continue;
      Put(PieceKind::TELEPORT_EXIT, d);
      landingsPlaced_.push_back(d);
      --count;
    }
    return count == 0;
  }

  bool PlaceKey() {
    if (mode_ != Mode::TWO) return true;
    // The key lies on the way from where the run to the exit starts: the ball, or in a
    // bridge level the first teleport exit (a teleport puts the key back, so it must lie
    // beyond the teleports).
    const Room from = goalStarts_.back();
    std::vector<Room> path = maze_.Path(from, exit_);
    if (path.size() < 3) return false;
    Room key = path[path.size() / 2];
    if (recipe_.key == KeyPlace::ON_PATH) {
      if (taken_.Has(maze_, key)) return false;
      Put(PieceKind::KEY, key);
      return true;
    }
    std::vector<int> detour = DistancesFromPath(maze_, path);
    std::vector<int> fromStart = maze_.Distances(from);
    std::vector<int> fromExit = maze_.Distances(exit_);
    const int region = maze_.Region(from);
    std::vector<std::pair<int, Room>> scored;
    if (recipe_.key == KeyPlace::SEEN) {
      // In sight of the ball, a few rooms away across the walls, but far by the corridors:
      // the player sees the key at once and has to find the long way to it.
      const int span = At(fromStart, maze_, exit_);
      for (Room r : RoomsOf(maze_, region)) {
        const int walk = At(fromStart, maze_, r);
        const int crow = std::abs(r.i - from.i) + std::abs(r.j - from.j);
        if (taken_.Has(maze_, r) || Contains(path, r) || walk < 0 || crow < 2 || crow > 4) continue;
        if (walk * 2 < span || walk < 3 * crow) continue;
        scored.push_back({walk - 4 * crow, r});
      }
    }
    const int longest = std::max(3, static_cast<int>(path.size()) / 3);
    for (Room d : maze_.DeadEnds(region)) {
      if (taken_.Has(maze_, d) || Contains(path, d)) continue;
      const int off = At(detour, maze_, d);
      if (recipe_.key == KeyPlace::SEEN) break;
      if (recipe_.key == KeyPlace::BRANCH) {
        if (off < 2 || off > longest) continue;
        scored.push_back({off, d});
      } else {
        scored.push_back({At(fromStart, maze_, d) + At(fromExit, maze_, d), d});
      }
    }
    if (scored.empty() && recipe_.key == KeyPlace::FAR) {
      // No dead ends (an open floor, a sweep): the room farthest from both ends of the way.
      for (Room d : RoomsOf(maze_, region)) {
        if (taken_.Has(maze_, d) || Contains(path, d) || At(fromStart, maze_, d) < 0) continue;
        scored.push_back({At(fromStart, maze_, d) + At(fromExit, maze_, d), d});
      }
    }
    if (scored.empty()) return false;
    std::sort(scored.begin(), scored.end(),
              [](const auto& x, const auto& y) { return x.first > y.first; });
    const int pick = RandomBelow(rng_, std::min(3, static_cast<int>(scored.size())));
    key = scored[static_cast<std::size_t>(pick)].second;
    Put(PieceKind::KEY, key);
    Append(route_, maze_.Path(from, key));
    Append(route_, maze_.Path(key, exit_));
    // The last leg now runs by way of the key.
    legs_.back() = maze_.Path(from, key);
    legs_.push_back(maze_.Path(key, exit_));
    keyLegs_ = true;
    return true;
  }

  // Detours: boosts at the ends of side branches two to four rooms off the route, a trip a
  // quick player wins time on. Every other family keeps its boosts on the route or one room
  // beside it, a pickup rather than a choice, so that only detours play as detours.
  bool PlaceBoosts() {
    int wanted = recipe_.boosts;
    if (wanted == 0) return true;
    std::vector<int> detour = DistancesFromPath(maze_, route_);
    std::vector<Room> near;
    for (int k = 0; k < maze_.RoomCount(); ++k) {
      Room r = maze_.RoomAt(k);
      const int off = At(detour, maze_, r);
      if (taken_.Has(maze_, r) || off < 0 || r == exit_) continue;
      if (recipe_.detours ? maze_.Degree(r) == 1 && off >= 2 && off <= 4 : off == 1) {
        near.push_back(r);
      }
    }
    if (!recipe_.detours && static_cast<int>(near.size()) < wanted) {
      for (std::size_t i = 1; i < route_.size(); i += 3) {
        if (!taken_.Has(maze_, route_[i]) && route_[i] != exit_ && !Contains(near, route_[i])) {
          near.push_back(route_[i]);
        }
      }
    }
    std::vector<Room> chosen;
    while (wanted > 0 && !near.empty()) {
      // The candidate farthest from the boosts already placed, so they do not bunch up.
      std::size_t best = static_cast<std::size_t>(RandomBelow(rng_, static_cast<int>(near.size())));
      if (!chosen.empty()) {
        int bestGap = -1;
        for (std::size_t i = 0; i < near.size(); ++i) {
          int gap = 1 << 30;
          for (Room c : chosen) {
            std::vector<int> d = maze_.Distances(c);
            int v = At(d, maze_, near[i]);
            gap = std::min(gap, v < 0 ? 1 << 20 : v);
          }
          if (gap > bestGap) {
            bestGap = gap;
            best = i;
          }
        }
      }
      chosen.push_back(near[best]);
      Put(PieceKind::TIME_BOOST, near[best]);
      near.erase(near.begin() + static_cast<std::ptrdiff_t>(best));
      --wanted;
    }
    return wanted == 0;
  }

  // The rooms of a shortest path from `a` to `b` that keeps out of `avoid` (empty when
  // there is none).
  std::vector<Room> PathAvoiding(Room a, Room b, const std::vector<Room>& avoid) const {
    std::vector<int> dist(static_cast<std::size_t>(maze_.RoomCount()), -1);
    std::deque<Room> queue{b};
    dist[static_cast<std::size_t>(maze_.Index(b))] = 0;
    while (!queue.empty()) {
      const Room r = queue.front();
      queue.pop_front();
      for (Room n : maze_.Neighbours(r)) {
        int& d = dist[static_cast<std::size_t>(maze_.Index(n))];
        if (d >= 0 || Contains(avoid, n)) continue;
        d = At(dist, maze_, r) + 1;
        queue.push_back(n);
      }
    }
    std::vector<Room> path;
    if (Contains(avoid, a) || At(dist, maze_, a) < 0) return path;
    for (Room r = a;;) {
      path.push_back(r);
      if (r == b) break;
      for (Room n : maze_.Neighbours(r)) {
        if (At(dist, maze_, n) == At(dist, maze_, r) - 1) {
          r = n;
          break;
        }
      }
    }
    return path;
  }

  // Mode two: the first trap stands on the shortest way from the key to the exit, where a
  // careless run takes it and loses the key; the way round it keeps the key. More traps
  // stand on that way or beside it. The route is measured along the way round.
  bool PlaceKeyTraps() {
    const Room key = legs_[legs_.size() - 2].back();
    const Room from = legs_[legs_.size() - 2].front();
    const std::vector<Room> careless = legs_.back();
    auto keepsTheWay = [&](const std::vector<Room>& blocked) {
      return !PathAvoiding(from, key, blocked).empty() &&
             !PathAvoiding(key, exit_, blocked).empty();
    };
    std::vector<Room> on, beside;
    for (std::size_t k = 2; k + 2 < careless.size(); ++k) {
      const Room r = careless[k];
      if (!taken_.Has(maze_, r) && keepsTheWay({r})) on.push_back(r);
      for (Room n : maze_.Neighbours(r)) {
        if (!taken_.Has(maze_, n) && !Contains(careless, n) && !Contains(beside, n) &&
            keepsTheWay({n})) {
          beside.push_back(n);
        }
      }
    }
    if (on.empty()) return false;
    std::vector<Room> traps;
    const Room first = on[static_cast<std::size_t>(RandomBelow(rng_, static_cast<int>(on.size())))];
    traps.push_back(first);
    std::vector<Room> more = on;
    Append(more, beside);
    while (static_cast<int>(traps.size()) < recipe_.teleportCount && !more.empty()) {
      const std::size_t k =
          static_cast<std::size_t>(RandomBelow(rng_, static_cast<int>(more.size())));
      const Room r = more[k];
      more.erase(more.begin() + static_cast<std::ptrdiff_t>(k));
      std::vector<Room> with = traps;
      with.push_back(r);
      bool apart = true;
      for (Room t : traps) apart = apart && std::abs(t.i - r.i) + std::abs(t.j - r.j) > 1;
      if (!Contains(traps, r) && apart && keepsTheWay(with)) traps.push_back(r);
    }
    if (static_cast<int>(traps.size()) < recipe_.teleportCount) return false;
    for (Room t : traps) {
      Put(PieceKind::TELEPORT, t);
      teleports_.push_back(t);
    }
    legs_[legs_.size() - 2] = PathAvoiding(from, key, traps);
    legs_.back() = PathAvoiding(key, exit_, traps);
    return true;
  }

  bool PlaceTeleports() {
    if (recipe_.teleports != TeleportUse::DETOUR) return true;
    if (mode_ == Mode::TWO && keyLegs_) {
      if (!PlaceKeyTraps()) return false;
      return PlaceTrapLandings();
    }
    // Teleports at the ends of side branches that the route does not need: a wrong turn.
    std::vector<int> detour = DistancesFromPath(maze_, route_);
    std::vector<std::pair<int, Room>> traps;
    for (Room d : maze_.DeadEnds()) {
      const int off = At(detour, maze_, d);
      if (taken_.Has(maze_, d) || off < 2) continue;
      traps.push_back({off, d});
    }
    if (static_cast<int>(traps.size()) < recipe_.teleportCount) {
      // Open floors have few dead ends: a corner of a room off the way will do.
      for (int k = 0; k < maze_.RoomCount(); ++k) {
        const Room r = maze_.RoomAt(k);
        const int off = At(detour, maze_, r);
        if (taken_.Has(maze_, r) || maze_.Degree(r) != 2 || off < 2) continue;
        traps.push_back({off + 100, r});
      }
    }
    if (static_cast<int>(traps.size()) < recipe_.teleportCount) return false;
    // Short branches: the trap should look like the way on, not be a long walk away.
    std::sort(traps.begin(), traps.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Room> pool;
    for (std::size_t i = 0;
         i < traps.size() && pool.size() < static_cast<std::size_t>(recipe_.teleportCount * 3);
         ++i) {
      pool.push_back(traps[i].second);
    }
    for (int n = 0; n < recipe_.teleportCount; ++n) {
      std::size_t k = static_cast<std::size_t>(RandomBelow(rng_, static_cast<int>(pool.size())));
      Put(PieceKind::TELEPORT, pool[k]);
      teleports_.push_back(pool[k]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return PlaceTrapLandings();
  }

  // Teleport exits far from the exit (a wrong turn costs), away from the teleports.
  bool PlaceTrapLandings() {
    std::vector<int> fromExit = maze_.Distances(exit_);
    std::vector<std::pair<int, Room>> spots;
    for (int k = 0; k < maze_.RoomCount(); ++k) {
      Room r = maze_.RoomAt(k);
      if (taken_.Has(maze_, r) || maze_.Degree(r) > 2) continue;
      bool besideTeleport = false;
      for (Room t : teleports_) {
        std::vector<int> d = maze_.Distances(t);
        besideTeleport = besideTeleport || At(d, maze_, r) < 3;
      }
      if (besideTeleport || At(fromExit, maze_, r) < 0) continue;
      spots.push_back({At(fromExit, maze_, r), r});
    }
    std::sort(spots.begin(), spots.end(),
              [](const auto& x, const auto& y) { return x.first > y.first; });
    int wanted = recipe_.landings;
    const std::size_t window = std::max<std::size_t>(1, spots.size() / 4);
    while (wanted > 0 && !spots.empty()) {
      std::size_t k = static_cast<std::size_t>(
          RandomBelow(rng_, static_cast<int>(std::min(window, spots.size()))));
      Room r = spots[k].second;
      spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(k));
      if (taken_.Has(maze_, r)) continue;
      Put(PieceKind::TELEPORT_EXIT, r);
      --wanted;
    }
    return wanted == 0;
  }

  // A room where the floor opens out on both sides (an open square of four rooms around
  // it): a player rolls across a floor there rather than choosing a corridor.
  bool OnOpenFloor(Room r) const {
    for (int dx : {0, 2}) {
      for (int dy : {1, 3}) {
        const Room a = {r.i + (dx == 0 ? 1 : -1), r.j};
        const Room b = {r.i, r.j + (dy == 1 ? 1 : -1)};
        if (maze_.Inside(a) && maze_.Inside(b) && maze_.IsOpen(r, dx) && maze_.IsOpen(r, dy) &&
            maze_.IsOpen(a, dy) && maze_.IsOpen(b, dx)) {
          return true;
        }
      }
    }
    return false;
  }

  RouteFigures Measure() const {
    RouteFigures f;
    const int step = maze_.Corridor() + 1;
    std::vector<std::uint8_t> counted(static_cast<std::size_t>(maze_.RoomCount()), 0);
    for (const std::vector<Room>& leg : legs_) {
      if (leg.size() < 2) continue;
      f.cells += static_cast<int>(leg.size() - 1) * step;
      for (std::size_t k = 0; k + 1 < leg.size(); ++k) {
        const Room r = leg[k];
        if (k > 0) {
          const Room p = leg[k - 1];
          const Room n = leg[k + 1];
          const bool straight = (n.i - r.i == r.i - p.i) && (n.j - r.j == r.j - p.j);
          f.turns += straight ? 0 : 1;
        }
        std::uint8_t& seen = counted[static_cast<std::size_t>(maze_.Index(r))];
        if (!seen && maze_.Degree(r) >= 3 && !OnOpenFloor(r)) ++f.decisions;
        seen = 1;
      }
    }
    if (keyLegs_ && legs_.size() >= 2) {
      const std::vector<Room>& out = legs_[legs_.size() - 2];
      const std::vector<Room>& back = legs_.back();
      int shared = 0;
      for (std::size_t k = 1; k < back.size(); ++k) shared += Contains(out, back[k]) ? 1 : 0;
      f.retraced =
          back.size() > 1 ? static_cast<double>(shared) / static_cast<double>(back.size() - 1) : 0;
    }
    return f;
  }

  std::string Summary() const {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    for (const Placed& p : placed_) ++counts[static_cast<int>(p.kind)];
    char buf[160];
    std::snprintf(buf, sizeof buf, "%dx%d %s, corridors %d wide", maze_.ImageWidth(),
                  maze_.ImageHeight(), FamilyOf(recipe_).c_str(), maze_.Corridor());
    std::string s = buf;
    auto add = [&](int n, const char* one, const char* many) {
      if (n == 0) return;
      s += ", " + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(counts[static_cast<int>(PieceKind::BALL)], "ball", "balls");
    add(counts[static_cast<int>(PieceKind::TIME_BOOST)], "time boost", "time boosts");
    add(counts[static_cast<int>(PieceKind::TELEPORT)], "teleport", "teleports");
    add(counts[static_cast<int>(PieceKind::TELEPORT_EXIT)], "teleport exit", "teleport exits");
    if (mode_ == Mode::TWO) s += ", key";
    return s;
  }

  const LevelRecipe& recipe_;
  Mode mode_;
  std::mt19937 rng_;
  Maze maze_;
  Taken taken_;
  std::vector<Placed> placed_;
  std::vector<Room> route_;              // rooms a winning run passes through
  std::vector<std::vector<Room>> legs_;  // the intended route, leg by leg, in order
  bool keyLegs_ = false;                 // its last two legs: to the key, then to the exit
  std::vector<Room> goalStarts_;         // where the final run to the exit begins
  std::vector<Room> teleports_;
  std::vector<Room> landingsPlaced_;
  Room exit_;
  bool startOnTop_ = false;
};

}  // namespace

std::string FamilyOf(const LevelRecipe& recipe) {
  if (recipe.balls > 1) return "two balls";
  if (recipe.teleports == TeleportUse::BRIDGE) return "chambers";
  if (recipe.detours) return "detours";
  return ShapeName(recipe.shape);
}

bool BuildLevel(const LevelRecipe& recipe, Mode mode, unsigned seed, LevelMap& out) {
  Builder builder(recipe, mode, seed);
  return builder.Build(out);
}

}  // namespace tw
