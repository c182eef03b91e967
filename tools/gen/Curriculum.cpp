// The order in which the levels teach. Each mode starts on small boards with wide
// corridors, then narrows them and grows the board up to 28 x 48 pixels; every piece first
// appears on its own on a smaller board before it is combined with the others:
//   mode one: plain mazes, time boosts, teleports (a bridge to a cut-off part, then traps
//             in side branches), two balls steered by one tilt, then all of them together;
//   mode two: the key (on the way, then off it), time boosts, teleports that lock the exit
//             again (the key waits beyond the bridge; traps that send the ball back), two
//             balls, then everything.
// Maze sizes keep the portrait shape of the screen (width / height near 9 / 16).
#include "LevelDesign.h"

namespace tw {

namespace {

using T = TeleportUse;
using K = KeyPlace;

struct Size {
  int columns;
  int rows;
  int corridor;
};

// Image sizes: corridor 3 -> 4 px a room, 2 -> 3 px, 1 -> 2 px.
constexpr Size kTiny{2, 4, 3};       // 8 x 16
constexpr Size kWide{3, 5, 3};       // 12 x 20
constexpr Size kRoomy{3, 5, 2};      // 9 x 15
constexpr Size kRoomy2{4, 7, 2};     // 12 x 21
constexpr Size kS1{5, 9, 1};         // 10 x 18
constexpr Size kS2{6, 10, 1};        // 12 x 20
constexpr Size kS3{6, 11, 1};        // 12 x 22
constexpr Size kM1{7, 12, 1};        // 14 x 24
constexpr Size kM2{8, 14, 1};        // 16 x 28
constexpr Size kM3{9, 16, 1};        // 18 x 32
constexpr Size kL1{10, 18, 1};       // 20 x 36
constexpr Size kL2{11, 19, 1};       // 22 x 38
constexpr Size kL3{11, 20, 1};       // 22 x 40
constexpr Size kX1{12, 21, 1};       // 24 x 42
constexpr Size kX2{13, 23, 1};       // 26 x 46
constexpr Size kX3{14, 24, 1};       // 28 x 48
constexpr Size kBigRoomy{6, 11, 2};  // 18 x 33

struct R {
  LevelRecipe recipe;
  explicit R(Size s, const char* note = "") {
    recipe.columns = s.columns;
    recipe.rows = s.rows;
    recipe.corridor = s.corridor;
    recipe.note = note;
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
  R& Teleports(TeleportUse use, int count = 1, int landings = 1) {
    recipe.teleports = use;
    recipe.teleportCount = count;
    recipe.landings = landings;
    return *this;
  }
  R& TwoBalls(bool split) {
    recipe.balls = 2;
    recipe.splitBalls = split;
    return *this;
  }
  R& Key(KeyPlace place) {
    recipe.key = place;
    return *this;
  }
  operator LevelRecipe() const { return recipe; }  // NOLINT: the table reads better
};

std::vector<LevelRecipe> Classic() {
  return {
      // 1-7: rolling and turning, the corridors narrowing.
      R(kTiny, "first roll"),
      R(kWide),
      R(kRoomy),
      R(kRoomy2),
      R(kS1, "narrow corridors"),
      R(kS2),
      R(kS3).Braid(0.3f),
      // 8-13: time boosts.
      R(kRoomy2, "time boost").Boosts(1),
      R(kS1).Boosts(1),
      R(kS2).Boosts(2),
      R(kM1).Boosts(2).Braid(0.2f),
      R(kM1).Boosts(1).Loops(3),
      R(kM2).Boosts(3),
      // 14-19: teleports, first as the only way on, then as traps.
      R(kRoomy2, "teleport").Teleports(T::BRIDGE),
      R(kS1).Teleports(T::BRIDGE),
      R(kS2).Teleports(T::BRIDGE, 1, 2),
      R(kS3, "teleport trap").Teleports(T::DETOUR, 2, 1),
      R(kM1).Teleports(T::BRIDGE, 2, 2),
      R(kM1).Teleports(T::DETOUR, 3, 2),
      // 20-25: two balls under one tilt.
      R(kRoomy2, "two balls").TwoBalls(true),
      R(kS2).TwoBalls(true),
      R(kS3, "two balls, one maze").TwoBalls(false),
      R(kM1).TwoBalls(true).Braid(0.3f),
      R(kM2).TwoBalls(true),
      R(kM2).TwoBalls(false).Braid(0.2f),
      // 26-40: combinations on growing boards.
      R(kM1, "mixing it up").Boosts(1).Teleports(T::BRIDGE),
      R(kM2).Boosts(2).Teleports(T::DETOUR, 2, 1),
      R(kM2).TwoBalls(true).Boosts(2),
      R(kM3).Boosts(2).Teleports(T::BRIDGE, 1, 2),
      R(kM3).TwoBalls(false).Teleports(T::DETOUR, 2, 1),
      R(kBigRoomy).Braid(0.3f).Boosts(2),
      R(kM3).Boosts(3).Teleports(T::DETOUR, 2, 2),
      R(kL1).Teleports(T::BRIDGE, 2, 1),
      R(kL1).TwoBalls(true).Boosts(2),
      R(kL1).Boosts(2).Teleports(T::DETOUR, 3, 2),
      R(kL1).TwoBalls(false).Boosts(2).Braid(0.2f),
      R(kL2).Boosts(2).Teleports(T::BRIDGE, 1, 2),
      R(kL2).Loops(6),
      R(kL3).TwoBalls(true).Teleports(T::DETOUR, 2, 2),
      R(kL3).Boosts(3).TwoBalls(false).Teleports(T::DETOUR, 2, 1),
      // 41-60: the large boards.
      R(kX1, "the big boards").Boosts(2),
      R(kX1).Teleports(T::BRIDGE, 2, 2).Boosts(1),
      R(kX1).TwoBalls(true).Braid(0.2f),
      R(kX1).Teleports(T::DETOUR, 3, 2).Boosts(2),
      R(kX1).TwoBalls(false).Boosts(3),
      R(kX2).Loops(8).Boosts(2),
      R(kX2).Teleports(T::BRIDGE, 1, 3).Boosts(2),
      R(kX2).TwoBalls(true).Boosts(2).Teleports(T::DETOUR, 2, 2),
      R(kX2).Teleports(T::DETOUR, 4, 2).Braid(0.2f),
      R(kX2).TwoBalls(false).Teleports(T::DETOUR, 2, 1),
      R(kX3).Boosts(3),
      R(kX3).Teleports(T::BRIDGE, 2, 2).Boosts(2),
      R(kX3).TwoBalls(true).Boosts(3),
      R(kX3).Teleports(T::DETOUR, 4, 3).Boosts(2),
      R(kX3).TwoBalls(false).Braid(0.25f).Boosts(2),
      R(kX3).Teleports(T::BRIDGE, 3, 3).Boosts(3),
      R(kX3).TwoBalls(true).Teleports(T::DETOUR, 3, 2).Boosts(2),
      R(kX3).Loops(10).Teleports(T::DETOUR, 4, 2),
      R(kX3).TwoBalls(false).Teleports(T::DETOUR, 3, 2).Boosts(3),
      R(kX3, "the last one").Teleports(T::BRIDGE, 2, 3).Boosts(4),
  };
}

std::vector<LevelRecipe> Keys() {
  return {
      // 1-7: the key opens the exit; first on the way, then off it.
      R(kTiny, "the key").Key(K::ON_PATH),
      R(kWide).Key(K::ON_PATH),
      R(kRoomy).Key(K::BRANCH),
      R(kRoomy2).Key(K::BRANCH),
      R(kS1, "narrow corridors").Key(K::BRANCH),
      R(kS2).Key(K::FAR),
      R(kS3).Key(K::BRANCH).Braid(0.3f),
      // 8-12: time boosts.
      R(kRoomy2, "time boost").Boosts(1).Key(K::BRANCH),
      R(kS1).Boosts(1).Key(K::FAR),
      R(kS2).Boosts(2).Key(K::BRANCH),
      R(kM1).Boosts(2).Key(K::BRANCH).Braid(0.2f),
      R(kM1).Boosts(3).Key(K::FAR).Loops(3),
      // 13-19: teleports lock the exit again: the key waits beyond the bridge, and traps
      // send a careless ball back to fetch it once more.
      R(kRoomy2, "teleport").Teleports(T::BRIDGE).Key(K::ON_PATH),
      R(kS1).Teleports(T::BRIDGE).Key(K::BRANCH),
      R(kS2, "teleport trap").Teleports(T::DETOUR, 1, 1).Key(K::BRANCH),
      R(kS3).Teleports(T::BRIDGE, 1, 2).Key(K::BRANCH),
      R(kM1).Teleports(T::DETOUR, 2, 1).Key(K::FAR),
      R(kM1).Teleports(T::BRIDGE, 2, 2).Key(K::BRANCH),
      R(kM2).Teleports(T::DETOUR, 3, 2).Key(K::BRANCH),
      // 20-25: two balls, one key, one exit.
      R(kRoomy2, "two balls").TwoBalls(false).Key(K::ON_PATH),
      R(kS1).TwoBalls(false).Key(K::BRANCH),
      R(kS2).TwoBalls(false).Key(K::BRANCH),
      R(kS3).TwoBalls(false).Key(K::FAR).Braid(0.3f),
      R(kM1).TwoBalls(false).Key(K::BRANCH),
      R(kM2).TwoBalls(false).Key(K::BRANCH).Braid(0.2f),
      // 26-40: combinations on growing boards.
      R(kM1, "mixing it up").Boosts(1).Teleports(T::BRIDGE).Key(K::BRANCH),
      R(kM2).Boosts(2).Teleports(T::DETOUR, 2, 1).Key(K::FAR),
      R(kM2).TwoBalls(false).Boosts(2).Key(K::BRANCH),
      R(kM3).Boosts(2).Teleports(T::BRIDGE, 1, 2).Key(K::BRANCH),
      R(kM3).TwoBalls(false).Teleports(T::DETOUR, 2, 1).Key(K::BRANCH),
      R(kBigRoomy).Braid(0.3f).Boosts(2).Key(K::FAR),
      R(kM3).Boosts(3).Teleports(T::DETOUR, 2, 2).Key(K::BRANCH),
      R(kL1).Teleports(T::BRIDGE, 2, 1).Key(K::FAR),
      R(kL1).TwoBalls(false).Boosts(2).Key(K::BRANCH),
      R(kL1).Boosts(2).Teleports(T::DETOUR, 3, 2).Key(K::BRANCH),
      R(kL1).Loops(5).Boosts(2).Key(K::FAR),
      R(kL2).Boosts(2).Teleports(T::BRIDGE, 1, 2).Key(K::BRANCH),
      R(kL2).Braid(0.3f).Key(K::FAR),
      R(kL3).TwoBalls(false).Teleports(T::DETOUR, 2, 2).Key(K::BRANCH),
      R(kL3).Boosts(3).Teleports(T::DETOUR, 2, 1).Key(K::FAR),
      // 41-60: the large boards.
      R(kX1, "the big boards").Boosts(2).Key(K::BRANCH),
      R(kX1).Teleports(T::BRIDGE, 2, 2).Boosts(1).Key(K::BRANCH),
      R(kX1).TwoBalls(false).Braid(0.2f).Key(K::FAR),
      R(kX1).Teleports(T::DETOUR, 3, 2).Boosts(2).Key(K::BRANCH),
      R(kX1).Loops(6).Boosts(3).Key(K::FAR),
      R(kX2).Teleports(T::BRIDGE, 1, 3).Boosts(2).Key(K::BRANCH),
      R(kX2).TwoBalls(false).Boosts(2).Key(K::BRANCH),
      R(kX2).Teleports(T::DETOUR, 4, 2).Braid(0.2f).Key(K::FAR),
      R(kX2).TwoBalls(false).Teleports(T::DETOUR, 2, 1).Key(K::BRANCH),
      R(kX2).Boosts(3).Braid(0.25f).Key(K::BRANCH),
      R(kX3).Boosts(3).Key(K::FAR),
      R(kX3).Teleports(T::BRIDGE, 2, 2).Boosts(2).Key(K::BRANCH),
      R(kX3).TwoBalls(false).Boosts(3).Key(K::BRANCH),
      R(kX3).Teleports(T::DETOUR, 4, 3).Boosts(2).Key(K::FAR),
      R(kX3).TwoBalls(false).Braid(0.25f).Boosts(2).Key(K::BRANCH),
      R(kX3).Teleports(T::BRIDGE, 3, 3).Boosts(3).Key(K::FAR),
      R(kX3).Loops(10).Teleports(T::DETOUR, 3, 2).Key(K::BRANCH),
      R(kX3).TwoBalls(false).Teleports(T::DETOUR, 3, 2).Boosts(2).Key(K::BRANCH),
      R(kX3).Braid(0.3f).Teleports(T::DETOUR, 4, 2).Boosts(3).Key(K::FAR),
      R(kX3, "the last one").Teleports(T::BRIDGE, 2, 3).Boosts(4).Key(K::FAR),
  };
}

}  // namespace

std::vector<LevelRecipe> Curriculum(Mode mode) { return mode == Mode::TWO ? Keys() : Classic(); }

}  // namespace tw
