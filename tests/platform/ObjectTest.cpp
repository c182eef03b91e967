// SPDX-License-Identifier: MIT
// Scene objects: transforms through the hierarchy, templates and clones, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace tw {
namespace {

class Counter : public Behaviour<Counter> {
 public:
  int authored = 0;  // copied to clones
  int computed = 0;  // reset on clones
  void ResetComputedState() override { computed = 0; }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ObjectTest, NewParentKeepsTheWorldPlacementUnlessAskedNotTo) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetLocalPosition({2, 3, 0});
  parent.SetLocalScale({2, 2, 1});
  parent.SetLocalEulerAngles({0, 0, 90});
  SceneObject& child = engine.CreateObject("child");
  child.SetLocalPosition({5, 1, 0});
  child.SetParent(&parent);
  ExpectNear(child.Position(), {5, 1, 0});
  ExpectNear(child.LossyScale(), {1, 1, 1});
  EXPECT_NEAR(child.WorldRotationZ(), 0, 1e-5f);
  // (5,1) relative to (2,3), unrotated by 90 degrees and unscaled by 2.
  ExpectNear(child.LocalPosition(), {-1, -1.5f, 0});

  SceneObject& other = engine.CreateObject("other");
  other.SetLocalPosition({1, 1, 0});
  other.SetParent(&parent, /*keepWorld=*/false);
  ExpectNear(other.LocalPosition(), {1, 1, 0});
  ExpectNear(other.Position(), {2 - 2, 3 + 2, 0});
}

TEST(ObjectTest, SettingTheWorldPositionUnderARotatedScaledParent) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetLocalScale({-1.5f, 0.5f, 1});
  parent.SetLocalEulerAngles({0, 0, 30});
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&parent);
  child.SetPosition({4, -2, 0});
  ExpectNear(child.Position(), {4, -2, 0});
}

TEST(ObjectTest, ClonesAreNamedCopiedAndResetAndPlacedAtTheRoot) {
  Engine engine;
  SceneObject& tmpl = engine.CreateTemplate("piece");
  Counter& counter = tmpl.AddComponent<Counter>();
  counter.authored = 7;
  counter.computed = 9;
  SceneObject& glow = engine.CreateTemplate("Glow");
  glow.SetParent(&tmpl);
  tmpl.SetLocalScale({3, 3, 1});

  SceneObject& clone = engine.Instantiate(tmpl, {1, 2, 0}, {0, 0, 45});
  EXPECT_EQ(clone.name, "piece(Clone)");
  EXPECT_FALSE(clone.IsTemplate());
  EXPECT_EQ(clone.Parent(), nullptr);
  ExpectNear(clone.Position(), {1, 2, 0});
  EXPECT_NEAR(clone.LocalEulerAngles().z, 45, 1e-6f);
  ExpectNear(clone.LocalScale(), {3, 3, 1});
  ASSERT_NE(clone.FindChild("Glow"), nullptr);  // children keep their names
  EXPECT_EQ(clone.GetComponent<Counter>()->authored, 7);
  EXPECT_EQ(clone.GetComponent<Counter>()->computed, 0);
  EXPECT_EQ(engine.Roots().size(), 1u);  // the template is not part of the scene
}

TEST(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesThenReadEmpty) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("doomed");
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&obj);
  ObjectHandle handle(obj);
  ObjectHandle childHandle(child);
  engine.Destroy(obj);
  EXPECT_TRUE(handle);  // still alive until the frame ends
  engine.RunFrames(1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(engine.Roots().empty());
}

