// SPDX-License-Identifier: MIT
// The length scale between the game's world and the Box2D world the physics backend builds
// from it, and the conversions every value handed to Box2D or read back from it goes through.
//
// Box2D 2.4 works at lengths of its own, fixed when the library was built: the bounds of every
// shape are fattened by 0.1 (b2_aabbExtension), polygons keep a skin of 0.01
// (b2_polygonRadius) and shapes may overlap by 0.005 (b2_linearSlop). A board is fitted to the
// screen, so the cells of a large one are small in world units: a 512 board's cell is about
// 0.02, where the fattened bounds of the ball reach five cells each way (tens of wall boxes in
// contact with it, each timed every step, the ball being a bullet) and the skin is half a cell.
// On such a board Box2D's world is the game's scaled up, so that a cell is kReferenceCell
// there, as far as Box2D's cap on a step's move allows (on the finest boards a step is split
// for that). Only lengths scale: masses are the game's, times too, so velocities, forces and
// impulses scale as lengths do, and angles, drag and normals not at all.
//
// A board whose cells are at least kReferenceCell gets scale exactly 1, and every conversion
// is then exact: every shipped level and every size the editor makes (cells of 0.5 and more)
// plays as it would without them, to the bit.
//
// Private to src/platform/backend.
#pragma once

#include <box2d/box2d.h>

#include "platform/Math.h"

namespace tw::physics {

// A cell's side, in Box2D units, that the scale brings small cells up to: the fattening is
// then half a cell and the skin a twentieth.
inline constexpr float kReferenceCell = 0.2f;

// Box2D caps a body's move at b2_maxTranslation (2 units) a step. The game's fastest ball
// rolls at 25 world units a second (a full tilt, src/scenes/Templates.cpp), 0.5 a 0.02 s step:
// scaled 3 times it moves 1.5 Box2D units a step, still short of the cap.
inline constexpr float kMaxWorldScale = 3.0f;

// The least cell, in Box2D units, a ball two thirds of a cell across still rolls down a
// corridor one cell wide in, past the skin (0.01) of the walls on both sides. A board whose
// cells kMaxWorldScale leaves smaller (a 1024 board's, 0.0105 world units) has each step split
// in two: the ball then moves half as far a Box2D step, and the scale may be twice as large.
inline constexpr float kLeastCell = 0.06f;
inline constexpr int kMaxSubsteps = 2;

// Box2D units per world unit, with the conversions both ways, and how many Box2D steps make
// one of the game's. Lengths and whatever scales as one (positions, sizes, radii, velocities,
// forces, impulses) go through ToBox2D and FromBox2D.
struct WorldScale {
  float scale = 1;
  int substeps = 1;

  float ToBox2D(float length) const { return length * scale; }
  b2Vec2 ToBox2D(Vec2 v) const { return b2Vec2(v.x * scale, v.y * scale); }
  b2Vec2 ToBox2D(Vec3 v) const { return b2Vec2(v.x * scale, v.y * scale); }
  float FromBox2D(float length) const { return length / scale; }
  Vec2 FromBox2D(b2Vec2 v) const { return {v.x / scale, v.y / scale}; }
  bool operator==(const WorldScale&) const = default;
};

// The scale for a world whose finest board has cells of `cell` world units: 1 (in one step)
// for cells of kReferenceCell and more, and for 0, a negative or a non-finite size (no board's
// cells).
WorldScale WorldScaleForCell(float cell);

}  // namespace tw::physics
