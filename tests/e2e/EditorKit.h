// SPDX-License-Identifier: MIT
// The editor opened as a player opens it (Make on the front screen) and its board tapped
// cell by cell, for the tests that drive it.
#pragma once

#include "E2EKit.h"
#include "editor/EditorController.h"
#include "editor/EditorSession.h"
#include "scenes/EditorScene.h"
#include "scenes/MyLevels.h"

namespace tw::e2e {

class EditorE2ETest : public E2ETest {
 protected:
  EditorController& OpenEditor() {
    ResetEditorSession();
    Start();
    EXPECT_TRUE(game().Click("Make"));
    EXPECT_TRUE(game().WaitForScene(kEditorScene));
    game().Frames(2);
    return Editor();
  }
  EditorController& Editor() { return *game().Get("Editor").GetComponent<EditorController>(); }
  // The middle of a board cell on the screen.
  Vec2 Cell(int x, int y) {
    SceneObject* cell = Editor().CellObject(x, y);
    EXPECT_TRUE(cell) << x << "," << y;
    return cell ? game().CentreOf(*cell) : Vec2{};
  }
  void Tap(int x, int y) {
    game().PointerDown(Cell(x, y));
    game().PointerUp();
  }
};

// The same, with My levels forgotten before and after each test, so that each reads its own
// data directory's.
class MyLevelsE2ETest : public EditorE2ETest {
 protected:
  void SetUp() override {
    EditorE2ETest::SetUp();
    ForgetPlayerLevels();
  }
  void TearDown() override {
    ForgetPlayerLevels();
    EditorE2ETest::TearDown();
  }
};

}  // namespace tw::e2e
