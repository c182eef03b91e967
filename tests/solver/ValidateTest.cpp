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

// A part of the map author's message for each kind of finding.
const char* MessageWords(FindingKind kind) {
  switch (kind) {
    case FindingKind::NO_BALL:
      return "no ball";
    case FindingKind::NO_EXIT:
      return "no exit";
    case FindingKind::NO_KEY:
      return "no key";
    case FindingKind::TELEPORT_NOWHERE:
      return "leads nowhere";
    case FindingKind::EXIT_NEVER_OPENS:
      return "never opens";
    case FindingKind::EXTRA_KEY:
      return "extra key";
    case FindingKind::EXIT_UNREACHABLE:
      return "exit cannot be reached";
    case FindingKind::KEY_UNREACHABLE:
      return "key cannot be reached";
    case FindingKind::BALL_STUCK:
      return "ball cannot reach";
    case FindingKind::TELEPORT_EXIT_STUCK:
      return "teleport exit cannot";
    case FindingKind::LONE_WALL:
      return "needs a black neighbour";
    case FindingKind::NOT_A_WALL_COLOUR:
      return "only pure opaque black";
    case FindingKind::UNDER_BORDER:
      return "border";
    case FindingKind::HALFWAY_COLOUR:
      return "halfway";
    case FindingKind::SEE_THROUGH_COLOUR:
      return "transparent";
    case FindingKind::KEY_IN_CLASSIC:
      return "cyan is a key only";
    case FindingKind::FLOOR_UNDER_HUD:
      return "floor under";
  }
  return "?";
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
  // The kind the player's screen words it by is the fault the message names.
  for (const Finding& f : report.findings) {
    EXPECT_NE(f.message.find(MessageWords(f.kind)), std::string::npos)
        << FormatFinding(c.map, f) << " is of kind " << static_cast<int>(f.kind);
    EXPECT_EQ(f.keyMode, c.mode == Mode::TWO) << FormatFinding(c.map, f);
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

// The clock no longer measures the board's margin up the middle column: walls stand on the
// border there like anywhere else.
TEST_F(ValidateOnScreen, AWallOnTheBottomBorderUnderTheMiddleIsAWallLikeAnyOther) {
  const std::vector<std::vector<std::string>> maps = {
      {"........", "........", ".B..E...", "....#...", "....#...", "........"},
      {"........", "........", ".B..E...", "........", "..####..", "........"},
      {".......", ".......", ".B..E..", "....#..", "....#..", "......."},
  };
  for (const auto& rows : maps) {
    const ValidationReport report = ValidateMap(decoder, AsciiMap(rows));
    EXPECT_EQ(report.findings.size(), 0u) << rows[3] << ": " << report.findings[0].message;
    engine.Frame(0);
  }
}

// The board is fitted below the in-play strip, so on a board as tall as the screen an exit
// in a top corner or under the middle of the top edge is in plain sight, on every screen
// the validator checks.
TEST_F(ValidateOnScreen, NothingOfATallBoardLiesUnderTheButtonsOrTheClock) {
  const struct {
    int exitX;
    int exitRowFromTop;
  } exits[] = {{11, 0}, {1, 0}, {6, 0}, {3, 0}, {6, 8}};
  for (const auto& e : exits) {
    std::vector<std::string> rows(22, std::string(12, '.'));
    rows[20][1] = 'B';
    rows[static_cast<std::size_t>(e.exitRowFromTop)][static_cast<std::size_t>(e.exitX)] = 'E';
    const ValidationReport report = ValidateMap(decoder, AsciiMap(rows));
    for (const Finding& f : report.findings) ADD_FAILURE() << e.exitX << ": " << f.message;
    engine.Frame(0);
  }
}

// A fit that fills the whole screen, as the game's once did: the top floor row then lies
// under the strip, and each button and label is named at the first floor cell it hides.
TEST_F(ValidateOnScreen, FloorUnderTheStripIsFlaggedWherePlacedThere) {
  const CellGrid board =
      decoder.Decode(AsciiMap(std::vector<std::string>(22, std::string(12, '.'))));
  ASSERT_EQ(board.Width(), 13);
  ASSERT_EQ(board.Height(), 23);
  BoardFit wholeScreen;
  wholeScreen.cellPixels = 1920.0f / 23;
  const float left = (1080 - 13 * wholeScreen.cellPixels) / 2;
  wholeScreen.board = {left, 0, 1080 - left, 1920};
  std::vector<Finding> found;
  CheckFloorUnderHud(board, wholeScreen, {1080, 1920}, found);
  const struct {
    const char* what;
    CellPos cell;
  } expected[] = {{kLevelsButton.what, {1, 21}},
                  {kPauseButton.what, {11, 21}},
                  {kLevelNumber.what, {2, 21}},
                  {kClockPlace.what, {5, 21}}};
  ASSERT_EQ(found.size(), std::size(expected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_EQ(found[i].severity, Severity::WARNING);
    EXPECT_EQ(found[i].cell, expected[i].cell);
    EXPECT_NE(found[i].message.find(std::string("floor under ") + expected[i].what +
                                    " on a 1080 x 1920 screen"),
              std::string::npos)
        << found[i].message;
  }
  // The game's own fit leaves the strip clear.
  found.clear();
  CheckFloorUnderHud(board, FitBoard(12, 22, 1080, 1920), {1080, 1920}, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace tw
