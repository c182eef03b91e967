// SPDX-License-Identifier: MIT
// The board the editor makes: cells in the map format, strokes as steps of undo, sizes and
// modes, and the map it hands to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorBoard.h"
#include "maps/RealColor.h"

namespace tw {
namespace {

// Rows top to bottom: '.' empty, '#' wall, B ball, E exit, T time boost, P teleport,
// X teleport exit, K key.
std::vector<std::string> Rows(const EditorBoard& board) {
  std::vector<std::string> rows;
  for (int y = board.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < board.width(); ++x) row += ".#BETPXK"[static_cast<int>(board.At(x, y))];
    rows.push_back(row);
  }
  return rows;
}

TEST(EditorBoardTest, EachPixelIsReadAsTheDecoderOfItsModeReadsIt) {
  struct Case {
    Color pixel;
    CellKind classic;
    CellKind keys;
  };
  const Case cases[] = {
      {RealColor::black, CellKind::WALL, CellKind::WALL},
      {{0, 0, 0, 0.5f}, CellKind::EMPTY, CellKind::EMPTY},  // only opaque black walls
      {{0.2f, 0.2f, 0.2f, 1}, CellKind::EMPTY, CellKind::EMPTY},
      {RealColor::white, CellKind::EMPTY, CellKind::EMPTY},
      {RealColor::blue, CellKind::BALL, CellKind::BALL},
      {{0.1f, 0.1f, 0.9f, 1}, CellKind::BALL, CellKind::BALL},
      {RealColor::red, CellKind::EXIT, CellKind::EXIT},
      {RealColor::green, CellKind::TIME_BOOST, CellKind::TIME_BOOST},
      {RealColor::yellow, CellKind::TELEPORT, CellKind::TELEPORT},
      {RealColor::magenta, CellKind::TELEPORT_EXIT, CellKind::TELEPORT_EXIT},
      {RealColor::cyan, CellKind::EMPTY, CellKind::KEY},  // no keys in classic
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellOfPixel(c.pixel, Mode::ONE), c.classic) << c.pixel.r << c.pixel.g << c.pixel.b;
    EXPECT_EQ(CellOfPixel(c.pixel, Mode::TWO), c.keys) << c.pixel.r << c.pixel.g << c.pixel.b;
    // And every cell writes the pixel that reads back as itself.
    EXPECT_EQ(CellOfPixel(CellColor(c.keys), Mode::TWO), c.keys);
  }
}

TEST(EditorBoardTest, TheMapRoundTripsWithItsSizeAndEveryCell) {
  EditorBoard board({9, 16}, Mode::TWO);
  board.Set(0, 0, CellKind::BALL);
  board.Set(8, 15, CellKind::EXIT);
  board.Set(3, 4, CellKind::KEY);
  board.SetLine(1, 7, 7, 7, CellKind::WALL);
  board.Set(4, 12, CellKind::TELEPORT);
  board.Set(5, 2, CellKind::TELEPORT_EXIT);
  board.Set(6, 3, CellKind::TIME_BOOST);
  const Image map = board.ToImage("mine.png");
  EXPECT_EQ(map.width(), 9);
  EXPECT_EQ(map.height(), 16);
  EXPECT_EQ(map.name(), "mine.png");
  EXPECT_EQ(map.GetPixel(0, 0), RealColor::blue);  // (0, 0) is the bottom left
  EditorBoard back;
  std::string error;
  ASSERT_TRUE(EditorBoard::FromImage(map, Mode::TWO, back, error)) << error;
  EXPECT_EQ(Rows(back), Rows(board));
}

TEST(EditorBoardTest, OnlyPhoneShapedMapsOfThePresetsRangeCanBeEdited) {
  struct Case {
    BoardSize size;
    bool editable;
  };
  const Case cases[] = {{{9, 16}, true},   {{18, 32}, true}, {{8, 14}, true},   {{12, 21}, true},
                        {{7, 16}, false},  {{9, 13}, false}, {{19, 32}, false}, {{18, 33}, false},
                        {{16, 16}, false}, {{20, 12}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsEditableSize(c.size), c.editable) << c.size.width << "x" << c.size.height;
    EditorBoard board;
    std::string error;
    EXPECT_EQ(EditorBoard::FromImage(Image::Filled(c.size.width, c.size.height, RealColor::white),
                                     Mode::ONE, board, error),
              c.editable);
    EXPECT_EQ(error.empty(), c.editable) << error;
  }
  for (BoardSize preset : BoardPresets()) EXPECT_TRUE(IsEditableSize(preset));
}

