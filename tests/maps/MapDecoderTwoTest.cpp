// SPDX-License-Identifier: MIT
// The mode-two map decoder: the locked exit and the key, and everything else as mode one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MapTestKit.h"

namespace tw {
namespace {

using testing::DrawMap;
using testing::ExpectVec3Near;
using testing::LevelFixture;

TEST(MapDecoderTwoTest, TheExitStartsHiddenAndTheKeyShownBothRememberedAndRenamed) {
  LevelFixture level(Mode::TWO);
  level.Load(DrawMap({
      "C..",
      ".B.",
      "..R",
  }));
  // key (0, 2), ball (1, 1), exit (2, 0); the borders are the wall layer's.
  ASSERT_EQ(level.Pieces().size(), 3u);
  EXPECT_EQ(level.Walls().size(), 4u);
  SceneObject& key = *level.Pieces()[0];
  SceneObject& ball = *level.Pieces()[1];
  SceneObject& exit = *level.Pieces()[2];
  EXPECT_EQ(level.decoder->key.Get(), &key);
  EXPECT_EQ(level.decoder->exitObj.Get(), &exit);
  EXPECT_EQ(key.name, "Key");
  EXPECT_EQ(exit.name, "Exit");
  EXPECT_EQ(ball.name, "Ball(Clone)");  // only the exit and the key lose the suffix
  EXPECT_FALSE(exit.ActiveSelf());
  EXPECT_TRUE(key.ActiveSelf());
  // Steps of an ordinary piece: cell position and the uniform scale.
  Vec2 cell = level.CellOf(exit);
  EXPECT_NEAR(cell.x, 2, 1e-4f);
  EXPECT_NEAR(cell.y, 0, 1e-4f);
  float s = level.decoder->ObjScale();
  ExpectVec3Near(exit.LocalScale(), {s, s, 0});
  ExpectVec3Near(key.LocalScale(), {s, s, 0});
}

TEST(MapDecoderTwoTest, ATemplateNamedWithCloneLosesThatPartToo) {
  LevelFixture level(Mode::TWO);
  level.templates.Get("exit").name = "Exit(Clone)";
  level.templates.Get("keyObj").name = "Gold(Clone)Key";
  level.Load(DrawMap({"RC"}));
  EXPECT_EQ(level.decoder->exitObj->name, "Exit");
  EXPECT_EQ(level.decoder->key->name, "GoldKey");
}

TEST(MapDecoderTwoTest, WithTwoExitsAndTwoKeysTheLaterInScanOrderIsRemembered) {
  LevelFixture level(Mode::TWO);
  // Column by column: the exit at (3, 0) comes after the one at (1, 4) although it is lower,
  // and the key at (2, 0) after the one at (0, 4).
  level.Load(DrawMap({
      "CR..",
      "....",
      "....",
      "....",
      "..CR",
  }));
  std::vector<SceneObject*> exits = level.Children("exit");
  std::vector<SceneObject*> keys = level.Children("keyObj");
  ASSERT_EQ(exits.size(), 2u);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(level.decoder->exitObj.Get(), exits[1]);
  EXPECT_EQ(level.decoder->key.Get(), keys[1]);
  EXPECT_NEAR(level.CellOf(*exits[1]).x, 3, 1e-4f);
  EXPECT_NEAR(level.CellOf(*keys[1]).x, 2, 1e-4f);
  for (SceneObject* e : exits) EXPECT_FALSE(e->ActiveSelf());
  for (SceneObject* k : keys) EXPECT_TRUE(k->ActiveSelf());
}

TEST(MapDecoderTwoTest, CyanIsAKeyInModeTwoAndAnEmptyCellInModeOne) {
  const Image map = DrawMap({".C."});
  {
    LevelFixture two(Mode::TWO);
    two.Load(map);
    EXPECT_EQ(two.Children("keyObj").size(), 1u);
    EXPECT_EQ(two.Pieces().size(), 1u);
  }
  {
    LevelFixture one;
    one.Load(map);
    EXPECT_TRUE(one.Pieces().empty());
    EXPECT_EQ(one.Walls().size(), 4u);  // the border walls only
  }
}

TEST(MapDecoderTwoTest, RememberedObjectsReadEmptyOnceTheLevelIsDestroyed) {
  LevelFixture level(Mode::TWO);
  level.Load(DrawMap({"RC"}));
  for (const auto& child : level.root->Children()) Destroy(*child);
  level.engine.RunFrames(1);
  EXPECT_EQ(level.root->ChildCount(), 0u);
  EXPECT_FALSE(level.decoder->exitObj);
  EXPECT_FALSE(level.decoder->key);
  EXPECT_EQ(level.decoder->exitObj.Get(), nullptr);

  // A map without an exit or a key leaves them as they were: empty here.
  level.Load(DrawMap({"B"}));
  EXPECT_FALSE(level.decoder->exitObj);
  EXPECT_FALSE(level.decoder->key);
}

TEST(MapDecoderTwoTest, AMapWithoutAKeyKeepsThePreviousKey) {
  LevelFixture level(Mode::TWO);
  level.Load(DrawMap({"RC"}));
  SceneObject* firstKey = level.decoder->key.Get();
  level.Load(DrawMap({"R"}));
  EXPECT_EQ(level.decoder->key.Get(), firstKey);
  EXPECT_EQ(level.decoder->exitObj.Get(), level.Children("exit").back());
}

TEST(MapDecoderTwoTest, ABoardIsBuiltExactlyAsInModeOne) {
  // Everything but the exit and the key is shared: same children, same placement.
  const std::vector<std::string> art = {
      "#.##.B", "#....#", "..YM.#", "d#G..#", "###..#",
  };
  std::vector<std::pair<Vec3, Vec3>> placed[2];
  {
    LevelFixture one;
    one.Load(DrawMap(art));
    for (const auto& c : one.root->Children())
      placed[0].push_back({c->Position(), c->LocalScale()});
    for (const auto& w : one.Walls()) placed[0].push_back({w.position, w.scale});
  }
  {
    LevelFixture two(Mode::TWO);
    two.Load(DrawMap(art));
    for (const auto& c : two.root->Children())
      placed[1].push_back({c->Position(), c->LocalScale()});
    for (const auto& w : two.Walls()) placed[1].push_back({w.position, w.scale});
  }
  ASSERT_EQ(placed[0].size(), placed[1].size());
  for (std::size_t i = 0; i < placed[0].size(); ++i) {
    SCOPED_TRACE(i);
    ExpectVec3Near(placed[1][i].first, placed[0][i].first, 0);
    ExpectVec3Near(placed[1][i].second, placed[0][i].second, 0);
  }
}

TEST(MapDecoderTwoTest, ACopiedDecoderDoesNotNameTheOriginalsExitAndKey) {
  LevelFixture level(Mode::TWO);
  level.Load(DrawMap({"RC"}));
  std::unique_ptr<Component> copy = level.decoder->CloneComponent();
  auto* copied = dynamic_cast<MapDecoder*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->mode(), Mode::TWO);  // authored: copied
  EXPECT_TRUE(copied->keyObj == level.decoder->keyObj);
  EXPECT_FALSE(copied->key);  // computed: reset
  EXPECT_FALSE(copied->exitObj);
  EXPECT_EQ(copied->UnitSize(), 0);
}

}  // namespace
}  // namespace tw
