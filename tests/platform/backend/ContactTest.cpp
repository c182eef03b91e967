// SPDX-License-Identifier: MIT
// Solid contacts: each new touch is reported once, to both objects, with the speed the two
// met at along the contact normal (what a hit sound's loudness and a rumble follow).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PhysicsBoard.h"

namespace tw {
namespace {

using testing::Board;

struct Touch {
  std::string self;
  std::string other;
  float speed;
  Vec2 normal;
};

class ContactRecorder : public Behaviour<ContactRecorder> {
 public:
  std::vector<Touch>* touches = nullptr;
  void OnCollisionEnter(const Collision2D& c) override {
    touches->push_back({gameObject().name, c.other->name, c.relativeSpeed, c.normal});
  }
};

struct HitCase {
  const char* name;
  float speed;
  float degreesFromNormal;  // 0: head on
  friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

class WallHitTest : public ::testing::TestWithParam<HitCase> {};

// A ball thrown at a wall (a vertical face at x = 0) with no drag and no push: the reported
// speed is the part of its velocity along the wall's normal, whatever its speed or angle.
TEST_P(WallHitTest, ReportsTheClosingSpeedOnceToBoth) {
  const HitCase& c = GetParam();
  Board b;
  SceneObject& wall = b.Wall({0.5f, -5}, {1, 10});  // x from 0 to 1
  SceneObject& ball = b.Ball({-1.0f, 0}, 0.3f, 0);
  std::vector<Touch> touches;
  ball.AddComponent<ContactRecorder>().touches = &touches;
  wall.AddComponent<ContactRecorder>().touches = &touches;
  b.engine.RunFrames(1);
  float a = c.degreesFromNormal * 3.14159265f / 180.0f;
  Board::Body(ball).SetVelocity({c.speed * std::cos(a), c.speed * std::sin(a)});
  b.engine.RunFrames(60);

  ASSERT_EQ(touches.size(), 2u) << "one touch, heard by the ball and by the wall";
  float expected = c.speed * std::cos(a);
  for (const Touch& t : touches) {
    EXPECT_NEAR(t.speed, expected, expected * 0.03f + 0.01f) << t.self;
  }
  for (const Touch& t : touches) {
    bool isBall = t.self == "Ball";
    EXPECT_EQ(t.other, isBall ? "Wall(Clone)" : "Ball");
    // The normal points from the object that hears of it towards the other one.
    EXPECT_NEAR(t.normal.x, isBall ? 1 : -1, 1e-3f) << t.self;
  }
}

INSTANTIATE_TEST_SUITE_P(Contacts, WallHitTest,
                         ::testing::Values(HitCase{"gentle", 1, 0},
                                           HitCase{"keyboardTopSpeed", 5.5f, 0},
                                           HitCase{"fullTilt", 22, 0},
                                           HitCase{"glancing60", 10, 60},
                                           HitCase{"fastGlancing30", 30, 30}),
                         testing::CaseName());

// Pressed against a wall for a second, the ball stays in touch: no new contact, so no
// stream of hit sounds from a ball at rest.
TEST(ContactTest, ARestingBallTouchesOnce) {
  Board b;
  b.Wall({0.5f, -5}, {1, 10});
  SceneObject& ball = b.Ball({-1, 0}, 0.3f, 2);
  std::vector<Touch> touches;
  ball.AddComponent<ContactRecorder>().touches = &touches;
  Board::Push(ball, {5, 0});
  b.engine.RunFrames(150);
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_GT(touches[0].speed, 0.5f);
  EXPECT_LT(Board::Body(ball).Velocity().Magnitude(), 0.05f) << "it came to rest";
}

// A trigger is not a solid touch: entering a piece reports no collision, and a ball rolling
// parallel to a wall without touching it reports none either.
TEST(ContactTest, TriggersAndNearMissesReportNoCollision) {
  Board b;
  b.Trigger("Boost", {1, -0.4f});
  b.Wall({0.5f, 1}, {10, 1});  // y from 1 to 2, above the ball's path
  SceneObject& ball = b.Ball({-2, 0}, 0.3f, 0);
  std::vector<Touch> touches;
  ball.AddComponent<ContactRecorder>().touches = &touches;
  b.engine.RunFrames(1);
  Board::Body(ball).SetVelocity({6, 0});
  b.engine.RunFrames(50);
  EXPECT_EQ(b.log, (testing::Log{"Boost<Ball", "Ball<Boost"}));
  EXPECT_TRUE(touches.empty());
}

}  // namespace
}  // namespace tw