// Everything due at a frame's end goes in one teardown: a child and its parent both asked
// for, siblings here and there, roots and an object made this frame; what stays keeps its
// order and each hook runs once.
TEST(ObjectTest, ManyDestroysInOneFrameLeaveTheRestInOrder) {
  struct Hooks : Behaviour<Hooks> {
    int* destroyed = nullptr;
    int* started = nullptr;
    void Start() override { ++*started; }
    void OnDestroy() override { ++*destroyed; }
  };
  Engine engine;
  int destroyed = 0;
  int started = 0;
  SceneObject& grid = engine.CreateObject("grid");
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 8; ++i) {
    SceneObject& cell = engine.CreateObject("cell" + std::to_string(i));
    cell.SetParent(&grid);
    Hooks& hooks = cell.AddComponent<Hooks>();
    hooks.destroyed = &destroyed;
    hooks.started = &started;
    cells.push_back(&cell);
  }
  SceneObject& inner = engine.CreateObject("inner");
  inner.SetParent(cells[3]);
  SceneObject& rootA = engine.CreateObject("a");
  SceneObject& rootB = engine.CreateObject("b");
  engine.RunFrames(1);
  ASSERT_EQ(started, 8);
  // A cell made before the frame in which it is destroyed.
  SceneObject& fresh = engine.CreateObject("fresh");
  fresh.SetParent(&grid);
  Hooks& freshHooks = fresh.AddComponent<Hooks>();
  freshHooks.destroyed = &destroyed;
  freshHooks.started = &started;
  engine.Destroy(inner);
  engine.Destroy(*cells[3]);  // inner's parent: inner is torn down once
  engine.Destroy(*cells[0]);
  engine.Destroy(*cells[6]);
  engine.Destroy(fresh);
  engine.Destroy(rootA);
  engine.RunFrames(2);
  EXPECT_EQ(destroyed, 4) << "cells 0, 3 and 6 and the fresh one, each once";
  EXPECT_EQ(started, 9);
  std::vector<std::string> left;
  for (const auto& child : grid.Children()) left.push_back(child->name);
  EXPECT_EQ(left, (std::vector<std::string>{"cell1", "cell2", "cell4", "cell5", "cell7"}));
  std::vector<std::string> roots;
  for (const auto& root : engine.Roots()) roots.push_back(root->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"grid", "b"}));
  EXPECT_EQ(engine.Roots()[1].get(), &rootB);
}

TEST(ObjectTest, DestroyWithADelayWaitsForThatMuchGameTime) {
  Engine engine;
  ObjectHandle handle(engine.CreateObject("later"));
  engine.Destroy(*handle, 1.0f);
  engine.RunFrames(49, 0.02f);
  EXPECT_TRUE(handle);
  engine.SetTimeScale(0);
  engine.RunFrames(100, 0.02f);
  EXPECT_TRUE(handle);
  engine.SetTimeScale(1);
  engine.RunFrames(1, 0.02f);
  EXPECT_FALSE(handle);
}

TEST(ObjectTest, ComponentHandlesFollowTheirObject) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("o");
  ComponentHandle<Counter> handle(obj.AddComponent<Counter>());
  EXPECT_TRUE(handle);
  engine.Destroy(obj);
  engine.RunFrames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A scratch engine made while the game's exists (the editor proves a level on one) is
// current while it lives; the game's objects are untouched and its engine current again.
TEST(ObjectTest, AScratchEngineIsCurrentWhileItLivesAndThenTheOneBefore) {
  EXPECT_FALSE(Engine::Exists());
  {
    Engine game;
    SceneObject& kept = game.CreateObject("Kept");
    ObjectHandle handle(kept);
    EXPECT_EQ(&Engine::Current(), &game);
    {
      Engine scratch;
      EXPECT_EQ(&Engine::Current(), &scratch);
      scratch.CreateObject("Scratch");
      scratch.RunFrames(3, Engine::kFixedDeltaTime);
      EXPECT_EQ(game.FindRoot("Scratch"), nullptr);
    }
    EXPECT_EQ(&Engine::Current(), &game);
    EXPECT_TRUE(handle);
    game.RunFrames(1, Engine::kFixedDeltaTime);
    EXPECT_EQ(game.FindRoot("Kept"), &kept);
  }
  EXPECT_FALSE(Engine::Exists());
}

}  // namespace
}  // namespace tw
