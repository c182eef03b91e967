// SPDX-License-Identifier: MIT
// The validator on small maps made to show each mistake, decoded by the game's own decoder
// and templates (the command around it: tests/tools/ValidateCommandTest.cpp).
//
// The fixtures (tests/fixtures/validate, top row first; '#' black, 'g' dark grey 10,
// 'a' grey 100, B ball, E exit, G time boost, T teleport, M teleport exit, K key):
//   gap.png           a wall row across the board with a dark grey pixel in it at (5, 4),
//                     and a lone black pixel at (7, 6); the exit is only reachable through
//                     the grey pixel
//   unreachable_exit  the exit at (6, 4) boxed in by walls
//   no_key            a plain level without a cyan pixel
//   key_unreachable   the key at (6, 5) boxed in
//   teleport_trap     three bands: ball + teleport, teleport exit + exit, and a teleport
//                     exit at (5, 10) alone in the top band
//   relock            ball, key and teleport below a wall; teleport exit and exit above it
//   colours           walls on column 0 and row 0, grey (100, 100, 100) at (3, 7), a cyan
//                     pixel, a teleport without teleport exits
//   clean_one, clean_two  nothing wrong (clean_two has a key)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Inspect.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "scenes/BoardDecoder.h"
#include "solver/BoardReader.h"
#include "solver/CellGrid.h"
#include "solver/Validate.h"
#include "support/AsciiMap.h"

namespace tw {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(TILTWICK_TEST_FIXTURES) + "/validate/" + name;
}

struct Expected {
  Severity severity;
  CellPos cell;
  const char* words;  // a part of the message that names the fault
};

struct Case {
  const char* map;
  Mode mode;
  std::vector<Expected> findings;          // exactly these cell findings, in any order
  std::vector<const char*> wholeMap = {};  // and these map-wide errors
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.map << " mode " << (c.mode == Mode::TWO ? "two" : "one");
}

class ValidateCase : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateCase, ReportsExactlyTheFaultsOfTheMap) {
  const Case& c = GetParam();
  Image map;
  std::string error;
  ASSERT_TRUE(LoadPng(Fixture(c.map), map, error)) << error;
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, c.mode);
  const ValidationReport report = ValidateMap(decoder, map);

  std::string all;
  for (const Finding& f : report.findings) all += FormatFinding(c.map, f) + "\n";
  std::vector<bool> matched(report.findings.size(), false);
  auto claim = [&](auto&& fits) {
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
      if (!matched[i] && fits(report.findings[i])) {
        matched[i] = true;
        return true;
      }
    }
    return false;
  };
  for (const Expected& e : c.findings) {
    EXPECT_TRUE(claim([&](const Finding& f) {
      return f.hasCell && f.cell == e.cell && f.severity == e.severity &&
             f.message.find(e.words) != std::string::npos;
    })) << "missing at ("
        << e.cell.x << ", " << e.cell.y << "): " << e.words << "\n"
        << all;
  }
  for (const char* words : c.wholeMap) {
    EXPECT_TRUE(claim([&](const Finding& f) {
      return !f.hasCell && f.severity == Severity::ERROR &&
             f.message.find(words) != std::string::npos;
    })) << "missing: "
        << words << "\n"
        << all;
  }
  for (std::size_t i = 0; i < matched.size(); ++i) {
    EXPECT_TRUE(matched[i]) << "unexpected: " << FormatFinding(c.map, report.findings[i]);
  }
}

const Severity E = Severity::ERROR;
const Severity W = Severity::WARNING;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ValidateCase,
    ::testing::Values(
        // Grey is a wall pixel but no wall: the ball reaches the exit through it, so the gap
        // is a warning and not an error. A lone black pixel makes no wall either.
        Case{"gap.png", Mode::ONE, {{W, {5, 4}, "makes no wall"}, {W, {7, 6}, "makes no wall"}}},
        Case{"unreachable_exit.png", Mode::ONE, {{E, {6, 4}, "cannot be reached"}}},
        Case{"no_key.png", Mode::ONE, {}}, Case{"no_key.png", Mode::TWO, {}, {"no key"}},
        Case{"key_unreachable.png",
             Mode::TWO,
             {{E, {6, 5}, "key cannot be reached"}, {E, {8, 2}, "exit cannot be reached"}}},
        // Mode one: only the cyan pixel is odd.
        Case{"key_unreachable.png", Mode::ONE, {{W, {6, 5}, "cyan"}}},
        Case{"teleport_trap.png", Mode::ONE, {{E, {5, 10}, "teleport exit"}}},
        // The teleport puts the key back behind the ball: fine in mode one, a dead end in
        // mode two.
        Case{"relock.png", Mode::ONE, {{W, {4, 2}, "cyan"}}},
        Case{"relock.png",
             Mode::TWO,
             {{E, {1, 6}, "cannot collect the key"}, {E, {8, 6}, "exit cannot be reached"}}},
        Case{"colours.png",
             Mode::ONE,
             {{W, {0, 8}, "column 0"},
              {W, {0, 9}, "column 0"},
              {W, {3, 0}, "row 0"},
              {W, {4, 0}, "row 0"},
              {W, {3, 7}, "halfway"},
              {W, {3, 7}, "makes no wall"},
              {W, {4, 3}, "cyan"},
              {W, {3, 2}, "no teleport exit"}}},
        Case{"clean_one.png", Mode::ONE, {}}, Case{"clean_two.png", Mode::TWO, {}},
        Case{"clean_one.png", Mode::TWO, {}, {"no key"}}));