TEST(EditorBoardTest, AStrokeIsOneStepOfUndoAndRedoBringsItBack) {
  EditorBoard board({9, 16}, Mode::ONE);
  EXPECT_FALSE(board.CanUndo());
  board.BeginStroke();
  board.SetLine(0, 0, 4, 0, CellKind::WALL);  // a drag
  board.SetLine(4, 0, 4, 3, CellKind::WALL);
  board.EndStroke();
  board.Set(2, 2, CellKind::BALL);  // a tap: a stroke of its own
  const std::vector<std::string> painted = Rows(board);
  EXPECT_EQ(board.Count(CellKind::WALL), 8);

  ASSERT_TRUE(board.Undo());
  EXPECT_EQ(board.Count(CellKind::BALL), 0);
  EXPECT_EQ(board.Count(CellKind::WALL), 8);
  ASSERT_TRUE(board.Undo());
  EXPECT_EQ(board.Count(CellKind::WALL), 0);
  EXPECT_FALSE(board.Undo());
  ASSERT_TRUE(board.Redo());
  ASSERT_TRUE(board.Redo());
  EXPECT_EQ(Rows(board), painted);
  EXPECT_FALSE(board.Redo());

  // A new change after an undo drops what could have been redone.
  board.Undo();
  board.Set(5, 5, CellKind::EXIT);
  EXPECT_FALSE(board.CanRedo());
  // Painting what is already there is no step at all.
  board.Undo();
  EXPECT_FALSE(board.Set(0, 0, CellKind::WALL));
  EXPECT_FALSE(board.Set(-1, 0, CellKind::WALL));
}

TEST(EditorBoardTest, ALineLeavesNoGapsWhateverItsSlope) {
  struct Case {
    int x0, y0, x1, y1;
    int cells;
  };
  const Case cases[] = {{0, 0, 8, 0, 9},   {0, 0, 0, 15, 16}, {0, 0, 3, 3, 4},
                        {8, 15, 0, 12, 9}, {2, 2, 2, 2, 1},   {0, 0, 8, 20, 16}};
  for (const Case& c : cases) {
    EditorBoard board({9, 16}, Mode::ONE);
    board.SetLine(c.x0, c.y0, c.x1, c.y1, CellKind::WALL);
    EXPECT_EQ(board.Count(CellKind::WALL), c.cells)
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(board.At(c.x0, c.y0), CellKind::WALL);
  }
}

TEST(EditorBoardTest, SizeAndModeChangesKeepWhatFitsAndAreUndone) {
  EditorBoard board({12, 20}, Mode::TWO);
  board.Set(1, 1, CellKind::BALL);
  board.Set(11, 19, CellKind::EXIT);  // beyond a smaller board
  board.Set(2, 2, CellKind::KEY);
  ASSERT_TRUE(board.Resize({9, 16}));
  EXPECT_EQ(board.size(), (BoardSize{9, 16}));
  EXPECT_EQ(board.At(1, 1), CellKind::BALL);
  EXPECT_EQ(board.Count(CellKind::EXIT), 0);
  ASSERT_TRUE(board.SetMode(Mode::ONE));  // a classic board has no keys
  EXPECT_EQ(board.Count(CellKind::KEY), 0);
  EXPECT_FALSE(board.Set(3, 3, CellKind::KEY));
  board.Undo();
  EXPECT_EQ(board.mode(), Mode::TWO);
  EXPECT_EQ(board.At(2, 2), CellKind::KEY);
  board.Undo();
  EXPECT_EQ(board.size(), (BoardSize{12, 20}));
  EXPECT_EQ(board.At(11, 19), CellKind::EXIT);
}

TEST(EditorBoardTest, AWallCellWithNoWallBesideItMakesNoWall) {
  EditorBoard board({9, 16}, Mode::ONE);
  board.Set(4, 4, CellKind::WALL);
  EXPECT_TRUE(board.IsLoneWall(4, 4));
  board.Set(4, 5, CellKind::WALL);
  EXPECT_FALSE(board.IsLoneWall(4, 4));
  EXPECT_FALSE(board.IsLoneWall(4, 5));
  board.Set(5, 6, CellKind::WALL);  // diagonal neighbours make no run
  EXPECT_TRUE(board.IsLoneWall(5, 6));
  EXPECT_FALSE(board.IsLoneWall(0, 0));
}

}  // namespace
}  // namespace tw
