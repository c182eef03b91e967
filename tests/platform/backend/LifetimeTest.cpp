// SPDX-License-Identifier: MIT
// Bodies follow their objects' lives: destroyed objects leave the world, objects made before
// the backend are adopted, and nothing is followed after it is gone. Run under ASan.
#include <gtest/gtest.h>

#include "PhysicsBoard.h"
#include "platform/SceneLoader.h"

namespace tw {
namespace {

using testing::Board;
using testing::Log;

TEST(LifetimeTest, DestroyedObjectsLeaveTheWorld) {
  Board b;
  SceneObject& wall = b.Wall({1, 0}, {1, 2});
  SceneObject& key = b.Trigger("Key", {0, 0});
  SceneObject& ball = b.Ball({0, 0.5f}, 0.4f, 2);
  Board::Push(ball, {20, 0});
  b.engine.RunFrames(30);  // resting against the wall, touching the key's trigger
  ASSERT_EQ(b.physics->BodyCount(), 3);
  ASSERT_NEAR(ball.Position().x, 0.1f, 0.03f);

  Destroy(wall);
  Destroy(key);
  EXPECT_EQ(b.physics->BodyCount(), 3);  // until the end of the frame
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 1);
  b.engine.RunFrames(50);
  EXPECT_GT(ball.Position().x, 3);  // nothing in the way any more

  Destroy(ball);
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 0);
  b.engine.RunFrames(5);
}

// The key destroys itself when collected, the way a piece does; its entry is delivered once.
class CollectAndDestroy : public Behaviour<CollectAndDestroy> {
 public:
  void OnTriggerEnter(SceneObject&) override { Destroy(gameObject()); }
};

TEST(LifetimeTest, ObjectDestroyedByItsEntryHandler) {
  Board b;
  b.Trigger("Key", {0, 0}).AddComponent<CollectAndDestroy>();
  SceneObject& ball = b.Ball({-3, 0.5f}, 0.3f, 0);
  Board::Body(ball).SetVelocity({6, 0});
  b.engine.RunFrames(60);
  EXPECT_EQ(b.log, (Log{"Key<Ball", "Ball<Key"}));
  EXPECT_EQ(b.physics->BodyCount(), 1);
  EXPECT_EQ(b.engine.FindRoot("Key"), nullptr);
}

// Outside a frame a scene load takes effect inside the call: a handler that loads a scene
// destroys the other objects of entries not yet delivered, which must then be skipped.
class LoadSceneOnEntry : public Behaviour<LoadSceneOnEntry> {
 public:
  void OnTriggerEnter(SceneObject&) override { gameObject().engine().scenes().Load(1); }
};

TEST(LifetimeTest, EntriesOfObjectsDestroyedDuringDeliveryAreSkipped) {
  Board b;
  b.engine.scenes().Register(1, {"empty", {}, {}});
  // The director survives the load; the loader is its last component, so the engine
  // hands nothing more to it once the ball is gone.
  SceneObject& director = b.Trigger("Director", {0, 0});
  director.survivesSceneLoad = true;
  director.AddComponent<LoadSceneOnEntry>();
  b.Trigger("KeyA", {0, 0});
  b.Trigger("KeyB", {0, 0});
  b.Ball({0, 0.5f});

  b.physics->Step(Engine::kFixedDeltaTime);
  EXPECT_EQ(b.engine.Roots().size(), 1u);
  EXPECT_EQ(b.physics->BodyCount(), 1);
  // Whatever came before the load was delivered in pairs; nothing came after it.
  ASSERT_FALSE(b.log.empty());
  EXPECT_EQ(b.log.back(), "Director<Ball");
  EXPECT_EQ(b.log.size() % 2, 1u);
  b.engine.RunFrames(5);
}

TEST(LifetimeTest, BackendAdoptsObjectsMadeBeforeIt) {
  Board b(false);
  b.Wall({1, 0}, {1, 2});
  b.Trigger("Key", {-1, 0});
  SceneObject& hidden = b.Trigger("Hidden", {0, 0});
  hidden.SetActive(false);
  SceneObject& ball = b.Ball({-1, 0.5f}, 0.4f, 2);
  Board::Push(ball, {20, 0});

  b.StartPhysics();
  EXPECT_EQ(b.engine.systems().physics, b.physics.get());
  EXPECT_EQ(b.physics->BodyCount(), 3);  // the hidden piece's body waits for it
  b.engine.RunFrames(50);
  EXPECT_NEAR(ball.Position().x, 0.1f, 0.03f);
  EXPECT_EQ(b.log, (Log{"Key<Ball", "Ball<Key"}));

  hidden.SetActive(true);
  b.engine.RunFrames(2);
  EXPECT_EQ(b.log, (Log{"Key<Ball", "Ball<Key", "Hidden<Ball", "Ball<Hidden"}));

  // Removed before the engine: the engine runs on without physics.
  b.physics.reset();
  EXPECT_EQ(b.engine.systems().physics, nullptr);
  Vec3 at = ball.Position();
  b.engine.RunFrames(5);
  EXPECT_EQ(ball.Position(), at);
  Destroy(ball);
  b.engine.RunFrames(1);
}

}  // namespace
}  // namespace tw
