// SPDX-License-Identifier: MIT
#include "Curve.h"

#include <algorithm>
#include <cstdio>

namespace tw {

namespace {

// The first ten levels introduce the families one by one on small boards.
constexpr std::size_t kIntroduction = 10;
// Counts this close are the same level of difficulty: one decision more or less is chance.
constexpr int kCountSlack = 2;

std::string Fault(std::size_t level, const char* what, double value, double share, double mean) {
  char line[160];
  std::snprintf(line, sizeof line, "level %zu: %s %.0f, under %.2f of %.1f", level + 1, what, value,
                share, mean);
  return line;
}

// The faults of level `i`, with the levels after it when they are known.
std::vector<std::string> FaultsAt(const std::vector<CurvePoint>& pack, std::size_t i) {
  std::vector<std::string> out;
  const CurvePoint& p = pack[i];
  if (i < kIntroduction) return out;
  if (p.breather) {
    double total = 0;
    int n = 0;
    for (std::size_t k = i >= 5 ? i - 5 : 0; k < std::min(pack.size(), i + 6); ++k) {
      if (k == i) continue;
      total += pack[k].cells;
      ++n;
    }
    const double mean = n > 0 ? total / n : 0;
    if (p.cells < kBreatherShare * mean) {
      out.push_back(Fault(i, "breather's route", p.cells, kBreatherShare, mean));
    }
  } else {
    double cells = 0, weight = 0;
    for (std::size_t k = i - 5; k < i; ++k) {
      cells += pack[k].cells / 5.0;
      weight += CurveWeight(pack[k]) / 5.0;
    }
    if (p.cells < kDipShare * cells) out.push_back(Fault(i, "route", p.cells, kDipShare, cells));
    if (CurveWeight(p) < kDipShare * weight) {
      out.push_back(Fault(i, "weight", CurveWeight(p), kDipShare, weight));
    }
  }
  for (std::size_t k = i; k-- > 0 && !p.breather;) {
    if (pack[k].family != p.family) continue;
    if (p.turns < kComebackShare * pack[k].turns && pack[k].turns - p.turns >= kCountSlack) {
      out.push_back(Fault(i, ("turns against " + p.family + " before").c_str(), p.turns,
                          kComebackShare, pack[k].turns));
    }
    if (p.decisions < kComebackShare * pack[k].decisions &&
        pack[k].decisions - p.decisions >= kCountSlack) {
      out.push_back(Fault(i, ("decisions against " + p.family + " before").c_str(), p.decisions,
                          kComebackShare, pack[k].decisions));
    }
    break;
  }
  return out;
}

}  // namespace

double CurveWeight(const CurvePoint& p) { return p.cells + 3.0 * p.turns + 8.0 * p.decisions; }

std::vector<std::string> CurveFaults(const std::vector<CurvePoint>& pack) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < pack.size(); ++i) {
    for (std::string& f : FaultsAt(pack, i)) out.push_back(std::move(f));
  }
  return out;
}

bool KeepsTheCurve(const std::vector<CurvePoint>& before, const CurvePoint& next) {
  std::vector<CurvePoint> pack = before;
  pack.push_back(next);
  // A breather's neighbours after it are not made yet: it is held to the levels before.
  return FaultsAt(pack, pack.size() - 1).empty();
}

}  // namespace tw
