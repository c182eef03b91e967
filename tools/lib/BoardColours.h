// SPDX-License-Identifier: MIT
// The board's colours as the game draws them: a Keys board holding every piece (ball, exit
// shown as it is once the key is taken, time boost, teleport, teleport exit, key) drawn by
// the game's own renderer, headless, and each piece's drawn colour measured on the frame
// (the mean of its pixels that are not the floor), beside the floor's and the walls'.
//
// `tiltwick-level colours --out DIR [--screen WxH]` writes the frame as every vision sees
// it (colours-normal.png, colours-protanopia.png, ...) and prints, for each, the closest two
// pieces and the piece closest to the floor or the walls, in CIEDE2000, as a Markdown table.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "LevelCommand.h"

namespace tw {

struct BoardFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;    // rows from the top
  std::vector<NamedColour> colours;  // each piece's drawn colour, then the floor and walls
};

// False with a one-line `error` when the platform cannot start or a piece was not found.
bool DrawEveryPiece(ScreenSize screen, BoardFrame& out, std::string& error);

// The palette's own colours of the pieces (scenes/Palette.h), the floor and the walls.
std::vector<NamedColour> PaletteColours();

// Below these, two colours are too close (docs/access.md says why these). Two pieces closer
// than kPieceDistance must be told apart by their shapes, and never come closer than
// kShapeCueDistance; a piece and the floor or the walls never closer than kGroundDistance.
inline constexpr double kPieceDistance = 10;
inline constexpr double kShapeCueDistance = 4;
inline constexpr double kGroundDistance = 10;

// The outline a piece is drawn with (scenes/Pictures.cpp): "sphere", "swirl", "star",
// "diamond", "rings", "key"; "" for a name that is no piece.
std::string PieceShape(const std::string& piece);

int RunColours(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kColoursUsage;

}  // namespace tw
