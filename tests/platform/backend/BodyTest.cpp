// SPDX-License-Identifier: MIT
// Rigid bodies: mass and drag, body types switched in play, moves by code.
#include <gtest/gtest.h>

#include <ostream>

#include "PhysicsBoard.h"

namespace tw {
namespace {

using testing::Board;

constexpr float kStep = Engine::kFixedDeltaTime;

struct MotionCase {
  float mass;
  float drag;
  float force;
  friend void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << "mass " << c.mass << " drag " << c.drag << " force " << c.force;
  }
};

class MotionTest : public ::testing::TestWithParam<MotionCase> {};

// Tuned after the body exists, as the game tunes its ball: the next step must use the values.
TEST_P(MotionTest, ForceAccelerationAndTerminalSpeedFollowMassAndDrag) {
  const MotionCase& c = GetParam();
  Board b;
  SceneObject& ball = b.Ball({0, 0});
  b.engine.RunFrames(1);
  Rigidbody2D& rb = Board::Body(ball);
  rb.mass = c.mass;
  rb.linearDrag = c.drag;
  Board::Push(ball, {c.force, 0});

  b.engine.RunFrames(1);
  // Box2D damps after integrating: v = (F/m) dt / (1 + dt c).
  float firstStep = c.force / c.mass * kStep / (1 + kStep * c.drag);
  EXPECT_NEAR(rb.Velocity().x, firstStep, 1e-4f);
  EXPECT_NEAR(ball.Position().x, firstStep * kStep, 1e-5f);

  b.engine.RunFrames(500);
  float terminal = c.force / (c.mass * c.drag);
  EXPECT_NEAR(rb.Velocity().x, terminal, terminal * 1e-3f);
  EXPECT_EQ(rb.Velocity().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionTest,
                         ::testing::Values(MotionCase{1, 1, 50}, MotionCase{2, 1, 44},
                                           MotionCase{0.5f, 3, 10}, MotionCase{1, 2.5f, 50}));

TEST(BodyTest, SwitchedToStaticStopsAndIgnoresForce) {
  Board b;
  SceneObject& ball = b.Ball({0, 0}, 0.4f, 1, 2);
  Rigidbody2D& rb = Board::Body(ball);
  Board::Push(ball, {20, 0});
  b.engine.RunFrames(25);
  ASSERT_GT(rb.Velocity().x, 1);

  rb.SetBodyType(BodyType::STATIC);
  EXPECT_EQ(rb.Velocity(), (Vec2{0, 0}));  // at once, not at the next step
  Vec3 stoppedAt = ball.Position();
  b.engine.RunFrames(50);  // the force is still added every step
  EXPECT_EQ(ball.Position(), stoppedAt);
  EXPECT_EQ(rb.Velocity(), (Vec2{0, 0}));

  // Back to dynamic: it starts from rest, and its mass of 2 survived the switches.
  rb.SetBodyType(BodyType::DYNAMIC);
  b.engine.RunFrames(1);
  EXPECT_NEAR(rb.Velocity().x, 20.0f / 2 * kStep / (1 + kStep), 1e-4f);
}

TEST(BodyTest, KinematicMovesByItsVelocityNotByForce) {
  Board b;
  SceneObject& ball = b.Ball({0, 0});
  Rigidbody2D& rb = Board::Body(ball);
  rb.SetBodyType(BodyType::KINEMATIC);
  rb.SetVelocity({3, -1});
  Board::Push(ball, {0, 100});
  b.engine.RunFrames(50);
  EXPECT_NEAR(ball.Position().x, 3, 1e-3f);
  EXPECT_NEAR(ball.Position().y, -1, 1e-3f);
  EXPECT_NEAR(rb.Velocity().y, -1, 1e-5f);
}

TEST(BodyTest, TeleportByTransformKeepsVelocity) {
  Board b;
  SceneObject& ball = b.Ball({0, 0}, 0.4f, 0);
  Rigidbody2D& rb = Board::Body(ball);
  rb.SetVelocity({4, 1});
  b.engine.RunFrames(5);
  ASSERT_NEAR(ball.Position().x, 5 * 4 * kStep, 1e-4f);

  ball.SetPosition({10, -5, 2});
  b.engine.RunFrames(1);
  EXPECT_NEAR(ball.Position().x, 10 + 4 * kStep, 1e-4f);
  EXPECT_NEAR(ball.Position().y, -5 + 1 * kStep, 1e-4f);
  EXPECT_EQ(ball.Position().z, 2);  // depth is the picture's business, physics keeps it
  EXPECT_NEAR(rb.Velocity().x, 4, 1e-5f);
  EXPECT_NEAR(rb.Velocity().y, 1, 1e-5f);
}

TEST(BodyTest, MovingAParentMovesTheBodiesUnderIt) {
  Board b;
  SceneObject& board = b.engine.CreateObject("Board");
  SceneObject& wall = b.Wall({2, 0}, {1, 4});
  wall.SetParent(&board);
  SceneObject& ball = b.Ball({0, 1}, 0.4f, 2);
  Board::Push(ball, {20, 0});
  b.engine.RunFrames(50);
  EXPECT_NEAR(ball.Position().x, 1.5f - 0.4f, 0.03f);

  board.SetLocalPosition({3, 0, 0});  // the wall now stands at x 5
  b.engine.RunFrames(100);
  EXPECT_NEAR(ball.Position().x, 4.5f - 0.4f, 0.03f);

  // Handed to another parent after standing still, it follows that one and no longer this.
  SceneObject& other = b.engine.CreateObject("Other");
  wall.SetParent(&other);
  b.engine.RunFrames(10);
  board.SetLocalPosition({0, 0, 0});
  other.SetLocalPosition({2, 0, 0});  // the wall now stands at x 7
  b.engine.RunFrames(100);
  EXPECT_NEAR(ball.Position().x, 6.5f - 0.4f, 0.03f);
}

// A still collider under a rolling body goes along with it: only the body's write-back moves
// its transform, whichever of the two got its physics first.
TEST(BodyTest, CollidersUnderARollingBodyGoAlong) {
  for (bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst);
    Board b;
    SceneObject& carrier = b.engine.CreateObject("Carrier");
    carrier.SetPosition({-3, 0, 0});
    auto addBody = [&] {
      carrier.AddComponent<Rigidbody2D>();
      carrier.AddComponent<CircleCollider2D>().radius = 0.4f;
    };
    if (bodyFirst) addBody();
    SceneObject& scoop = b.engine.CreateObject("Scoop");
    scoop.SetParent(&carrier);
    scoop.SetLocalPosition({0, 5, 0});  // far above the carrier's own path
    auto& trigger = scoop.AddComponent<BoxCollider2D>();
    trigger.isTrigger = true;
    scoop.AddComponent<testing::Recorder>().log = &b.log;
    b.engine.RunFrames(10);  // long enough for the scoop to stand still
    if (!bodyFirst) addBody();
    b.Ball({3, 5}, 0.4f, 100);  // a heavy-dragged target on the scoop's path
    b.engine.RunFrames(10);
    Board::Body(carrier).SetVelocity({10, 0});
    b.engine.RunFrames(60);
    EXPECT_GT(carrier.Position().x, 3.5f);
    EXPECT_EQ(b.log, (testing::Log{"Scoop<Ball", "Ball<Scoop"}));
  }
}

// Sliding along a floor with friction turns a ball that may turn, and the turn is written
// back to its transform; a fixed-rotation ball never turns.
TEST(BodyTest, RotationIsWrittenBackUnlessFixed) {
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed);
    Board b;
    b.Wall({0, -1}, {20, 1});  // floor top at y 0
    SceneObject& ball = b.Ball({-5, 0.4f}, 0.4f, 1);
    Board::Body(ball).fixedRotation = fixed;
    Board::Push(ball, {10, -10});
    b.engine.RunFrames(30);
    ASSERT_GT(ball.Position().x, -4.5f);
    if (fixed) {
      EXPECT_EQ(ball.WorldRotationZ(), 0);
    } else {
      EXPECT_LT(ball.WorldRotationZ(), -10);  // rolling to the right turns clockwise
    }
  }
}

}  // namespace
}  // namespace tw
