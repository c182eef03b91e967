// SPDX-License-Identifier: MIT
// Watched transforms: the physics backend caches still colliders' transforms and relies on
// the watch to learn of every write that moves one, and of nothing else.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/TransformWatch.h"

namespace tw {
namespace {

TEST(TransformWatchTest, ListsEveryWriteThatMovesAWatchedObject) {
  Engine engine;
  TransformWatch watch(engine);
  SceneObject& board = engine.CreateObject("board");
  SceneObject& wall = engine.CreateObject("wall");
  wall.SetParent(&board);
  SceneObject& other = engine.CreateObject("other");
  SceneObject& spot = engine.CreateObject("spot");
  spot.SetParent(&other);
  watch.Watch(wall);
  auto listed = [&watch] {
    std::vector<std::string> names;
    for (const SceneObject* o : watch.Moves()) names.push_back(o->name);
    watch.Clear();
    return names;
  };
  using Names = std::vector<std::string>;

  wall.SetLocalPosition({1, 0, 0});
  wall.SetLocalScale({2, 1, 1});  // listed once however often it is written
  board.SetLocalEulerAngles({0, 0, 90});
  other.SetLocalPosition({3, 0, 0});
  spot.SetLocalPosition({1, 1, 0});
  EXPECT_EQ(listed(), (Names{"wall", "board"}));

  // Moved under `other`, the wall's watch goes along: `board` no longer moves it.
  wall.SetParent(&other);
  EXPECT_EQ(listed(), (Names{"wall"}));
  board.SetLocalPosition({5, 0, 0});
  spot.SetLocalPosition({2, 1, 0});
  other.SetLocalPosition({4, 0, 0});
  EXPECT_EQ(listed(), (Names{"other"}));

  watch.Unwatch(wall);
  wall.SetLocalPosition({0, 0, 0});
  other.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(listed(), Names{});
}

TEST(TransformWatchTest, ForgetsDestroyedObjectsAndOverflowsToAll) {
  Engine engine;
  TransformWatch watch(engine);
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 100; ++i) {
    pieces.push_back(&engine.CreateObject("piece" + std::to_string(i)));
    watch.Watch(*pieces.back());
  }
  pieces[0]->SetLocalPosition({1, 0, 0});
  pieces[1]->SetLocalPosition({1, 0, 0});
  engine.Destroy(*pieces[0]);
  engine.RunFrames(1);
  ASSERT_EQ(watch.Moves().size(), 1u);
  EXPECT_EQ(watch.Moves()[0], pieces[1]);
  EXPECT_FALSE(watch.Overflowed());

  for (std::size_t i = 1; i < pieces.size(); ++i) pieces[i]->SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(watch.Overflowed());
  watch.Clear();
  EXPECT_TRUE(watch.Moves().empty());
  EXPECT_FALSE(watch.Overflowed());
}

// The counts live on the objects, so a second watch would read the first one's; once the
// first is gone, its engine takes a new one.
TEST(TransformWatchTest, OneWatchPerEngineAtATime) {
  Engine engine;
  SceneObject& wall = engine.CreateObject("wall");
  {
    TransformWatch first(engine);
    EXPECT_THROW(TransformWatch second(engine), std::logic_error);
    first.Watch(wall);
    wall.SetLocalPosition({1, 0, 0});
    first.Unwatch(wall);
  }
  TransformWatch next(engine);
  next.Watch(wall);
  EXPECT_TRUE(next.Moves().empty()) << "a write heard by the first watch is not the next one's";
  wall.SetLocalPosition({2, 0, 0});
  ASSERT_EQ(next.Moves().size(), 1u);
  EXPECT_EQ(next.Moves()[0], &wall);
}

}  // namespace
}  // namespace tw
