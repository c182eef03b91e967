// SPDX-License-Identifier: MIT
// The shapes a level's rooms can be joined in, beyond the perfect maze. Each carves the
// passages of one region of a Maze (its rooms of that region only), so a board cut into
// chambers can hold a different shape in each.
#pragma once

#include <random>

#include "Maze.h"

namespace tw {

enum class Shape {
  MAZE,    // recursive backtracker: long winding corridors with dead ends
  HALL,    // one wide open floor with a few pillars standing in it
  ROOMS,   // open rooms of a few cells each, joined by single doorways, islands inside
  SWEEP,   // long corridors sweeping across the board and back, a few shortcuts
  SPIRAL,  // one corridor winding in to the middle
  MIRROR,  // a maze whose right half mirrors its left, joined down the middle
};

const char* ShapeName(Shape shape);  // "maze", "hall", ...

// `islands`: pillars (HALL, ROOMS) or shortcuts (SWEEP, SPIRAL, MAZE loops) to add.
void CarveShape(Maze& maze, int region, Shape shape, int islands, std::mt19937& rng);

// Walls across an open floor, `count` of them evenly up the region, each reaching from one
// side to two rooms short of the other, alternating sides: a hall that turns.
void AddBaffles(Maze& maze, int region, int count, std::mt19937& rng);

}  // namespace tw
