// SPDX-License-Identifier: MIT
// How large a board's cells come out on a phone, as the game fits the board to the screen
// (FitBoard, below the in-play strip): a thumb reads a cell of 4 mm or more. The phone is a
// 6.1-inch one, 1170 x 2532 pixels at 460 pixels an inch. The generator refuses smaller
// cells and the pack tests check every shipped level.
#pragma once

#include "LevelCommand.h"
#include "platform/Image.h"

namespace tw {

inline constexpr ScreenSize kPhoneScreen{1170, 2532};
inline constexpr double kPhonePixelsPerInch = 460;
inline constexpr double kSmallestCellMm = 4.0;

// The side of one cell of `map` on that phone, in millimetres.
double PhoneCellMm(const Image& map);

}  // namespace tw
