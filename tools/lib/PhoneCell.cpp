// SPDX-License-Identifier: MIT
#include "PhoneCell.h"

#include "maps/BoardCamera.h"

namespace tw {

// Fits the map to the phone's screen and converts the cell's side to millimetres: 92 pixels would
// be 0.2 inch, or 5.08 mm.
double PhoneCellMm(const Image& map) {
  const BoardFit fit = FitBoard(map.width(), map.height(), static_cast<float>(kPhoneScreen.width),
                                static_cast<float>(kPhoneScreen.height));
  constexpr double kMmPerInch = 25.4;
  return static_cast<double>(fit.cellPixels) / kPhonePixelsPerInch * kMmPerInch;
}

}  // namespace tw
