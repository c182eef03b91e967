// SPDX-License-Identifier: MIT
// The editor driven as a player drives it: from the front screen's Make, with a finger
// dragging over the real board and tapping its tools, and with a gamepad's focus and A.
#include <cstdio>
#include <string>

#include "EditorKit.h"
#include "autoplay/PlayMap.h"
#include "clock/TimeCounter.h"
#include "editor/EditorController.h"
#include "scenes/EditorScene.h"
#include "scenes/SharedLevel.h"

namespace tw::e2e {
namespace {

using EditorTest = EditorE2ETest;

TEST_F(EditorTest, AFingerPaintsWallsPlacesPiecesAndUndoesStepByStep) {
  EditorController& editor = OpenEditor();
  const EditorBoard& board = editor.board();
  EXPECT_EQ(board.size(), BoardPresets().front());
  EXPECT_GT(editor.report().Errors(), 0);  // an empty board has no ball and no exit

  // One quick drag across the board: every cell it crossed, as one step.
  game().PointerDown(Cell(0, 8));
  game().PointerMove(Cell(5, 8));
  game().PointerMove(Cell(8, 8));
  game().PointerUp();
  for (int x = 0; x < 9; ++x) EXPECT_EQ(board.At(x, 8), CellKind::WALL) << x;
  EXPECT_EQ(board.Count(CellKind::WALL), 9);

  ASSERT_TRUE(game().Click("Ball"));
  Tap(1, 2);
  ASSERT_TRUE(game().Click("Exit"));
  game().PointerDown(Cell(7, 2));  // a piece tool places on the press, not along the drag
  game().PointerMove(Cell(7, 5));
  game().PointerUp();
  EXPECT_EQ(board.At(1, 2), CellKind::BALL);
  EXPECT_EQ(board.At(7, 2), CellKind::EXIT);
  EXPECT_EQ(board.Count(CellKind::EXIT), 1);
  EXPECT_EQ(editor.report().Errors(), 0) << editor.report().findings.front().message;

  ASSERT_TRUE(game().Click("Erase"));
  game().PointerDown(Cell(2, 8));
  game().PointerMove(Cell(4, 8));
  game().PointerUp();
  EXPECT_EQ(board.Count(CellKind::WALL), 6);

  struct Step {
    const char* button;
    int walls, exits;
  };
  const Step steps[] = {{"Undo", 9, 1}, {"Undo", 9, 0}, {"Undo", 9, 0}, {"Undo", 0, 0},
                        {"Redo", 9, 0}, {"Redo", 9, 0}, {"Redo", 9, 1}};
  for (const Step& step : steps) {
    ASSERT_TRUE(game().Click(step.button));
    game().Frames(1);
    EXPECT_EQ(board.Count(CellKind::WALL), step.walls) << step.button;
    EXPECT_EQ(board.Count(CellKind::EXIT), step.exits) << step.button;
  }
  EXPECT_EQ(editor.report().Errors(), 0);
}

TEST_F(EditorTest, TheValidatorsFindingsAreDrawnOnTheCellsTheyName) {
  EditorController& editor = OpenEditor();
  ASSERT_TRUE(game().Click("Ball"));
  Tap(1, 1);
  ASSERT_TRUE(game().Click("Exit"));
  Tap(7, 14);
  ASSERT_TRUE(game().Click("Wall"));
  // A wall around the exit: no ball can reach it.
  game().PointerDown(Cell(6, 15));
  game().PointerMove(Cell(6, 13));
  game().PointerMove(Cell(8, 13));
  game().PointerUp();
  game().Frames(1);
  ASSERT_GT(editor.report().Errors(), 0);
  const Finding& first = editor.report().findings.front();
  ASSERT_TRUE(first.hasCell);
  EXPECT_EQ(first.cell.x, 7);
  EXPECT_EQ(first.cell.y, 14);
  // Its marker covers that cell, and the status line says it.
  SceneObject* marker = game().Find("Board/Finding");
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->ActiveInHierarchy());
  const Vec2 centre = game().CentreOf(*marker);
  const Vec2 cell = Cell(7, 14);
  EXPECT_NEAR(centre.x, cell.x, 1);
  EXPECT_NEAR(centre.y, cell.y, 1);
  EXPECT_EQ(first.kind, FindingKind::EXIT_UNREACHABLE);
  EXPECT_EQ(game().Get("Status").GetComponent<Text>()->text, "No ball can reach this exit");
  // Opened again, the way is free and the marker goes.
  ASSERT_TRUE(game().Click("Undo"));
  game().Frames(1);
  EXPECT_EQ(editor.report().Errors(), 0);
  EXPECT_FALSE(marker->ActiveInHierarchy());
}

TEST_F(EditorTest, AGamepadMovesFromCellToCellAndPlacesWithA) {
  EditorController& editor = OpenEditor();
  ASSERT_TRUE(game().Click("TimeBoost"));
  // Focus starts at the top left (Back), then goes down the commands to the board.
  game().Navigate(NavDirection::DOWN);
  for (int i = 0; i < 4 && game().Focused().rfind("Cell ", 0) != 0; ++i) {
    game().Navigate(NavDirection::DOWN);
  }
  ASSERT_EQ(game().Focused().rfind("Cell ", 0), 0u) << game().Focused();
  game().Navigate(NavDirection::DOWN);
  game().Navigate(NavDirection::RIGHT);
  const std::string focused = game().Focused();
  int x = -1;
  int y = -1;
  ASSERT_EQ(std::sscanf(focused.c_str(), "Cell %d,%d", &x, &y), 2) << focused;
  EXPECT_EQ(y, editor.board().height() - 2);  // one row down from the top
  game().PressSubmit();
  EXPECT_EQ(editor.board().At(x, y), CellKind::TIME_BOOST);
  ASSERT_TRUE(game().Click("Undo"));
  EXPECT_EQ(editor.board().At(x, y), CellKind::EMPTY);
}

TEST_F(EditorTest, SizesModesAndZoomChangeTheBoardThePlayerTouches) {
  EditorController& editor = OpenEditor();
  for (std::size_t i = 1; i < BoardPresets().size(); ++i) {
    ASSERT_TRUE(game().Click("Size"));
    game().Frames(1);
    EXPECT_EQ(editor.board().size(), BoardPresets()[i]);
  }
  EXPECT_EQ(game()
                .Get("Size")
                .GetComponent<Button>()
                ->gameObject()
                .FindChild("Caption")
                ->GetComponent<Text>()
                ->text,
            "18 x 32");
  // The key is a tool of the keys mode only.
  EXPECT_FALSE(game().IsShown("Key"));
  ASSERT_TRUE(game().Click("Mode"));
  game().Frames(1);
  EXPECT_EQ(editor.board().mode(), Mode::TWO);
  ASSERT_TRUE(game().Click("Key"));
  Tap(3, 3);
  EXPECT_EQ(editor.board().At(3, 3), CellKind::KEY);

  // Zoomed in, a cell is drawn twice as large, and a tap still reaches the cell under it.
  const float before = RectOnScreen(*editor.CellObject(9, 16), 1080, 1920).width;
  ASSERT_TRUE(game().Click("Zoom"));
  game().Frames(1);
  EXPECT_FLOAT_EQ(editor.zoom(), 2);
  EXPECT_NEAR(RectOnScreen(*editor.CellObject(9, 16), 1080, 1920).width, 2 * before, 0.01);
  ASSERT_TRUE(game().Click("Wall"));
  Tap(9, 16);
  EXPECT_EQ(editor.board().At(9, 16), CellKind::WALL);
  // The hand moves the zoomed board; the board stays under the finger.
  ASSERT_TRUE(game().Click("Move"));
  const Vec2 start = Cell(9, 16);
  game().PointerDown(start);
  game().PointerMove({start.x + 20, start.y - 40});
  game().PointerUp();
  const Vec2 moved = Cell(9, 16);
  EXPECT_NEAR(moved.x, start.x + 20, 1);
  EXPECT_NEAR(moved.y, start.y - 40, 1);
  // But not past the board's edge: it still covers the viewport.
  game().PointerDown(moved);
  game().PointerMove({moved.x + 2000, moved.y});
  game().PointerUp();
  const ScreenRect board = RectOnScreen(game().Get("Board"), 1080, 1920);
  const ScreenRect view = RectOnScreen(game().Get("Viewport"), 1080, 1920);
  EXPECT_NEAR(board.x, view.x, 1);
  EXPECT_EQ(editor.board().Count(CellKind::WALL), 1);
}

TEST_F(EditorTest, CheckProvesTheBoardAndPlayOpensItInTheRealLevelSceneWhereItIsWon) {
  EditorController& editor = OpenEditor();
  // Play and Check refuse a board with errors.
  ASSERT_TRUE(game().Click("Try"));
  game().Frames(1);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), kEditorScene);

  game().PointerDown(Cell(0, 3));
  game().PointerMove(Cell(6, 3));
  game().PointerUp();
  ASSERT_TRUE(game().Click("Ball"));
  Tap(1, 1);
  ASSERT_TRUE(game().Click("Exit"));
  Tap(7, 1);
  ASSERT_EQ(editor.report().Errors(), 0);

  ASSERT_TRUE(game().Click("Check"));
  const LevelProof proof = editor.session().proof;
  ASSERT_TRUE(proof.won) << proof.detail;
  EXPECT_GT(proof.botSeconds, 0);
  EXPECT_GT(proof.humanSeconds, proof.botSeconds);  // a person is slower than the bot
  EXPECT_EQ(editor.session().timeLimit, proof.timeLimit);
  EXPECT_EQ(proof.timeLimit % 5, 0);
  EXPECT_GE(proof.timeLimit, proof.humanSeconds * kHumanShare);
  EXPECT_EQ(game().Get("Limit/Caption").GetComponent<Text>()->text,
            "Limit " + std::to_string(proof.timeLimit) + " s");
  // The author's own limit.
  ASSERT_TRUE(game().Click("Longer"));
  ASSERT_TRUE(game().Click("Longer"));
  ASSERT_TRUE(game().Click("Shorter"));
  const int limit = proof.timeLimit + 5;
  EXPECT_EQ(editor.session().timeLimit, limit);

  ASSERT_TRUE(game().Click("Try"));
  game().Frames(2);
  ASSERT_EQ(game().engine().scenes().ActiveIndex(), kSharedLevelScene);
  EXPECT_EQ(Balls().size(), 1u);
  EXPECT_EQ(Clock().Time(), limit);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);

  // Home leads back to the editor, the board and its history as they were.
  ASSERT_TRUE(game().Click("LevelComplete/Home"));
  game().Frames(2);
  ASSERT_EQ(game().engine().scenes().ActiveIndex(), kEditorScene);
  EditorController& back = Editor();
  EXPECT_EQ(back.board().At(1, 1), CellKind::BALL);
  EXPECT_EQ(back.board().At(7, 1), CellKind::EXIT);
  EXPECT_EQ(back.board().Count(CellKind::WALL), 7);
  EXPECT_EQ(back.session().timeLimit, limit);
  ASSERT_TRUE(game().Click("Undo"));
  EXPECT_EQ(back.board().Count(CellKind::EXIT), 0);
}

TEST_F(EditorTest, BackAndTheBackKeyLeaveForTheFrontScreen) {
  OpenEditor();
  ASSERT_TRUE(game().Click("Back"));
  game().Frames(1);
  EXPECT_TRUE(game().IsShown("Make"));
  ASSERT_TRUE(game().Click("Make"));
  ASSERT_TRUE(game().WaitForScene(kEditorScene));
  game().Frames(2);
  game().PressPause();
  game().Frames(1);
  EXPECT_TRUE(game().IsShown("Make"));
}

}  // namespace
}  // namespace tw::e2e
