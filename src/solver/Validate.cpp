// SPDX-License-Identifier: MIT
#include "solver/Validate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/HudLayout.h"
#include "maps/RealColor.h"
#include "solver/BoardReader.h"

namespace tw {

namespace {

// Judges a decoded board and the picture it came from, and collects what is wrong as a flat list
// of findings. ValidateBoard runs the board checks, the pixel checks and then the HUD check for
// each listed screen, all appending to one vector; it then stamps the key mode on the results and
// sorts them. The single checks append in their own scan order and leave keyMode unset, so their
// output is complete only after those last steps. FormatFinding turns one finding into a line of
// text for a map author.
std::string At(CellPos c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%d, %d)", c.x, c.y);
  return buf;
}

// Rounds to the nearest 8-bit value instead of cutting off: 0.5 gives 127.5 and so 128. The result
// is on the same scale as kAmbiguousLow and kAmbiguousHigh.
int Byte(float channel) {
  return static_cast<int>(std::lround(static_cast<double>(Clamp01(channel)) * 255.0));
}

// What a rounded colour means to the decoder of `mode`.
const char* Meaning(Color rounded, Mode mode) {
  using P = RealColor;
  if (rounded == P::blue) return "a ball";
  if (rounded == P::red) return "an exit";
  if (rounded == P::green) return "a time boost";
  if (rounded == P::yellow) return "a teleport";
  if (rounded == P::magenta) return "a teleport exit";
  // The only colour here whose meaning depends on the mode, which is why the mode is passed in at
  // all.
  if (rounded == P::cyan) return mode == Mode::TWO ? "a key" : "an empty cell";
  if (rounded == P::black) return "a wall";
  return "an empty cell";
}

// The returned reference points into `out` and may dangle once the vector grows, so a caller must
// set its extra fields before adding the next finding.
Finding& Add(std::vector<Finding>& out, Severity s, FindingKind kind, CellPos c,
             std::string message) {
  Finding& f = out.emplace_back();
  f.severity = s;
  f.hasCell = true;
  f.cell = c;
  f.message = std::move(message);
  f.kind = kind;
  return f;
}

// The cell passed on is a mere placeholder; clearing hasCell tells the sort and FormatFinding to
// ignore it.
Finding& AddWhole(std::vector<Finding>& out, Severity s, FindingKind kind, std::string message) {
  Finding& f = Add(out, s, kind, {}, std::move(message));
  f.hasCell = false;
  return f;
}

}  // namespace

int ValidationReport::Errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::ERROR;
  }));
}

// Holds because Severity has just two values; a third would be counted as a warning here.
int ValidationReport::Warnings() const { return static_cast<int>(findings.size()) - Errors(); }

