// SPDX-License-Identifier: MIT
// How the board's colours look to players with a colour-vision deficiency, and how far apart
// they stay. The three dichromacies are simulated with the matrices of Machado, Oliveira and
// Fernandes (2009) at severity 1, applied in linear RGB; distances are CIEDE2000 in CIELAB
// (D65), the measure that follows what a person sees as "how different" best.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

enum class Vision { NORMAL, PROTANOPIA, DEUTERANOPIA, TRITANOPIA };
inline constexpr std::array<Vision, 4> kVisions = {Vision::NORMAL, Vision::PROTANOPIA,
                                                   Vision::DEUTERANOPIA, Vision::TRITANOPIA};
std::string VisionName(Vision vision);  // "normal", "protanopia", ...

// An sRGB colour of 8-bit channels, as a frame holds it.
struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb8&) const = default;
};
struct Lab {
  double l = 0;
  double a = 0;
  double b = 0;
};

// `colour` as a player with `vision` sees it, back in sRGB (clamped to the gamut).
Rgb8 Simulate(Rgb8 colour, Vision vision);
Lab ToLab(Rgb8 colour);
// CIEDE2000 colour difference (kL = kC = kH = 1).
double Ciede2000(const Lab& x, const Lab& y);

// A named colour of the board: a piece's drawn colour, the floor, the walls.
struct NamedColour {
  std::string name;
  Rgb8 colour;
  bool piece = true;  // false for the floor and the walls
};

// The closest two colours of a set under one vision.
struct ClosestPair {
  std::string first;
  std::string second;
  double distance = 0;
};
struct VisionReport {
  Vision vision = Vision::NORMAL;
  ClosestPair pieces;  // the closest two pieces
  ClosestPair ground;  // the piece closest to the floor or the walls
};
// For every vision: which two pieces, and which piece and ground, come nearest.
std::vector<VisionReport> CompareColours(const std::vector<NamedColour>& colours);

// Every two pieces of `colours` that `vision` brings closer than `distance`.
std::vector<ClosestPair> PiecesCloserThan(const std::vector<NamedColour>& colours, Vision vision,
                                          double distance);

// Every pixel of an RGBA frame as `vision` sees it (alpha kept).
void SimulateFrame(std::vector<std::uint8_t>& rgba, Vision vision);

}  // namespace tw
