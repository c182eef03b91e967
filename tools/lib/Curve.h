// SPDX-License-Identifier: MIT
// The curve of a pack: how its levels' routes rise with the level number. The generator
// chooses among clean seeds to keep to it and the pack tests hold the shipped packs to it.
//   - From level 11 on, a level that is not a breather keeps its route (in cells) and its
//     weight (the route with each turn counted as 3 cells and each decision as 8) to at
//     least kDipShare of the mean of the five levels before it.
//   - A breather, marked so in the curriculum, is never shorter than half the mean route of
//     the ten levels around it.
//   - A family coming back never comes back simpler: from level 11 on, a level that is not a
//     breather has turns and decisions at least kComebackShare of those of the family's
//     level before it, or fewer by one at most (a spiral's few turns, a room's few decisions
//     are its family's nature; they still grow).
#pragma once

#include <string>
#include <vector>

namespace tw {

inline constexpr double kDipShare = 0.6;
inline constexpr double kBreatherShare = 0.5;
inline constexpr double kComebackShare = 0.75;

struct CurvePoint {
  std::string family;
  bool breather = false;
  int cells = 0;
  int turns = 0;
  int decisions = 0;
};

double CurveWeight(const CurvePoint& p);

// One line for each level that breaks the curve ("level 43: route 66 cells, under 0.6 of
// the five before (89.8)"); empty when the pack rises as it should.
std::vector<std::string> CurveFaults(const std::vector<CurvePoint>& pack);

// Whether a candidate for the level after `before` keeps to the curve.
bool KeepsTheCurve(const std::vector<CurvePoint>& before, const CurvePoint& next);

}  // namespace tw