// Needs `board` to be decoded from this same `map`, since one cell position indexes both. The
// tests are not exclusive: a halfway colour that rounds to a piece on column 0 gets a warning for
// its colour and an error for its place.
void CheckPixels(const Image& map, Mode mode, const CellGrid& board, std::vector<Finding>& out) {
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      const CellPos cell{x, y};
      const Color raw = map.GetPixel(x, y);
      // The rounded colour decides what the pixel means; the raw one is kept for the exact test
      // for black and for the numbers in the messages.
      const Color rounded = RoundPixelColor(raw);
      const int rgba[4] = {Byte(raw.r), Byte(raw.g), Byte(raw.b), Byte(raw.a)};
      char colour[64];
      std::snprintf(colour, sizeof colour, "(%d, %d, %d, %d)", rgba[0], rgba[1], rgba[2], rgba[3]);

      bool ambiguous = false;
      // Only red, green and blue count. An alpha of 128 does not make a colour ambiguous; it is
      // left to the transparency test below.
      for (int i = 0; i < 3; ++i) {
        ambiguous = ambiguous || (rgba[i] >= kAmbiguousLow && rgba[i] <= kAmbiguousHigh);
      }
      if (ambiguous) {
        Add(out, Severity::WARNING, FindingKind::HALFWAY_COLOUR, cell,
            std::string("colour ") + colour + " is halfway between palette colours; it counts as " +
                Meaning(rounded, mode) + " (use pure colours: each channel 0 or 255)");
      }

      const bool underBorder = x == 0 || y == 0;
      if (rounded == RealColor::black) {
        // Tested before the board is asked, so a black pixel under the border gets this warning
        // and never the one about making no wall. The corner (0, 0) is reported as column 0.
        if (underBorder) {
          Add(out, Severity::WARNING, FindingKind::UNDER_BORDER, cell,
              std::string("wall drawn on ") + (x == 0 ? "column 0" : "row 0") +
                  ", which lies under the border wall; leave it white and start inside");
        } else if (!board.Blocked(cell)) {
          // Exact black means the pixel lacks a neighbour to form a run with. Anything else merely
          // rounded to black, such as (10, 10, 10, 255), and the message quotes its colour. The
          // same comparison picks the kind below, so text and kind must change together.
          std::string why = raw == Color::Black()
                                ? "a black pixel needs a black neighbour to its right or above "
                                  "(walls are runs of 2 or more)"
                                : std::string(
                                      "only pure opaque black (0, 0, 0, 255) joins a "
                                      "wall, this pixel is ") +
                                      colour;
          Add(out, Severity::WARNING,
              raw == Color::Black() ? FindingKind::LONE_WALL : FindingKind::NOT_A_WALL_COLOUR, cell,
              "black pixel makes no wall, the ball rolls through it: " + why);
        }
      } else if (!ambiguous && rgba[3] < 255 && !(rounded == RealColor::white)) {
        // Skipped for halfway colours, which already have a warning on this cell, and for white,
        // which is empty at any alpha.
        Add(out, Severity::WARNING, FindingKind::SEE_THROUGH_COLOUR, cell,
            std::string("colour ") + colour +
                " is partly transparent; the game ignores transparency and sees " +
                Meaning(rounded, mode));
      }

      if (mode == Mode::ONE && rounded == RealColor::cyan) {
        Add(out, Severity::WARNING, FindingKind::KEY_IN_CLASSIC, cell,
            "cyan is a key only in mode two; in mode one this cell is empty");
      }
      // Black was handled above, white is empty, and cyan in mode one has just had its own
      // warning. What remains is a piece or boost lost under the border, an error where a wall in
      // the same place only warns.
      if (underBorder && !(rounded == RealColor::black) && !(rounded == RealColor::white) &&
          !(rounded == RealColor::cyan && mode == Mode::ONE)) {
        Add(out, Severity::ERROR, FindingKind::UNDER_BORDER, cell,
            std::string(Meaning(rounded, mode)) + " drawn on " + (x == 0 ? "column 0" : "row 0") +
                " lies under the border wall");
      }
    }
  }
}

