// SPDX-License-Identifier: MIT
#include "LevelSignature.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Maze.h"

namespace tw {

namespace {

// A boost is worth the trip when the way there and back takes a quick player (the bot's
// pace on the shipped boards, about six cells a second) less than the five seconds it gives.
constexpr double kQuickCellsPerSecond = 6.0;
constexpr double kBoostSeconds = 5.0;
// Two balls: the second ball's way home at least this share of the first's, and the two
// routes wanting different ways at this share of the first ball's moves or more.
constexpr double kLeastSecondRoute = 0.3;
constexpr double kLeastInterference = 0.6;
// Symmetry needs a few decisions to mean anything.
constexpr int kFewestDecisions = 4;

bool IsBlack(const Color& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1; }

// The largest room pitch (corridor + 1) whose grid holds every black pixel: wall pixels lie
// only on the grid's lines, and each wall between two rooms is all black or all white.
int PitchOf(const Image& map) {
  for (int p = 4; p >= 2; --p) {
    if (map.width() % p != 0 || map.height() % p != 0) continue;
    bool fits = true;
    for (int y = 0; y < map.height() && fits; ++y) {
      for (int x = 0; x < map.width() && fits; ++x) {
        if (IsBlack(map.GetPixel(x, y)) && x % p != 0 && y % p != 0) fits = false;
      }
    }
    for (int y = 0; y < map.height() && fits; y += p) {
      for (int x = 0; x < map.width() && fits; x += p) {
        // The wall right of room (x / p, y / p) and the one above it.
        for (int dir = 0; dir < 2 && fits; ++dir) {
          int black = 0;
          for (int k = 1; k < p; ++k) {
            const int px = dir == 0 ? x + p : x + k;
            const int py = dir == 0 ? y + k : y + p;
            if (px < map.width() && py < map.height()) black += IsBlack(map.GetPixel(px, py));
          }
          fits = black == 0 || black == p - 1;
        }
      }
    }
    if (fits) return p;
  }
  return 0;
}

struct Read {
  Maze maze{1, 1};
  std::vector<Room> balls, exits, boosts, teleports, landings, keys;
};

bool ReadRooms(const Image& map, Read& out) {
  const int p = PitchOf(map);
  if (p == 0) return false;
  Maze maze(map.width() / p, map.height() / p, p - 1);
  for (int k = 0; k < maze.RoomCount(); ++k) {
    const Room r = maze.RoomAt(k);
    const int x = r.i * p;
    const int y = r.j * p;
    if (r.i + 1 < maze.Columns()) maze.SetOpen(r, 0, !IsBlack(map.GetPixel(x + p, y + 1)));
    if (r.j + 1 < maze.Rows()) maze.SetOpen(r, 1, !IsBlack(map.GetPixel(x + 1, y + p)));
    for (int dy = 1; dy < p; ++dy) {
      for (int dx = 1; dx < p; ++dx) {
        const Color c = map.GetPixel(x + dx, y + dy);
        if (c == Color::White() || IsBlack(c)) continue;
        const struct {
          PieceKind kind;
          std::vector<Room>* list;
        } kinds[] = {{PieceKind::BALL, &out.balls},
                     {PieceKind::EXIT, &out.exits},
                     {PieceKind::TIME_BOOST, &out.boosts},
                     {PieceKind::TELEPORT, &out.teleports},
                     {PieceKind::TELEPORT_EXIT, &out.landings},
                     {PieceKind::KEY, &out.keys}};
        for (const auto& k2 : kinds) {
          if (c == PieceColor(k2.kind)) k2.list->push_back(r);
        }
      }
    }
  }
  out.maze = maze;
  return true;
}

int At(const std::vector<int>& d, const Maze& m, Room r) {
  return d[static_cast<std::size_t>(m.Index(r))];
}

// The nearest of `rooms` from `from` by the corridors; false when none is reached.
bool Nearest(const Maze& maze, Room from, const std::vector<Room>& rooms, Room& out) {
  const std::vector<int> d = maze.Distances(from);
  int bestD = 1 << 30;
  for (Room r : rooms) {
    if (At(d, maze, r) >= 0 && At(d, maze, r) < bestD) {
      bestD = At(d, maze, r);
      out = r;
    }
  }
  return bestD < (1 << 30);
}

bool Contains(const std::vector<Room>& rooms, Room r) {
  return std::find(rooms.begin(), rooms.end(), r) != rooms.end();
}

// A room where the floor opens out: an open square of four rooms around it.
bool OnOpenFloor(const Maze& maze, Room r) {
  for (int dx : {0, 2}) {
    for (int dy : {1, 3}) {
      const Room a = {r.i + (dx == 0 ? 1 : -1), r.j};
      const Room b = {r.i, r.j + (dy == 1 ? 1 : -1)};
      if (maze.Inside(a) && maze.Inside(b) && maze.IsOpen(r, dx) && maze.IsOpen(r, dy) &&
          maze.IsOpen(a, dy) && maze.IsOpen(b, dx)) {
        return true;
      }
    }
  }
  return false;
}

// The route a ball takes, leg by leg: to the key first in mode two, across a teleport when
// the exit lies beyond one.
std::vector<std::vector<Room>> Legs(const Read& rd, Room ball, Mode mode, bool& bridged) {
  const Maze& m = rd.maze;
  std::vector<std::vector<Room>> legs;
  Room from = ball;
  Room exit = ball;
  bridged = !Nearest(m, ball, rd.exits, exit);
  if (bridged) {
    Room t = ball;
    if (!Nearest(m, ball, rd.teleports, t) || rd.landings.empty()) return legs;
    legs.push_back(m.Path(ball, t));
    from = rd.landings.front();
    if (!Nearest(m, from, rd.exits, exit)) return legs;
  }
  if (mode == Mode::TWO && !rd.keys.empty()) {
    legs.push_back(m.Path(from, rd.keys.front()));
    legs.push_back(m.Path(rd.keys.front(), exit));
  } else {
    legs.push_back(m.Path(from, exit));
  }
  return legs;
}

}  // namespace

const std::vector<FamilyRule>& FamilyRules() {
  static const std::vector<FamilyRule> rules = {
      {"chambers", "bridged", 1, 0.5, false},      {"two balls", "balls", 2, 1.5, false},
      {"detours", "detour boosts", 2, 1.5, false}, {"mirror", "symmetry", 0.9, 0.8, false},
      {"hall", "largest area", 0.5, 0.35, false},  {"rooms", "open floor", 0.35, 0.2, false},
      {"spiral", "one hand", 0.85, 0.75, false},   {"sweep", "run", 2.6, 2.4, false},
      {"maze", "dead ends", 0.08, 0.08, false},
  };
  return rules;
}

double FigureOf(const LevelSignature& s, const std::string& figure) {
  if (figure == "bridged") return s.bridged ? 1 : 0;
  if (figure == "balls") return s.balls;
  if (figure == "detour boosts") return s.detourBoosts;
  if (figure == "symmetry") return s.symmetry;
  if (figure == "open floor") return s.openFloor;
  if (figure == "one hand") return s.oneHand;
  if (figure == "run") return s.run;
  if (figure == "dead ends") return s.deadEnds;
  if (figure == "doorways") return s.doorways;
  if (figure == "largest area") return s.largestArea;
  if (figure == "second route") return s.secondRoute;
  if (figure == "interference") return s.interference;
  return 0;
}

bool MeasureSignature(const Image& map, Mode mode, LevelSignature& out, std::string& error) {
  Read rd;
  if (!ReadRooms(map, rd)) {
    error = "the walls do not lie on a grid of rooms";
    return false;
  }
  if (rd.balls.empty()) {
    error = "no ball";
    return false;
  }
  const Maze& m = rd.maze;
  LevelSignature s;
  s.balls = static_cast<int>(rd.balls.size());
  int rooms = 0, dead = 0, open = 0;
  for (int k = 0; k < m.RoomCount(); ++k) {
    const Room r = m.RoomAt(k);
    if (m.Degree(r) == 0) continue;
    ++rooms;
    dead += m.Degree(r) == 1 ? 1 : 0;
    open += OnOpenFloor(m, r) ? 1 : 0;
  }
  // Passages in no open square of four rooms: the corridors and doorways of a board, as
  // against the floor of a hall or a room.
  int passages = 0, narrow = 0;
  std::vector<std::pair<int, int>> wide;
  for (int k = 0; k < m.RoomCount(); ++k) {
    const Room r = m.RoomAt(k);
    for (int dir = 0; dir < 2; ++dir) {
      if (!m.IsOpen(r, dir)) continue;
      ++passages;
      const Room n = {r.i + (dir == 0 ? 1 : 0), r.j + (dir == 1 ? 1 : 0)};
      bool inSquare = false;
      for (int side : {dir == 0 ? 1 : 0, dir == 0 ? 3 : 2}) {
        const Room a = {r.i + (side == 0   ? 1
                               : side == 2 ? -1
                                           : 0),
                        r.j + (side == 1   ? 1
                               : side == 3 ? -1
                                           : 0)};
        const Room b = {n.i + a.i - r.i, n.j + a.j - r.j};
        inSquare = inSquare || (m.Inside(a) && m.Inside(b) && m.IsOpen(r, side) &&
                                m.IsOpen(n, side) && m.IsOpen(a, dir));
      }
      narrow += inSquare ? 0 : 1;
      if (inSquare) wide.push_back({m.Index(r), m.Index(n)});
    }
  }
  // The open areas: rooms joined by passages of an open square. A hall is one of them.
  std::vector<int> area(static_cast<std::size_t>(m.RoomCount()));
  for (std::size_t k = 0; k < area.size(); ++k) area[k] = static_cast<int>(k);
  auto root = [&](int x) {
    while (area[static_cast<std::size_t>(x)] != x) x = area[static_cast<std::size_t>(x)];
    return x;
  };
  for (const auto& [a, b] : wide) area[static_cast<std::size_t>(root(a))] = root(b);
  std::vector<int> size(area.size(), 0);
  int largest = 0;
  for (int k = 0; k < m.RoomCount(); ++k) {
    if (m.Degree(m.RoomAt(k)) == 0) continue;
    largest = std::max(largest, ++size[static_cast<std::size_t>(root(k))]);
  }
  s.largestArea = rooms > 0 && largest >= 4 ? static_cast<double>(largest) / rooms : 0;
  s.doorways = passages > 0 ? static_cast<double>(narrow) / passages : 0;
  s.deadEnds = rooms > 0 ? static_cast<double>(dead) / rooms : 0;
  s.openFloor = rooms > 0 ? static_cast<double>(open) / rooms : 0;
  // Decisions mirrored across the middle column: of the rooms where a corridor branches
  // (three ways or more, not on an open floor), the share whose mirror room branches too.
  int decisions = 0, mirrored = 0;
  for (int k = 0; k < m.RoomCount(); ++k) {
    const Room r = m.RoomAt(k);
    if (m.Degree(r) < 3 || OnOpenFloor(m, r)) continue;
    ++decisions;
    const Room mr = {m.Columns() - 1 - r.i, r.j};
    mirrored += m.Degree(mr) >= 3 && !OnOpenFloor(m, mr) ? 1 : 0;
  }
  s.symmetry = decisions >= kFewestDecisions ? static_cast<double>(mirrored) / decisions : 0;

  std::vector<Room> route;
  std::vector<Room> branching;          // decisions on the route, each counted once
  std::vector<std::vector<int>> moves;  // each ball's moves from room to room, in order
  int stretches = 0, stretchRooms = 0, left = 0, right = 0;
  double firstRoute = 0;
  for (std::size_t b = 0; b < rd.balls.size(); ++b) {
    bool bridged = false;
    const auto legs = Legs(rd, rd.balls[b], mode, bridged);
    s.bridged = s.bridged || bridged;
    int length = 0;
    moves.emplace_back();
    for (const auto& leg : legs) {
      for (std::size_t k = 1; k < leg.size(); ++k) {
        moves.back().push_back((leg[k].i - leg[k - 1].i) * 3 + (leg[k].j - leg[k - 1].j));
      }
    }
    for (const auto& leg : legs) {
      route.insert(route.end(), leg.begin(), leg.end());
      if (leg.size() < 2) continue;
      length += static_cast<int>(leg.size()) - 1;
      int dx = leg[1].i - leg[0].i, dy = leg[1].j - leg[0].j;
      int stretch = 1;
      for (std::size_t k = 2; k < leg.size(); ++k) {
        const int nx = leg[k].i - leg[k - 1].i, ny = leg[k].j - leg[k - 1].j;
        if (nx == dx && ny == dy) {
          ++stretch;
          continue;
        }
        const int cross = dx * ny - dy * nx;
        (cross > 0 ? left : right) += 1;
        ++stretches;
        stretchRooms += stretch;
        stretch = 1;
        dx = nx;
        dy = ny;
      }
      ++stretches;
      stretchRooms += stretch;
    }
    for (const auto& leg : legs) {
      for (std::size_t k = 0; k + 1 < leg.size(); ++k) {
        if (Contains(branching, leg[k]) || m.Degree(leg[k]) < 3 || OnOpenFloor(m, leg[k])) continue;
        branching.push_back(leg[k]);
      }
    }
    if (b == 0) firstRoute = length;
    if (b == 1 && firstRoute > 0) s.secondRoute = length / firstRoute;
    s.routeRooms += length;
  }
  // Two balls under one tilt: at each move of the first ball's route, the second ball at
  // the same share of its own route wants another way.
  if (moves.size() >= 2 && !moves[0].empty() && !moves[1].empty()) {
    int against = 0;
    for (std::size_t k = 0; k < moves[0].size(); ++k) {
      against += moves[0][k] != moves[1][k * moves[1].size() / moves[0].size()] ? 1 : 0;
    }
    s.interference = static_cast<double>(against) / static_cast<double>(moves[0].size());
  }
  s.turns = left + right;
  s.decisions = static_cast<int>(branching.size());
  s.run = stretches > 0 ? static_cast<double>(stretchRooms) / stretches : 0;
  s.oneHand = left + right > 0 ? static_cast<double>(std::max(left, right)) / (left + right) : 0;
  // Boosts off the route by a side branch of two rooms or more, whose trip pays.
  const int pitch = m.Corridor() + 1;
  s.pitch = pitch;
  for (Room boost : rd.boosts) {
    const std::vector<int> d = m.Distances(boost);
    int off = 1 << 30;
    for (Room r : route) {
      if (At(d, m, r) >= 0) off = std::min(off, At(d, m, r));
    }
    const double tripSeconds = 2.0 * off * pitch / kQuickCellsPerSecond;
    if (off >= 2 && off < (1 << 30) && tripSeconds < kBoostSeconds) ++s.detourBoosts;
  }
  out = s;
  return true;
}

std::string FamilyOfSignature(const LevelSignature& s) {
  for (const FamilyRule& rule : FamilyRules()) {
    const double v = FigureOf(s, rule.figure);
    if (rule.family == std::string("two balls") && v >= rule.threshold) {
      return s.secondRoute >= kLeastSecondRoute && s.interference >= kLeastInterference
                 ? rule.family
                 : "";
    }
    if (v >= rule.threshold) return rule.family;
    if (v >= rule.othersBound) return "";
  }
  return "";
}

}  // namespace tw
