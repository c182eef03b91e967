// SPDX-License-Identifier: MIT
// Bodies follow their objects' lives: destroyed objects leave the world, objects made before
// the backend are adopted, and nothing is followed after it is gone. A teardown that takes
// every body makes the world anew; what is built next must play as before. Run under ASan.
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

// The board of the first test: the ball rests against the wall, in the key's trigger. Its
// wall is made as Board::Wall makes one, but not from the board's template: a scene load
// takes the templates too.
SceneObject& BuildBoard(Board& b) {
  SceneObject& wall = b.engine.CreateObject("Wall");
  wall.SetPosition({1, 0});
  wall.SetLocalScale({1, 2});
  wall.AddComponent<BoxCollider2D>().offset = {0, 0.5f};
  b.Trigger("Key", {0, 0});
  SceneObject& ball = b.Ball({0, 0.5f}, 0.4f, 2);
  Board::Push(ball, {20, 0});
  return ball;
}

void ExpectItPlays(Board& b, SceneObject& ball) {
  b.log.clear();
  b.engine.RunFrames(30);
  EXPECT_EQ(b.physics->BodyCount(), 3);
  EXPECT_NEAR(ball.Position().x, 0.1f, 0.03f);  // stopped by the wall
  EXPECT_EQ(b.log, (Log{"Key<Ball", "Ball<Key"}));
}

class LoadSceneOnDestroy : public Behaviour<LoadSceneOnDestroy> {
 public:
  void OnDestroy() override { gameObject().engine().scenes().Load(1); }
};

// Each way a whole board goes: every body of the world leaves in one teardown.
struct WholeTeardown {
  const char* name;
  void (*end)(Board& b, SceneObject& ball);
};

const WholeTeardown kWholeTeardowns[] = {
    {"EveryRootDestroyedInAFrame",
     [](Board& b, SceneObject&) {
       for (const auto& root : b.engine.Roots()) Destroy(*root);
       b.engine.RunFrames(1);
     }},
    {"SceneLoadedBetweenFrames", [](Board& b, SceneObject&) { b.engine.scenes().Load(1); }},
    // Inside the step, as a new trigger under the ball is entered.
    {"SceneLoadedByAnEntryHandler",
     [](Board& b, SceneObject&) {
       b.Trigger("Gate", {0, 0}).AddComponent<LoadSceneOnEntry>();
       b.physics->Step(Engine::kFixedDeltaTime);
     }},
    // At the end of the frame whose teardown of the ball asked for it: the ball's body goes
    // alone, then the others.
    {"SceneLoadedAsTheBallGoes",
     [](Board& b, SceneObject& ball) {
       ball.AddComponent<LoadSceneOnDestroy>();
       Destroy(ball);
       b.engine.RunFrames(1);
     }},
};

class WholeTeardownTest : public ::testing::TestWithParam<WholeTeardown> {};

TEST_P(WholeTeardownTest, TheNextBoardPlaysAsTheFirst) {
  Board b;
  b.engine.scenes().Register(1, {"empty", {}, {}});
  SceneObject& first = BuildBoard(b);
  ExpectItPlays(b, first);

  GetParam().end(b, first);
  EXPECT_TRUE(b.engine.Roots().empty());
  EXPECT_EQ(b.physics->BodyCount(), 0);
  b.engine.RunFrames(2);  // an empty world steps

  SceneObject& next = BuildBoard(b);
  ExpectItPlays(b, next);
}

INSTANTIATE_TEST_SUITE_P(Ends, WholeTeardownTest, ::testing::ValuesIn(kWholeTeardowns),
                         testing::CaseName{});

// A piece that leaves something solid behind when it goes (a spark, a dropped key).
class LeaveABlockBehind : public Behaviour<LeaveABlockBehind> {
 public:
  SceneObject** left = nullptr;
  void OnDestroy() override {
    SceneObject& block = gameObject().engine().CreateObject("Block");
    block.SetPosition({0, 3});
    block.AddComponent<BoxCollider2D>();
    *left = &block;
  }
};

TEST(LifetimeTest, ABodyMadeWhileEveryOtherGoesStays) {
  Board b;
  SceneObject& ball = BuildBoard(b);
  SceneObject* block = nullptr;
  ball.AddComponent<LeaveABlockBehind>().left = &block;
  b.engine.RunFrames(2);
  for (const auto& root : b.engine.Roots()) Destroy(*root);
  b.engine.RunFrames(1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(b.physics->BodyCount(), 1);
  EXPECT_EQ(b.physics->FixtureCount(*block), 1);

  // It still stops a ball dropped onto it.
  SceneObject& next = b.Ball({0, 5}, 0.4f, 2);
  Board::Push(next, {0, -20});
  b.engine.RunFrames(40);
  EXPECT_NEAR(next.Position().y, 3.9f, 0.05f);
}

// A live object cloned with its collider: the clone's body is its own, from its own record.
TEST(LifetimeTest, ACloneOfABodyGetsABodyOfItsOwn) {
  Board b;
  SceneObject& ball = BuildBoard(b);
  b.engine.RunFrames(2);
  SceneObject& clone = Instantiate(ball, {-4, 0.5f});
  EXPECT_EQ(b.physics->BodyCount(), 4);
  EXPECT_EQ(b.physics->FixtureCount(clone), 1);

  Destroy(ball);
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 3);
  b.engine.RunFrames(60);  // the clone pushes on as the ball did, to the wall
  EXPECT_NEAR(clone.Position().x, 0.1f, 0.03f);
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

// A backend replaced on a living engine: the new one builds its own bodies, and nothing of
// the old one's bookkeeping is left on the components.
TEST(LifetimeTest, ANewBackendTakesOverFromTheLast) {
  Board b;
  SceneObject& ball = BuildBoard(b);
  ExpectItPlays(b, ball);
  b.physics.reset();
  b.StartPhysics();
  EXPECT_EQ(b.physics->BodyCount(), 3);
  EXPECT_EQ(b.physics->FixtureCount(ball), 1);
  ball.SetPosition({-1, 0.5f});
  ExpectItPlays(b, ball);
  for (const auto& root : b.engine.Roots()) Destroy(*root);
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 0);
}

}  // namespace
}  // namespace tw