void CheckFloorUnderHud(const CellGrid& board, const BoardFit& fit, HudScreen screen,
                        std::vector<Finding>& out) {
  const float side = fit.cellPixels;
  // Without a positive cell size there are no cell rectangles to compare.
  if (side <= 0) return;
  for (int p = 0; p < static_cast<int>(std::size(kHudPlaces)); ++p) {
    const HudPlace& place = kHudPlaces[p];
    const HudBox hud = Cover(place, screen.width, screen.height);
    bool found = false;
    for (int y = 0; y < board.Height() && !found; ++y) {
      for (int x = 0; x < board.Width() && !found; ++x) {
        // A wall under a button hides nothing the player needs.
        if (board.Blocked({x, y})) continue;
        // Cells are laid out from the board's lower left corner: with left at 40 and a side of 50,
        // column 3 spans 190 to 240.
        const float left = fit.board.left + static_cast<float>(x) * side;
        const float bottom = fit.board.bottom + static_cast<float>(y) * side;
        // Width and height of the overlap, zero or negative when the boxes are apart. Each must be
        // tested by itself below, because two negatives such as -3 and -4 would multiply to a
        // positive area. With a side of 50, an overlap under 25 square pixels is ignored.
        const float across = std::min(left + side, hud.right) - std::max(left, hud.left);
        const float up = std::min(bottom + side, hud.top) - std::max(bottom, hud.bottom);
        // A hair's overlap is rounding; a hundredth of a cell is a cell the player misses.
        if (across <= 0 || up <= 0 || across * up < 0.01f * side * side) continue;
        // Ends both loops, so each place yields at most one finding per screen.
        found = true;
        char size[48];
        std::snprintf(size, sizeof size, "%.0f x %.0f", static_cast<double>(screen.width),
                      static_cast<double>(screen.height));
        Finding& f = Add(out, Severity::WARNING, FindingKind::FLOOR_UNDER_HUD, {x, y},
                         std::string("floor under ") + place.what + " on a " + size +
                             " screen: the player cannot see or reach what lies there");
        // The index, not the name, is stored; FloorUnderHud looks the place up again to choose its
        // translated sentence.
        f.hudPlace = p;
        f.screenWidth = static_cast<int>(screen.width);
        f.screenHeight = static_cast<int>(screen.height);
      }
    }
  }
}

// Missing pieces come first, then pieces that have no effect, and reachability last, since it only
// makes sense on a board that has everything it needs.
void CheckBoard(const CellGrid& board, std::vector<Finding>& out) {
  const std::vector<CellPos> balls = board.PiecesOf(PieceKind::BALL);
  const std::vector<CellPos> exits = board.PiecesOf(PieceKind::EXIT);
  const std::vector<CellPos> keys = board.PiecesOf(PieceKind::KEY);
  const std::vector<CellPos> teleports = board.PiecesOf(PieceKind::TELEPORT);
  const std::vector<CellPos> landings = board.PiecesOf(PieceKind::TELEPORT_EXIT);

  if (balls.empty()) {
    AddWhole(out, Severity::ERROR, FindingKind::NO_BALL,
             "no ball: draw one blue (0, 0, 255) pixel");
  }
  if (exits.empty()) {
    AddWhole(out, Severity::ERROR, FindingKind::NO_EXIT, "no exit: draw one red (255, 0, 0) pixel");
  }
  if (board.KeyMode() && keys.empty()) {
    AddWhole(out, Severity::ERROR, FindingKind::NO_KEY,
             "no key: mode two needs one cyan (0, 255, 255) pixel to open the exit");
  }
  if (!landings.empty() || !teleports.empty()) {
    if (landings.empty()) {
      // Every teleport gets its own warning, so each can be shown at its cell.
      for (CellPos t : teleports) {
        Add(out, Severity::WARNING, FindingKind::TELEPORT_NOWHERE, t,
            "teleport leads nowhere: the map has no teleport exit (magenta)");
      }
    }
  }
  if (board.KeyMode()) {
    // The lock knows one exit and one key: the last of each in the decoder's scan.
    for (std::size_t i = 0; i + 1 < exits.size(); ++i) {
      // With three exits the first two are reported and the last is spared.
      Add(out, Severity::WARNING, FindingKind::EXIT_NEVER_OPENS, exits[i],
          "this exit never opens: the key opens only the last exit, at " + At(exits.back()));
    }
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap to a huge number on a
    // board with no key.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      Add(out, Severity::WARNING, FindingKind::EXTRA_KEY, keys[i],
          "extra key: after a teleport only the last key, at " + At(keys.back()) + ", comes back");
    }
  }
  // The missing piece is already reported; verdicts about reaching it would add nothing.
  if (balls.empty() || exits.empty() || (board.KeyMode() && keys.empty())) return;

  const BoardAnalysis a = AnalyseBoard(board);
  bool anyExitReached = false;
  for (const PlaceVerdict& e : a.exits) anyExitReached = anyExitReached || e.reachable;
  for (const PlaceVerdict& e : a.exits) {
    // In key mode an exit that is not the goal is passed over here, as the lock ignores it whether
    // or not a ball gets there.
    if (e.reachable || (board.KeyMode() && !board.IsGoal(e.cell))) continue;
    Add(out, Severity::ERROR, FindingKind::EXIT_UNREACHABLE, e.cell,
        board.KeyMode() ? "exit cannot be reached by any ball after collecting the key"
                        : "exit cannot be reached by any ball");
  }
  for (const PlaceVerdict& k : a.keys) {
    if (!k.reachable) {
      Add(out, Severity::ERROR, FindingKind::KEY_UNREACHABLE, k.cell,
          "key cannot be reached by any ball");
    }
  }
  for (const PlaceVerdict& b : a.balls) {
    // With a single ball an unreachable exit says it all.
    if (!b.canFinish && (anyExitReached || balls.size() > 1)) {
      Add(out, Severity::ERROR, FindingKind::BALL_STUCK, b.cell, "ball cannot reach an exit");
    }
  }
  for (const PlaceVerdict& t : a.teleportExits) {
    // A teleport exit that no ball is ever sent to may be a dead end without harm, so only
    // reachable ones are reported.
    if (t.reachable && !t.canFinish) {
      Add(out, Severity::ERROR, FindingKind::TELEPORT_EXIT_STUCK, t.cell,
          board.KeyMode()
              ? "a ball sent to this teleport exit cannot collect the key and reach the exit"
              : "a ball sent to this teleport exit cannot reach an exit");
    }
  }
}

