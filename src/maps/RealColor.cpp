// SPDX-License-Identifier: MIT
#include "maps/RealColor.h"

#include <cmath>

namespace tw {

float RoundChannel(float value) {
  // Worked in double, so that a float just below a half (0.49999997) is not pushed up to
  // the next whole number by the + 0.5 below.
  double v = value;
  double whole = 0;
  double fraction = std::modf(v, &whole);
  bool wholeIsEven = std::fmod(whole, 2.0) == 0.0;
  if (v >= 0 && fraction == 0.5) return static_cast<float>(wholeIsEven ? whole : whole + 1);
  if (v < 0 && fraction == -0.5) return static_cast<float>(wholeIsEven ? whole : whole - 1);
  return static_cast<float>(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

Color RoundPixelColor(Color c) {
  return {RoundChannel(c.r), RoundChannel(c.g), RoundChannel(c.b), 1};
}

}  // namespace tw
