// SPDX-License-Identifier: MIT
// The ball's control step: tilt or keyboard to a smoothed force, and leaving play.
#include <gtest/gtest.h>

#include <limits>

#include "pieces/Ball.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace tw {
namespace {

// A ball without a physics backend: the force of each step stays in the body's pending
// force, where the test reads it.
struct BallRig {
  explicit BallRig(Mode mode = Mode::ONE) : ball(obj.AddComponent<Ball>(mode)) {}

  Engine engine;
  SceneObject& obj = engine.CreateObject("Ball");
  Rigidbody2D& body = obj.AddComponent<Rigidbody2D>();
  Ball& ball;

  // One frame of exactly one physics step.
  Vec2 Step() {
    body.pendingForce = {};
    engine.Frame(Engine::kFixedDeltaTime);
    return body.pendingForce;
  }
  void Tilt(Vec3 g) {
    engine.input().OverrideDesktopDevelopment(false);
    engine.input().SetAcceleration(g);
  }
  void Keys(float horizontal, float vertical) {
    engine.input().OverrideDesktopDevelopment(true);
    engine.input().SetAxis("Horizontal", horizontal);
    engine.input().SetAxis("Vertical", vertical);
  }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

struct TiltCase {
  Vec3 reading;
  Vec2 control;
};

class BallTiltTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(BallTiltTest, ReadingTimesTwoLimitedToLengthOne) {
  BallRig rig;
  rig.Tilt(GetParam().reading);
  Vec2 force = rig.Step();
  ExpectNear(rig.ball.PrevAcceleration(), GetParam().control);
  ExpectNear(force, GetParam().control * 44);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, BallTiltTest,
    ::testing::Values(TiltCase{{0.3f, 0.35f, -0.89f}, {0.6f, 0.7f}},  // 0.85: used as it is
                      TiltCase{{0.5f, 0.5f, -0.7f}, {0.70710678f, 0.70710678f}},  // 2: to 1
                      TiltCase{{0, 0, -1}, {0, 0}}));                             // flat

TEST(BallKeyboard, FullAxesPushWithOneAndAHalfTimesTheModesSpeed) {
  BallRig one;
  one.Keys(1, 1);
  ExpectNear(one.Step(), {66, 66});
}

// Keys and stick hold the ball in a stronger drag than its body's, so it answers in a
// fraction of a second; a tilted ball keeps only the body's own and rolls like a marble.
struct DragCase {
  const char* name;
  bool keys;
  Vec2 control;  // the axes, or the tilt's x and y (as the ball reads it, before x2)
  Vec2 velocity;
  Vec2 force;
};

TEST(BallKeyboard, KeysAddDragTheTiltDoesNot) {
  const DragCase cases[] = {
      {"keys, rolling with the push", true, {1, 0}, {5.5f, 0}, {66 - 55, 0}},
      {"keys let go, rolling", true, {0, 0}, {3, -1}, {-30, 10}},
      {"keys against the roll", true, {-1, 0}, {2, 0}, {-66 - 20, 0}},
      {"tilt, rolling", false, {0.25f, 0}, {5.5f, 0}, {22, 0}},
      {"tilt flat, rolling", false, {0, 0}, {3, -1}, {0, 0}},
  };
  for (const DragCase& c : cases) {
    BallRig rig;
    if (c.keys) {
      rig.Keys(c.control.x, c.control.y);
    } else {
      rig.Tilt({c.control.x, c.control.y, -0.95f});
    }
    rig.body.SetVelocity(c.velocity);
    Vec2 force = rig.Step();
    EXPECT_NEAR(force.x, c.force.x, 1e-3f) << c.name;
    EXPECT_NEAR(force.y, c.force.y, 1e-3f) << c.name;
  }
}

TEST(BallKeyboard, TopSpeedIsTheOldGentleTiltsOnEveryAxis) {
  // Push and drag balance at 5.5 units/s in mode one (6.25 in mode two) with the body's
  // drag of 2, the speed the keyboard has always had.
  EXPECT_NEAR(Ball::KeyForceOf(Mode::ONE) / (2 + Ball::kKeyDrag), 5.5f, 1e-4f);
  EXPECT_NEAR(Ball::KeyForceOf(Mode::TWO) / (2 + Ball::kKeyDrag), 6.25f, 1e-4f);
}

TEST(BallSpeed, IsTheModes) {
  EXPECT_EQ(Ball::SpeedOf(Mode::ONE), 44);
  EXPECT_EQ(Ball::SpeedOf(Mode::TWO), 50);
  EXPECT_EQ(Ball().Speed(), 44);
}

TEST(BallKeyboard, ModeTwoPushesHarder) {
  BallRig two(Mode::TWO);
  two.Keys(-1, 1);
  ExpectNear(two.Step(), {-75, 75});
  EXPECT_EQ(two.ball.Speed(), 50);
}

TEST(BallKeyboard, AxesAreNotLimitedLikeTheTilt) {
  BallRig rig;
  rig.Keys(1, 1);
  rig.Step();
  ExpectNear(rig.ball.PrevAcceleration(), {1.5f, 1.5f});
}

TEST(BallSmoothing, AShortStepGoesPartOfTheWay) {
  BallRig rig;
  rig.Keys(1, 0);
  // The engine's steps are 0.02 s; outside a step the step time reads as the frame time,
  // which is how a 0.01 s step is made here.
  rig.engine.Frame(0.01f);
  ASSERT_EQ(rig.engine.PhysicsStepsLastFrame(), 0);
  rig.ball.FixedUpdate();
  ExpectNear(rig.ball.PrevAcceleration(), {0.75f, 0});  // halfway from (0, 0)
  ExpectNear(rig.body.pendingForce, {33, 0});
  rig.body.pendingForce = {};
  rig.ball.FixedUpdate();
  ExpectNear(rig.ball.PrevAcceleration(), {1.125f, 0});  // halfway again
}

TEST(BallSmoothing, AFullStepTakesTheNewVector) {
  BallRig rig;
  rig.Keys(1, 0);
  rig.Step();
  rig.Keys(-1, 0);
  ExpectNear(rig.Step(), {-66, 0});
}

TEST(BallPlay, OutOfPlayGetsNoForceAndKeepsItsLastControl) {
  BallRig rig;
  rig.Keys(1, 1);
  rig.Step();
  rig.ball.inPlay = false;
  rig.Keys(-1, 0);
  EXPECT_EQ(rig.Step(), (Vec2{0, 0}));
  ExpectNear(rig.ball.PrevAcceleration(), {1.5f, 1.5f});
}

TEST(BallPlay, SetStateFalseMakesTheBodyStaticForGood) {
  BallRig rig;
  rig.body.SetVelocity({3, 0});
  rig.ball.SetState(false);
  EXPECT_FALSE(rig.ball.inPlay);
  EXPECT_EQ(rig.body.bodyType, BodyType::STATIC);
  EXPECT_EQ(rig.body.Velocity(), (Vec2{0, 0}));
  rig.ball.SetState(true);  // does nothing at all
  EXPECT_FALSE(rig.ball.inPlay);
  EXPECT_EQ(rig.body.bodyType, BodyType::STATIC);
  rig.Keys(1, 1);
  EXPECT_EQ(rig.Step(), (Vec2{0, 0}));
}

TEST(BallPlay, SetStateTrueOnABallInPlayChangesNothing) {
  BallRig rig;
  rig.ball.SetState(true);
  EXPECT_TRUE(rig.ball.inPlay);
  EXPECT_EQ(rig.body.bodyType, BodyType::DYNAMIC);
}

TEST(BallPlay, PausedGameAppliesNoForce) {
  BallRig rig;
  rig.Keys(1, 1);
  rig.engine.SetTimeScale(0);
  EXPECT_EQ(rig.Step(), (Vec2{0, 0}));
  EXPECT_EQ(rig.ball.PrevAcceleration(), (Vec2{0, 0}));
}

TEST(BallPlay, ABrokenSensorReadingPushesNothing) {
  BallRig rig;
  rig.Tilt({std::numeric_limits<float>::quiet_NaN(), 0, -1});
  EXPECT_EQ(rig.Step(), (Vec2{0, 0}));
  rig.Tilt({0.3f, 0.35f, -0.89f});  // and the next good reading is used at once
  ExpectNear(rig.Step(), Vec2{0.6f, 0.7f} * 44);
}

TEST(BallClone, StartsFreshButKeepsItsAuthoredFlag) {
  Engine engine;
  SceneObject& tmpl = engine.CreateTemplate("Ball");
  tmpl.AddComponent<Rigidbody2D>();
  auto& authored = tmpl.AddComponent<Ball>(Mode::TWO);
  authored.inPlay = false;
  SceneObject& clone = Instantiate(tmpl, {});
  auto* ball = clone.GetComponent<Ball>();
  ASSERT_NE(ball, nullptr);
  EXPECT_FALSE(ball->inPlay);
  EXPECT_EQ(ball->Speed(), 50);
  EXPECT_EQ(ball->PrevAcceleration(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace tw
