// SPDX-License-Identifier: MIT
// The shipped levels, described as recipes: a maze of a given size and corridor width, and
// which pieces to place where. BuildLevel turns a recipe and a seed into a map image; the
// same recipe and seed make the same picture on every machine.
#pragma once

#include <string>
#include <vector>

#include "Shapes.h"
#include "base/Mode.h"
#include "platform/Image.h"

namespace tw {

// How the teleports are used.
enum class TeleportUse {
  NONE,
  // The ball starts in a part of the board cut off from the exit; a teleport at the far
  // end of that part is the only way on, into the part with the teleport exits and the exit.
  BRIDGE,
  // One connected maze; teleports wait in side branches and send a ball that takes a wrong
  // turn to a teleport exit elsewhere. In mode two they stand on or beside the shortest way
  // from the key to the exit, where a careless run takes them and loses the key, while a
  // way round keeps it.
  DETOUR,
};

// Where the key of a mode-two level lies: on the way, in a side branch, far from both ends,
// or in sight (a few rooms from the ball as the crow flies, far by the corridors).
enum class KeyPlace { ON_PATH, BRANCH, FAR, SEEN };

struct LevelRecipe {
  Shape shape = Shape::MAZE;
  Shape chamberShape = Shape::MAZE;  // the landing chamber's shape, with BRIDGE teleports
  int islands = 0;                   // pillars, islands, shortcuts or joins (see Shapes.h)
  bool exitNear = false;             // mode two: the exit a few rooms from the ball
  bool detours = false;              // the boosts are the point: a family of their own
  int columns = 5;                   // rooms across
  int rows = 9;                      // rooms up
  int corridor = 1;
  float braid = 0;  // chance that a dead end is opened into a loop
  int loops = 0;    // extra openings anywhere
  int balls = 1;
  // Two balls: each in its own half of the board with its own exit (mode one), or both in
  // one maze (sharing its exit; always so in mode two, whose lock knows one exit).
  bool splitBalls = false;
  int boosts = 0;
  TeleportUse teleports = TeleportUse::NONE;
  int teleportCount = 1;
  int landings = 1;  // teleport exits
  KeyPlace key = KeyPlace::BRANCH;
  // Halls: walls reaching across the floor from alternate sides, each one more turn.
  int baffles = 0;
  // A rest between harder levels: its route may be shorter than the levels around it (never
  // under half of theirs); the others keep the curve rising.
  bool breather = false;
  const char* note = "";  // what the level teaches, for the pack's readers
};

// The intended route as a designer reads it: its length in board cells, its turns, and its
// decisions (branch points passed on the way, where another corridor leads off).
struct RouteFigures {
  int cells = 0;
  int turns = 0;
  int decisions = 0;
  // Mode two: the share of the way back from the key that retraces the way out to it.
  double retraced = 0;
};

struct LevelMap {
  Image image;
  std::string summary;  // "12x22 maze, 2 time boosts"
  RouteFigures route;
};

// The family a recipe belongs to, for the order of the levels and the pack's table:
// "two balls", "chambers" (teleport bridges), "detours" (boosts off the way) or the shape.
std::string FamilyOf(const LevelRecipe& recipe);

// False when the recipe cannot be met with this seed (the caller tries the next one).
bool BuildLevel(const LevelRecipe& recipe, Mode mode, unsigned seed, LevelMap& out);

// The 60 recipes of each mode, in play order.
std::vector<LevelRecipe> Curriculum(Mode mode);

}  // namespace tw