ValidationReport ValidateBoard(const Image& map, Mode mode, const CellGrid& board) {
  ValidationReport report;
  CheckBoard(board, report.findings);
  CheckPixels(map, mode, board, report.findings);
  for (const HudScreen& screen : kCheckedScreens) {
    CheckFloorUnderHud(board,
                       FitBoard(board.Width() - 1, board.Height() - 1, screen.width, screen.height),
                       screen, report.findings);
  }
  // Done once for all findings, after the last check, because the checks themselves do not set it
  // and FindingForPlayer reads it.
  for (Finding& f : report.findings) f.keyMode = board.KeyMode();
  // Stable, so findings on the same cell with the same severity keep the order of the checks:
  // board, pixels, then screens.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     if (a.severity != b.severity) return a.severity == Severity::ERROR;
                     if (a.hasCell != b.hasCell) return !a.hasCell;
                     // Two whole-map findings count as equal. Returning true for both orders would
                     // break the ordering std::stable_sort requires.
                     if (!a.hasCell) return false;
                     // Rows are compared before columns, counted from the bottom: (5, 2) comes
                     // before (1, 3).
                     if (a.cell.y != b.cell.y) return a.cell.y < b.cell.y;
                     return a.cell.x < b.cell.x;
                   });
  return report;
}

std::string FormatFinding(const std::string& file, const Finding& finding, int mapHeight) {
  std::string where = file;
  if (finding.hasCell && mapHeight > 0) {
    // As a paint program counts (y from the top), then the map's own cell (y from the bottom).
    char buf[96];
    // Flips the row: with a height of 20, cell row 5 is shown as 20 - 1 - 5 = 14.
    std::snprintf(buf, sizeof buf, ":%d,%d (cell %d,%d from the bottom)", finding.cell.x,
                  mapHeight - 1 - finding.cell.y, finding.cell.x, finding.cell.y);
    where += buf;
  } else if (finding.hasCell) {
    // No height was given, so the row cannot be flipped and the map's own cell stands alone.
    char buf[48];
    std::snprintf(buf, sizeof buf, ":%d,%d", finding.cell.x, finding.cell.y);
    where += buf;
  }
  return where + (finding.severity == Severity::ERROR ? ": error: " : ": warning: ") +
         finding.message;
}

}  // namespace tw
