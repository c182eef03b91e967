// SPDX-License-Identifier: MIT
// The order in which the levels teach, one line per level: the board's shape and size,
// then its pieces. Each mode opens on small boards with wide corridors and introduces one
// shape family after another in its first ten levels (open halls, long sweeps, mazes, open
// rooms, spirals, mirrored boards, chambers joined by teleports, boosts on detours, two
// balls); from level 11 on the families take turns, never the same one twice in a row,
// each coming back larger and with more pieces. Every piece first appears on its own
// before levels combine it with others. Boards stay phone-sized: at most 15 pixels wide, a
// cell of at least 4 mm on a 6.1-inch phone; larger maps are for players who make their own.
// A few halls are breathers, marked so: their routes may dip below the levels around them
// (never under two thirds of the five before), while every other level keeps the curve
// rising (the generator chooses among clean seeds for it).
//   mode one: reach the exit; time boosts, teleports (a bridge into the next chamber, then
//             traps on wrong turns), two balls steered by one tilt;
//   mode two: the key opens the exit, and lies off the shortest way; exits hidden in plain
//             sight a few rooms from the ball while the key waits at the far end; keys in
//             sight of the ball but reached the long way round; teleport traps on the
//             shortest way from the key to the exit, which lock the exit again and send the
//             ball back for the key, with a way round them that keeps it.
// Maze sizes keep the portrait shape of the screen (width / height near 9 / 16).
#include "LevelDesign.h"