// The search works on the walls the decoder really made: the grey pixel's cell is open,
// the black ones beside it are walls, and so is the border.
TEST(ValidateBoard, CellsAreBlockedByTheDecodedWalls) {
  Image map;
  std::string error;
  ASSERT_TRUE(LoadPng(Fixture("gap.png"), map, error)) << error;
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const CellGrid board = BoardDecoder(engine, Mode::ONE).Decode(map);
  ASSERT_EQ(board.Width(), 11);
  ASSERT_EQ(board.Height(), 11);
  EXPECT_FALSE(board.Blocked({5, 4}));
  EXPECT_TRUE(board.Blocked({4, 4}));
  EXPECT_TRUE(board.Blocked({6, 4}));
  EXPECT_TRUE(board.Blocked({9, 4}));
  EXPECT_FALSE(board.Blocked({7, 6}));
  for (int i = 0; i <= 10; ++i) {
    EXPECT_TRUE(board.Blocked({0, i}) && board.Blocked({10, i}) && board.Blocked({i, 0}) &&
                board.Blocked({i, 10}))
        << i;
  }
  EXPECT_FALSE(board.Blocked({1, 1}));
  EXPECT_EQ(board.PiecesOf(PieceKind::BALL), (std::vector<CellPos>{{1, 8}}));
  EXPECT_EQ(board.PiecesOf(PieceKind::EXIT), (std::vector<CellPos>{{4, 1}}));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Maps decoded as the game decodes them on its own 1080 x 1920 screen.
class ValidateOnScreen : public ::testing::Test {
 protected:
  ValidateOnScreen() { SetBoardCamera(engine, ScreenSize{}); }
  Engine engine;
  const BoardDecoder decoder{engine, Mode::ONE};
};

// The clock measures the board's bottom margin up the middle column of the screen (cell
// (W + 1) / 2): a wall standing on the bottom border there would put the clock on the board.
TEST_F(ValidateOnScreen, AWallOnTheBottomBorderUnderTheClockIsFlagged) {
  struct Map {
    std::vector<std::string> rows;
    bool flagged;
  };
  const Map maps[] = {
      // 8 wide: the middle column is cell 4.
      {{"........", "........", ".B..E...", "....#...", "....#...", "........"}, true},
      {{"........", "........", ".B..E...", "...#....", "...#....", "........"}, false},
      {{"........", "........", ".B..E...", "........", "..####..", "........"}, true},
      // 7 wide: the middle of the screen is the left edge of cell 4.
      {{".......", ".......", ".B..E..", "....#..", "....#..", "......."}, true},
  };
  for (const Map& m : maps) {
    const ValidationReport report = ValidateMap(decoder, AsciiMap(m.rows));
    bool flagged =
        std::any_of(report.findings.begin(), report.findings.end(),
                    [](const Finding& f) { return f.message.find("clock") != std::string::npos; });
    EXPECT_EQ(flagged, m.flagged) << m.rows[3];
    engine.Frame(0);
  }
}

// On a board as tall as the screen the top row of cells lies under the in-play buttons and
// the clock: a piece there is hidden from the player.
TEST_F(ValidateOnScreen, PiecesUnderTheButtonsOrTheClockAreFlagged) {
  struct Map {
    int exitX;
    int exitRowFromTop;
    const char* under;  // nullptr: in plain sight
  };
  const Map maps[] = {
      {11, 0, "the pause button"},
      {1, 0, "the level list button"},
      {6, 0, "the clock"},
      {11, 2, nullptr},
      {6, 8, nullptr},
  };
  for (const Map& m : maps) {
    std::vector<std::string> rows(22, std::string(12, '.'));
    rows[20][1] = 'B';
    rows[static_cast<std::size_t>(m.exitRowFromTop)][static_cast<std::size_t>(m.exitX)] = 'E';
    const ValidationReport report = ValidateMap(decoder, AsciiMap(rows));
    std::string found;
    for (const Finding& f : report.findings) {
      if (f.message.find("cannot see it") != std::string::npos) found = f.message;
    }
    if (m.under) {
      EXPECT_NE(found.find(std::string("exit under ") + m.under), std::string::npos)
          << m.exitX << "," << m.exitRowFromTop << ": " << found;
    } else {
      EXPECT_EQ(found, "") << m.exitX << "," << m.exitRowFromTop;
    }
    engine.Frame(0);
  }
}

}  // namespace
}  // namespace tw
