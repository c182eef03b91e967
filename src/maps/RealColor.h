// SPDX-License-Identifier: MIT
// The map palette: the colours a map decoder recognises, and how a pixel is snapped onto
// them. Both modes share the seven corner colours; only mode two reads cyan (its key): in
// mode one a cyan pixel is an empty cell (see ModeHasKey in base/Mode.h).
//
// What each colour puts on the board is the decoders' business (MapDecoder.h); white is
// declared for completeness but nothing compares with it.
#pragma once

#include "platform/Math.h"

namespace tw {

// Channel rounding used by GetRoundedPixelColor: to the nearest whole number, halfway
// values to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0, -1.5 -> -2). Exposed so the
// tools can explain a pixel the same way the decoder sees it.
float RoundChannel(float v);

// The colour a decoder sees for a pixel: r, g and b rounded on their own, alpha dropped
// (always 1). An 8-bit channel n becomes 1 for n >= 128 and 0 for n <= 127.
Color RoundPixelColor(Color c);

struct RealColor {
  static constexpr Color white{1, 1, 1, 1};
  static constexpr Color black{0, 0, 0, 1};
  static constexpr Color blue{0, 0, 1, 1};
  static constexpr Color red{1, 0, 0, 1};
  static constexpr Color green{0, 1, 0, 1};
  static constexpr Color yellow{1, 1, 0, 1};
  static constexpr Color magenta{1, 0, 1, 1};
  static constexpr Color cyan{0, 1, 1, 1};  // mode two's key

  static Color GetRoundedPixelColor(Color c) { return RoundPixelColor(c); }
};

}  // namespace tw
