// SPDX-License-Identifier: MIT
// What makes a level of one family play unlike the others, measured on its map: the rooms
// the generator carved are read back from the picture (walls on a grid of rooms, docs/
// levels.md), and the figures below come from them and from the pieces in them. The
// generator refuses a board whose figures fall outside its family's signature, and the pack
// tests measure every shipped level the same way.
//
// The families are told apart by a list, each step one figure against one threshold, and
// every step leaves a gap between the family's side and all the later families' side:
//   chambers    the exit only by a teleport            bridged
//   two balls   two routes steered against each other balls >= 2, second route >= 0.3,
//                                                     interference >= 0.6
//   detours     boosts on detours worth the trip      detour boosts >= 2 (the rest: <= 1)
//   mirror      decisions mirrored across the middle  symmetry >= 0.9 (the rest: < 0.8)
//   hall        one open floor                        largest area >= 0.5 (the rest: < 0.35)
//   rooms       open areas, few doorways              open floor >= 0.35 (the rest: < 0.2)
//   spiral      every turn the same way round         one hand >= 0.85 (the rest: < 0.75)
//   sweep       long runs                             run >= 2.6 rooms (the rest: < 2.4)
//   maze        many dead ends, short runs            dead ends >= 0.08
#pragma once

#include <string>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"

namespace tw {

struct LevelSignature {
  int balls = 0;
  bool bridged = false;    // no ball reaches an exit without a teleport
  double deadEnds = 0;     // dead-end rooms among the rooms a ball can stand in
  double openFloor = 0;    // rooms with an open square of four rooms around them
  double largestArea = 0;  // the largest open area's share of the rooms (0 under 4 rooms)
  double doorways = 0;     // passages in no open square: corridors and doorways
  double run = 0;          // mean straight stretch of the route, in rooms
  double oneHand = 0;      // share of the route's turns in its commoner hand
  double symmetry = 0;     // share of decisions mirrored across the middle column
  int detourBoosts = 0;    // boosts two or more rooms off the route, worth the trip
  double secondRoute = 0;  // two balls: the second ball's route against the first's
  // Two balls: the share of the first ball's moves where the second, as far along its own
  // route, wants another way: how much the one tilt serves one ball against the other.
  double interference = 0;
  int routeRooms = 0;  // the route's rooms, leg by leg
  int turns = 0;       // on the route
  int decisions = 0;   // rooms on the route where another corridor leads off
  int pitch = 0;       // pixels from one room to the next (corridor + 1)
};

// One step of the list above: the family, the figure it reads, the threshold its levels
// reach and the bound every later family stays under (or over, for `below`).
struct FamilyRule {
  const char* family;
  const char* figure;
  double threshold;
  double othersBound;
  bool below;  // the family lies under the threshold (none now; kept for symmetry of reading)
};
const std::vector<FamilyRule>& FamilyRules();
double FigureOf(const LevelSignature& s, const std::string& figure);

// False (with a one-line reason) when the picture is not drawn on a grid of rooms.
bool MeasureSignature(const Image& map, Mode mode, LevelSignature& out, std::string& error);

// The family whose signature the figures fall in; "" when they fall in a gap between two,
// where a level plays like neither.
std::string FamilyOfSignature(const LevelSignature& s);

}  // namespace tw