namespace tw {

namespace {

using T = TeleportUse;
using K = KeyPlace;
using S = Shape;

struct Size {
  int columns;
  int rows;
  int corridor;
};

// Image sizes: corridor 3 -> 4 px a room, 2 -> 3 px, 1 -> 2 px. None wider than 15 pixels:
// on a 6.1-inch phone a cell of such a board is at least 4 mm across (PhoneCell.h).
constexpr Size kTiny{2, 4, 3};     // 8 x 16
constexpr Size kWide{3, 5, 3};     // 12 x 20
constexpr Size kRoomy{3, 5, 2};    // 9 x 15
constexpr Size kRoomy2{4, 7, 2};   // 12 x 21
constexpr Size kRoomy2b{4, 8, 2};  // 12 x 24
constexpr Size kRoomy3{5, 9, 2};   // 15 x 27, the largest board with wide corridors
constexpr Size kS0{4, 7, 1};       // 8 x 14
constexpr Size kS1{5, 9, 1};       // 10 x 18
constexpr Size kS2{6, 10, 1};      // 12 x 20
constexpr Size kS3{6, 11, 1};      // 12 x 22
constexpr Size kM1{7, 12, 1};      // 14 x 24
constexpr Size kM2{7, 13, 1};      // 14 x 26
// Keys' spirals, on boards of their own so that none repeats a Classic spiral's walls.
constexpr Size kK1{5, 10, 1};  // 10 x 20
constexpr Size kK2{6, 12, 1};  // 12 x 24
constexpr Size kK3{7, 14, 1};  // 14 x 28, the tallest narrow board
constexpr Size kK4{5, 10, 2};  // 15 x 30, the tallest wide one

struct R {
  LevelRecipe recipe;
  R(Shape shape, Size s, const char* note = "") {
    recipe.shape = shape;
    recipe.columns = s.columns;
    recipe.rows = s.rows;
    recipe.corridor = s.corridor;
    recipe.note = note;
  }
  // Pillars (halls), islands (rooms), shortcuts (sweeps, spirals, mazes), joins (mirrors).
  R& Islands(int n) {
    recipe.islands = n;
    return *this;
  }
  R& Braid(float chance) {
    recipe.braid = chance;
    return *this;
  }
  R& Loops(int n) {
    recipe.loops = n;
    return *this;
  }
  R& Boosts(int n) {
    recipe.boosts = n;
    return *this;
  }
  // Boosts on detours: the level is about whether a quick player should fetch them.
  R& Detours(int n) {
    recipe.boosts = n;
    recipe.detours = true;
    return *this;
  }
  R& Traps(int count, int landings) {
    recipe.teleports = T::DETOUR;
    recipe.teleportCount = count;
    recipe.landings = landings;
    return *this;
  }
  // Chambers: the ball's chamber in this level's shape, the landing chamber in `landing`.
  R& Chambers(Shape landing, int count = 1, int landings = 1) {
    recipe.teleports = T::BRIDGE;
    recipe.chamberShape = landing;
    recipe.teleportCount = count;
    recipe.landings = landings;
    return *this;
  }
  R& TwoBalls(bool split) {
    recipe.balls = 2;
    recipe.splitBalls = split;
    return *this;
  }
  // Halls: walls across the floor from alternate sides.
  R& Baffles(int n) {
    recipe.baffles = n;
    return *this;
  }
  R& Breather() {
    recipe.breather = true;
    return *this;
  }
  R& Key(KeyPlace place) {
    recipe.key = place;
    return *this;
  }
  // The exit a few rooms from the ball, the key far away.
  R& ExitNear() {
    recipe.exitNear = true;
    recipe.key = K::FAR;
    return *this;
  }
  operator LevelRecipe() const { return recipe; }  // NOLINT: the table reads better
};

std::vector<LevelRecipe> Classic() {
  return {
      // 1-10: one family after another, small boards, wide corridors first.
      R(S::HALL, kTiny, "first roll"),
      R(S::SWEEP, kWide, "the long way round"),
      R(S::MAZE, kRoomy, "a maze"),
      R(S::ROOMS, kRoomy2, "rooms").Islands(1),
      R(S::SPIRAL, kRoomy, "a spiral"),
      R(S::MAZE, kS0, "narrow corridors"),
      R(S::HALL, kRoomy2, "time boost").Islands(3).Baffles(1).Boosts(1),
      R(S::MIRROR, kS2, "a mirrored board").Islands(1),
      R(S::HALL, kRoomy2, "teleport").Chambers(S::MAZE),
      R(S::MAZE, kS1, "boosts off the way").Braid(0.2f).Detours(2),
      // 11-60: the families take turns, the boards growing with the level.
      R(S::MAZE, kRoomy2, "two balls").TwoBalls(true),
      R(S::SWEEP, kS2).Islands(2),
      R(S::ROOMS, kRoomy2b).Islands(2).Boosts(1),
      R(S::SPIRAL, kRoomy2).Islands(1).Boosts(1),
      R(S::MAZE, kS3, "teleport trap").Traps(2, 1),
      R(S::SPIRAL, kS2).Chambers(S::HALL),
      R(S::HALL, kRoomy2b, "pillars").Islands(5).Baffles(2).Boosts(2).Breather(),
      R(S::MAZE, kS2, "two balls, one maze").TwoBalls(false),
      R(S::MIRROR, kS3).Islands(2).Boosts(2),
      R(S::MAZE, kS3).Braid(0.3f).Detours(3),
      R(S::ROOMS, kRoomy3).Islands(2).Traps(1, 1),
      R(S::SPIRAL, kS3).Islands(2).Boosts(1),
      R(S::ROOMS, kM1).Chambers(S::MAZE, 1, 2),
      R(S::SWEEP, kRoomy3).Islands(3).Boosts(2),
      R(S::MAZE, kM1).TwoBalls(true).Braid(0.2f),
      R(S::HALL, kRoomy3).Islands(6).Baffles(3).Boosts(2).Breather(),
      R(S::MAZE, kM1).Traps(2, 2).Boosts(1),
      R(S::MIRROR, kM1).Islands(1).Boosts(2),
      R(S::MAZE, kM1).Loops(3).Detours(3),
      R(S::ROOMS, kRoomy3).Islands(3).Boosts(2),
      R(S::SWEEP, kM1).Chambers(S::ROOMS, 1, 2),
      R(S::SPIRAL, kM1).Islands(3).Boosts(2),
      R(S::MAZE, kM1).TwoBalls(false).Braid(0.2f).Boosts(1),
      R(S::SWEEP, kM2).Islands(4).Boosts(2),
      R(S::MAZE, kM2).Braid(0.15f).Traps(3, 2),
      R(S::HALL, kRoomy3, "a wide hall").Islands(4).Baffles(4).Boosts(3).Breather(),
      R(S::MIRROR, kM2).Islands(2).Traps(2, 1),
      R(S::MAZE, kM2).Braid(0.25f).Detours(4),
      R(S::MAZE, kM2).Chambers(S::SPIRAL, 2, 2).Boosts(1),
      R(S::ROOMS, kRoomy3).Islands(3).Traps(1, 1).Boosts(1),
      R(S::MAZE, kM2).TwoBalls(true).Boosts(2),
      R(S::SPIRAL, kRoomy3).Islands(2).Boosts(2),
      R(S::MAZE, kM2).Loops(4).Boosts(2),
      R(S::SWEEP, kRoomy3).Islands(4).Boosts(2),
      R(S::HALL, kM2).Chambers(S::MAZE, 1, 3).Boosts(2),
      R(S::MIRROR, kM2).Islands(2).Boosts(2),
      R(S::MAZE, kM2).TwoBalls(false).Braid(0.2f).Boosts(2),
      R(S::HALL, kRoomy3, "a field of pillars").Islands(6).Baffles(3).Boosts(2).Breather(),
      R(S::MAZE, kM2).Braid(0.3f).Detours(4),
      R(S::ROOMS, kM2).Islands(4).Traps(2, 2).Boosts(2),
      // 51-60: the finale, on the largest boards.
      R(S::MAZE, kM2, "a big board").Braid(0.1f).Boosts(2),
      R(S::SPIRAL, kM2).Islands(3).Boosts(2),
      R(S::ROOMS, kM2).Chambers(S::MAZE, 2, 2).Boosts(2),
      R(S::MAZE, kM2).TwoBalls(true).Boosts(2),
      R(S::MIRROR, kM2).Islands(3).Traps(2, 2),
      R(S::SWEEP, kRoomy3).Islands(5).Boosts(3),
      R(S::MAZE, kM2).Loops(5).Detours(5),
      R(S::MAZE, kM2).TwoBalls(false).Traps(2, 1),
      R(S::HALL, kRoomy3).Islands(5).Baffles(3).Boosts(3).Breather(),
      R(S::MAZE, kM2, "the last one").Chambers(S::ROOMS, 3, 3).Boosts(4),
  };
}

std::vector<LevelRecipe> Keys() {
  return {
      // 1-10: the key, then each family with it, small boards first.
      R(S::ROOMS, kRoomy, "the key").Key(K::ON_PATH),
      R(S::MAZE, kRoomy, "the key off the way").Key(K::BRANCH),
      R(S::MAZE, kS1, "the exit in plain sight").Loops(3).ExitNear(),
      R(S::MAZE, kRoomy2).Loops(1).Key(K::BRANCH),
      R(S::SPIRAL, kS1, "the key at the heart").Islands(2).Key(K::FAR),
      R(S::MIRROR, kS2, "a mirrored board").Islands(1).Key(K::BRANCH),
      R(S::HALL, kRoomy2b, "time boost").Islands(2).Baffles(1).Boosts(1).Key(K::FAR),
      R(S::MAZE, kS0, "the key in sight").Key(K::SEEN),
      R(S::HALL, kRoomy2, "teleport").Chambers(S::MAZE).Key(K::BRANCH),
      R(S::MAZE, kS1, "boosts off the way").Braid(0.2f).Detours(2).Key(K::BRANCH),
      // 11-60: the families take turns, the boards growing with the level.
      R(S::MAZE, kRoomy2, "two balls").TwoBalls(false).Key(K::BRANCH),
      R(S::MAZE, kS3, "teleport trap: back for the key").Loops(3).Traps(1, 1).Key(K::BRANCH),
      R(S::ROOMS, kRoomy2b).Islands(2).ExitNear(),
      R(S::SWEEP, kS2).Islands(4).Boosts(1).Key(K::FAR),
      R(S::SPIRAL, kS2).Islands(3).Key(K::FAR),
      R(S::SPIRAL, kS3).Chambers(S::MAZE).Key(K::BRANCH),
      R(S::HALL, kRoomy2b).Islands(3).Baffles(2).Boosts(2).Key(K::FAR).Breather(),
      R(S::MAZE, kS3).TwoBalls(false).Key(K::BRANCH),
      R(S::MIRROR, kS3).Islands(2).Traps(2, 1).Key(K::BRANCH),
      R(S::MAZE, kM1).Braid(0.3f).Detours(3).Key(K::FAR),
      R(S::ROOMS, kRoomy2b).Islands(2).Traps(1, 1).Key(K::FAR),
      R(S::MAZE, kM1).Loops(3).Traps(2, 1).ExitNear(),
      R(S::ROOMS, kM1).Chambers(S::MAZE, 1, 2).Key(K::FAR),
      R(S::SWEEP, kS3).Islands(6).Boosts(1).Key(K::SEEN),
      R(S::MAZE, kM1).TwoBalls(false).Braid(0.2f).Key(K::BRANCH),
      R(S::SPIRAL, kK2).Islands(3).Boosts(1).Key(K::FAR),
      R(S::MAZE, kM1).Loops(3).Traps(2, 2).Boosts(1).Key(K::BRANCH),
      R(S::MIRROR, kM1).Islands(1).Boosts(2).ExitNear(),
      R(S::MAZE, kM1).Loops(3).Detours(3).Key(K::BRANCH),
      R(S::HALL, kRoomy3).Islands(7).Baffles(2).Boosts(2).ExitNear().Breather(),
      R(S::SWEEP, kM2).Chambers(S::MAZE, 1, 2).Key(K::FAR),
      R(S::ROOMS, kM2).Islands(3).Traps(1, 1).ExitNear(),
      R(S::MAZE, kM2).TwoBalls(false).Braid(0.2f).Boosts(1).Key(K::FAR),
      R(S::SPIRAL, kK1).Islands(4).Boosts(2).Key(K::FAR),
      R(S::MAZE, kM2).Braid(0.15f).Traps(3, 2).ExitNear(),
      R(S::SWEEP, kM1).Islands(6).Boosts(2).Key(K::SEEN),
      R(S::MIRROR, kM2).Islands(2).Traps(2, 1).ExitNear(),
      R(S::MAZE, kM2).Braid(0.25f).Detours(4).Key(K::FAR),
      R(S::SPIRAL, kM2).Chambers(S::MAZE, 2, 2).Boosts(1).Key(K::BRANCH),
      R(S::HALL, kRoomy3, "a wide hall").Islands(4).Baffles(4).Boosts(3).ExitNear().Breather(),
      R(S::MAZE, kM2).TwoBalls(false).Boosts(2).Key(K::BRANCH),
      R(S::ROOMS, kM2).Islands(3).Traps(1, 1).Key(K::FAR),
      R(S::MAZE, kM2).Loops(4).Boosts(2).ExitNear(),
      R(S::SPIRAL, kK4).Islands(4).Boosts(2).ExitNear(),
      R(S::HALL, kM2).Chambers(S::MAZE, 1, 3).Boosts(2).Key(K::BRANCH),
      R(S::SWEEP, kM2).Islands(6).Boosts(2).Key(K::FAR),
      R(S::MAZE, kM2).TwoBalls(false).Braid(0.2f).Boosts(2).Key(K::SEEN),
      R(S::MIRROR, kM2).Islands(2).Boosts(2).ExitNear(),
      R(S::MAZE, kM2).Braid(0.3f).Detours(4).Key(K::BRANCH),
      R(S::ROOMS, kM2).Islands(4).Traps(2, 2).ExitNear(),
      // 51-60: the finale, on the largest boards.
      R(S::MAZE, kM2, "a big board").Braid(0.1f).Boosts(2).Key(K::SEEN),
      R(S::HALL, kRoomy3, "a field of pillars")
          .Islands(8)
          .Baffles(2)
          .Boosts(3)
          .ExitNear()
          .Breather(),
      R(S::ROOMS, kM2).Chambers(S::MAZE, 2, 2).Boosts(2).Key(K::BRANCH),
      R(S::MAZE, kM2).TwoBalls(false).Boosts(2).Key(K::BRANCH),
      R(S::MIRROR, kM2).Islands(3).Traps(2, 2).Key(K::FAR),
      R(S::SPIRAL, kK3).Islands(4).Boosts(3).ExitNear(),
      R(S::MAZE, kM2).Loops(5).Detours(5).Key(K::FAR),
      R(S::MAZE, kM2).TwoBalls(false).Loops(3).Traps(2, 1).Key(K::BRANCH),
      R(S::SWEEP, kM2).Islands(8).Boosts(3).Key(K::FAR),
      R(S::MAZE, kM2, "the last one").Chambers(S::ROOMS, 3, 3).Boosts(4).Key(K::FAR),
  };
}

}  // namespace

std::vector<LevelRecipe> Curriculum(Mode mode) { return mode == Mode::TWO ? Keys() : Classic(); }

}  // namespace tw
