// SPDX-License-Identifier: MIT
// How much the order of a Keys level matters, measured by the solver on the decoded board:
// the best plan (the key, then the exit, round every teleport, PlanFrom) against the
// careless one, the shortest walk by way of the key that ignores the relock. Where that walk
// steps on a teleport, the exit locks again and the key goes back: the ball lands on a
// teleport exit (the mean over them is taken) and plays the best plan from there. A careless
// ball rolls anywhere across a corridor's width, so among walks of one length it takes the
// one over a teleport. The generator keeps only Keys trap levels where the careless walk
// costs more, and docs/levels.md tables the figures.
#pragma once

#include "solver/CellGrid.h"

namespace tw {

struct KeyOrderFigures {
  bool measured = false;      // a key, an exit and a ball that can finish
  int best = 0;               // steps of the best plan
  double careless = 0;        // steps of the careless walk and what it costs after a teleport
  bool trapOnTheWay = false;  // the careless walk steps on a teleport
  int keyCrow = 0;            // cells from the ball to the key as the crow flies (across and up)
  int keyWalk = 0;            // and along the corridors
  // The share of the shortest way from the key to the exit that runs back over the
  // shortest way out to the key: an out-and-back along one corridor comes near 1.
  double retraced = 0;
};

// No Keys level is an out-and-back: at most this share of the way back retraces the way out.
inline constexpr double kMostRetraced = 0.5;

// For the ball nearest the key (the one that fetches it).
KeyOrderFigures MeasureKeyOrder(const CellGrid& grid);

}  // namespace tw
