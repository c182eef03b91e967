// SPDX-License-Identifier: MIT
// `tiltwick-level validate`: what a level author gets wrong, found on the board that the
// game itself decodes from the map (the real decoder and templates), one finding per line
// with the pixel it is about.
//
// Errors make a level unplayable: no ball, no exit, no key in mode two, an exit or key that
// no ball can reach, a ball or a teleport exit from which no exit can be reached (a teleport
// draws its exit at random, so every one of them must lead on).
// Warnings are pictures that do not say what they seem to: black pixels that make no wall
// (a gap the ball rolls through), colours so far from a palette corner that they might round
// either way, walls drawn under the border, teleports without a teleport exit, keys in mode
// one, in mode two the pieces that the lock ignores, and floor that the in-play buttons or
// labels would hide on any of the screens a level plays on.
#pragma once

#include <string>
#include <vector>

#include "base/Mode.h"
#include "maps/BoardCamera.h"
#include "platform/Image.h"
#include "solver/CellGrid.h"

namespace tw {

enum class Severity { ERROR, WARNING };

// What a finding is about, so that a player's screen can say it in the player's language
// and words (ForPlayer.h); the message says it in a map author's, with pixel colours.
enum class FindingKind {
  NO_BALL,
  NO_EXIT,
  NO_KEY,
  TELEPORT_NOWHERE,
  EXIT_NEVER_OPENS,
  EXTRA_KEY,
  EXIT_UNREACHABLE,
  KEY_UNREACHABLE,
  BALL_STUCK,
  TELEPORT_EXIT_STUCK,
  LONE_WALL,          // a wall cell with no wall beside it: no wall at all
  NOT_A_WALL_COLOUR,  // nearly black, but only pure black walls
  UNDER_BORDER,       // a wall or piece on the border's row or column
  HALFWAY_COLOUR,
  SEE_THROUGH_COLOUR,
  KEY_IN_CLASSIC,
  FLOOR_UNDER_HUD,
};

struct Finding {
  Severity severity = Severity::ERROR;
  bool hasCell = false;  // false for findings about the whole map ("no ball")
  CellPos cell;
  std::string message;
  FindingKind kind = FindingKind::NO_BALL;
  bool keyMode = false;  // found on a board of the key's mode
  int hudPlace = -1;     // FLOOR_UNDER_HUD: which of kHudPlaces hides the floor
  int screenWidth = 0;   // FLOOR_UNDER_HUD: on which screen
  int screenHeight = 0;
};

struct ValidationReport {
  std::vector<Finding> findings;  // errors first, then warnings, each in pixel order
  int Errors() const;
  int Warnings() const;
};

// A channel this close to the middle (8-bit values, inclusive) looks like one colour and
// may round to another.
constexpr int kAmbiguousLow = 96;
constexpr int kAmbiguousHigh = 160;

// The checks of the picture against its decoded board: colours, gaps, walls under the
// border, cyan in mode one. `board` is the decoded board of `map` (see DecodeBoard).
void CheckPixels(const Image& map, Mode mode, const CellGrid& board, std::vector<Finding>& out);
// The checks of the decoded board alone: missing pieces and reachability.
void CheckBoard(const CellGrid& board, std::vector<Finding>& out);
// The screens a level must play on, in pixels: the game's own, phones up to 20 : 9, and
// desktop windows square, wide and narrow.
struct HudScreen {
  float width;
  float height;
};
inline constexpr HudScreen kCheckedScreens[] = {{1080, 1920}, {1080, 2160}, {1080, 2400},
                                                {1920, 1080}, {1200, 1200}, {600, 1800}};

// One warning for each in-play button or label that covers a floor cell of `board` (the
// first such cell) on `screen`, the board placed there by `fit`. The game's own FitBoard
// never puts one there; the check keeps it so.
void CheckFloorUnderHud(const CellGrid& board, const BoardFit& fit, HudScreen screen,
                        std::vector<Finding>& out);
// All of them, sorted: errors first.
ValidationReport ValidateBoard(const Image& map, Mode mode, const CellGrid& board);

// "maps/01.png:3,5: warning: ..." or "maps/01.png: error: ..." for whole-map findings.
// Given the map's height, the place reads as a paint program shows it, x from the left and
// y from the top, with the map's own bottom-up cell beside it:
// "maps/01.png:3,14 (cell 3,5 from the bottom): warning: ...".
std::string FormatFinding(const std::string& file, const Finding& finding, int mapHeight = 0);

}  // namespace tw
