// SPDX-License-Identifier: MIT
// Box2D's world is the game's own on every shipped board and on every board the editor makes:
// their cells are large enough for Box2D's fixed tolerances, so the physics backend's length
// scale is exactly 1 and they play as they always have. Finer boards are scaled.
#include <gtest/gtest.h>

#include <string>

#include "ShippedPack.h"

#include "editor/EditorBoard.h"
#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/backend/Box2DPhysics.h"
#include "scenes/BoardLevel.h"
#include "scenes/LevelPack.h"

namespace tw {
namespace {

// The scale `map`'s board plays at, decoded and started as the level scene does, on the
// game's screen.
float ScaleOfBoard(Mode mode, const Image& map, float* cell = nullptr) {
  Engine engine;
  FitBoardCamera(engine.mainCamera(), 1080, 1920);
  Box2DPhysics physics(engine);
  const BoardTemplates templates = CreateBoardTemplates(engine, mode);
  BoardLevel level = DecodeBoard(engine, mode, templates, map);
  level.root.SetActive(true);
  engine.RunFrames(1);
  if (cell) *cell = level.decoder.UnitSize();
  return physics.LengthScale();
}

TEST(PhysicsScale, EveryShippedLevelPlaysAtScaleOne) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    const LevelPack pack = ShippedPack(mode);
    for (std::size_t i = 0; i < pack.maps.size(); ++i) {
      EXPECT_EQ(ScaleOfBoard(mode, *pack.maps[i]), 1) << pack.levels[i].map;
    }
  }
}

TEST(PhysicsScale, EveryEditorSizePlaysAtScaleOneAndFinerBoardsAreScaled) {
  for (const BoardSize& size : BoardPresets()) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    EXPECT_EQ(ScaleOfBoard(Mode::ONE, Image::Filled(size.width, size.height, Color::White())), 1);
  }
  // A 128 board's cells are 0.084 units: Box2D's world is 2.4 times the game's there.
  float cell = 0;
  const float scale = ScaleOfBoard(Mode::ONE, Image::Filled(128, 128, Color::White()), &cell);
  EXPECT_NEAR(cell, 1080.0f / 129 / 100, 1e-6f);
  EXPECT_NEAR(scale, 0.2f / cell, 1e-5f);
}

}  // namespace
}  // namespace tw
