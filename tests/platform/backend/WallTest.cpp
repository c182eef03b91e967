// SPDX-License-Identifier: MIT
// Walls: sized by their world scale (mirrored by a negative one), zero-length walls, and no
// tunnelling at a speed beyond the game's fastest ball.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "PhysicsBoard.h"

namespace tw {
namespace {

using testing::Board;

constexpr float kBallRadius = 0.3f;
// Box2D keeps a ball resting against a box at about its polygon skin (0.01) less the
// allowed overlap (0.005) from the face.
constexpr float kRestTolerance = 0.03f;

struct WallCase {
  const char* name;
  Vec3 parentScale;
  Vec3 scale;  // set after the wall has been built at scale 1
  float rotation;
  // Where the wall must stand, pivot at the origin.
  float left, right, bottom, top;
  friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
};

class ScaledWallTest : public ::testing::TestWithParam<WallCase> {};

// A ball pushed at the middle of each face comes to rest against that face: the shape has
// the size and place the picture shows.
TEST_P(ScaledWallTest, StopsABallOnEverySide) {
  const WallCase& c = GetParam();
  struct Side {
    const char* name;
    Vec2 direction;  // from the ball towards the wall
  };
  for (Side side : {Side{"fromLeft", {1, 0}}, Side{"fromRight", {-1, 0}}, Side{"fromBelow", {0, 1}},
                    Side{"fromAbove", {0, -1}}}) {
    SCOPED_TRACE(side.name);
    Board b;
    SceneObject& parent = b.engine.CreateObject("Board");
    parent.SetLocalScale(c.parentScale);
    SceneObject& wall = b.Wall({0, 0}, {1, 1});
    wall.SetParent(&parent, false);
    wall.SetLocalPosition({0, 0});
    wall.SetLocalEulerAngles({0, 0, c.rotation});
    b.engine.RunFrames(1);
    wall.SetLocalScale(c.scale);

    float midX = (c.left + c.right) / 2;
    float midY = (c.bottom + c.top) / 2;
    Vec2 d = side.direction;
    // The face the ball must stop at, and its start three units beyond it.
    float face = d.x > 0 ? c.left : d.x < 0 ? c.right : d.y > 0 ? c.bottom : c.top;
    Vec2 start = d.x != 0 ? Vec2{face - d.x * 3, midY} : Vec2{midX, face - d.y * 3};
    SceneObject& ball = b.Ball(start, kBallRadius, 2);
    Board::Push(ball, d * 20);
    b.engine.RunFrames(100);

    Vec3 p = ball.Position();
    if (d.x != 0) {
      EXPECT_NEAR(p.x, face - d.x * kBallRadius, kRestTolerance);
      EXPECT_NEAR(p.y, midY, 1e-3f);
    } else {
      EXPECT_NEAR(p.y, face - d.y * kBallRadius, kRestTolerance);
      EXPECT_NEAR(p.x, midX, 1e-3f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledWallTest,
    ::testing::Values(WallCase{"unit", {1, 1, 1}, {1, 1, 1}, 0, -0.5f, 0.5f, 0, 1},
                      WallCase{"wideThin", {1, 1, 1}, {3, 0.5f, 1}, 0, -1.5f, 1.5f, 0, 0.5f},
                      WallCase{"mirroredX", {1, 1, 1}, {-2, 1, 1}, 0, -1, 1, 0, 1},
                      // A picture flipped upside down hangs below its pivot.
                      WallCase{"mirroredY", {1, 1, 1}, {1, -1, 1}, 0, -0.5f, 0.5f, -1, 0},
                      WallCase{"mirroredBoth", {1, 1, 1}, {-0.5f, -3, 1}, 0, -0.25f, 0.25f, -3, 0},
                      WallCase{"parentScaled", {2, -1, 1}, {0.5f, 1, 1}, 0, -0.5f, 0.5f, -1, 0},
                      WallCase{"parentMirrorsChild", {-1, -1, 1}, {2, -2, 1}, 0, -1, 1, 0, 2},
                      WallCase{"turned", {1, 1, 1}, {3, 0.5f, 1}, 90, -0.5f, 0, -1.5f, 1.5f}),
    testing::CaseName());

TEST(WallTest, ZeroLengthWallsHaveNoShapeAndStopNothing) {
  for (Vec3 scale : {Vec3{0, 1, 1}, Vec3{1, 0, 1}, Vec3{0, 0, 1}}) {
    SCOPED_TRACE(scale.x + 10 * scale.y);
    Board b;
    SceneObject& wall = b.Wall({0, 0}, {1, 1});
    b.engine.RunFrames(1);
    ASSERT_EQ(b.physics->FixtureCount(wall), 1);
    wall.SetLocalScale(scale);
    SceneObject& ball = b.Ball({-3, 0.5f}, kBallRadius, 0);
    Board::Body(ball).SetVelocity({10, 0});
    b.engine.RunFrames(60);
    EXPECT_EQ(b.physics->FixtureCount(wall), 0);
    EXPECT_GT(ball.Position().x, 2);

    wall.SetLocalScale({1, 1, 1});  // and back: the wall stands again
    Board::Body(ball).SetVelocity({-10, 0});
    b.engine.RunFrames(60);
    EXPECT_EQ(b.physics->FixtureCount(wall), 1);
    EXPECT_NEAR(ball.Position().x, 0.5f + kBallRadius, kRestTolerance);
  }
}

// A wall that has stood still for many steps is still read at every step: a collider field
// tuned later, with its transform untouched, changes what the ball meets at the next step.
struct TunedWallCase {
  const char* name;
  void (*tune)(BoxCollider2D&);
  bool passes;  // the ball goes through; otherwise it rests against the wall's left face
  float face;
  friend void PrintTo(const TunedWallCase& c, std::ostream* os) { *os << c.name; }
};

class TunedWallTest : public ::testing::TestWithParam<TunedWallCase> {};

TEST_P(TunedWallTest, TakesEffectAtTheNextStep) {
  const TunedWallCase& c = GetParam();
  Board b;
  SceneObject& wall = b.Wall({0, 0}, {1, 1});
  b.engine.RunFrames(30);
  c.tune(*wall.GetComponent<BoxCollider2D>());
  SceneObject& ball = b.Ball({-3, 0.5f}, kBallRadius, 0);
  Board::Body(ball).SetVelocity({10, 0});
  b.engine.RunFrames(60);
  if (c.passes) {
    EXPECT_GT(ball.Position().x, 2);
  } else {
    EXPECT_NEAR(ball.Position().x, c.face - kBallRadius, kRestTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TunedWallTest,
    ::testing::Values(TunedWallCase{"untouched", [](BoxCollider2D&) {}, false, -0.5f},
                      TunedWallCase{"wider",
                                    [](BoxCollider2D& w) {
                                      w.size = {3, 1};
                                    },
                                    false, -1.5f},
                      TunedWallCase{"zero_size",
                                    [](BoxCollider2D& w) {
                                      w.size = {0, 1};
                                    },
                                    true, 0},
                      TunedWallCase{"trigger", [](BoxCollider2D& w) { w.isTrigger = true; }, true,
                                    0},
                      TunedWallCase{"offset_away",
                                    [](BoxCollider2D& w) {
                                      w.offset = {0, 5};
                                    },
                                    true, 0},
                      TunedWallCase{"offset_left",
                                    [](BoxCollider2D& w) {
                                      w.offset = {-1, 0.5f};
                                    },
                                    false, -1.5f}),
    testing::CaseName());

// The same for a round obstacle's radius, the one field a box does not have.
TEST(WallTest, TunedRadiusOfAStandingCircleTakesEffectAtTheNextStep) {
  Board b;
  SceneObject& post = b.engine.CreateObject("Post");
  auto& circle = post.AddComponent<CircleCollider2D>();
  b.engine.RunFrames(30);
  ASSERT_EQ(b.physics->FixtureCount(post), 1);
  circle.radius = 0;
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->FixtureCount(post), 0);
  circle.radius = 1;
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->FixtureCount(post), 1);
  SceneObject& ball = b.Ball({-3, 0}, kBallRadius, 0);
  Board::Body(ball).SetVelocity({10, 0});
  b.engine.RunFrames(60);
  EXPECT_NEAR(ball.Position().x, -1 - kBallRadius, kRestTolerance);
}

// A dynamic body with a degenerate shape would make Box2D abort while computing its mass.
TEST(WallTest, ZeroSizedBallStillMoves) {
  Board b;
  SceneObject& ball = b.Ball({0, 0}, 0);
  Board::Push(ball, {10, 0});
  b.engine.RunFrames(10);
  EXPECT_EQ(b.physics->FixtureCount(ball), 0);
  EXPECT_GT(ball.Position().x, 0);
}

struct TunnelCase {
  const char* name;
  float cell;     // wall cells are cell x cell, one cell thick, as the map builds them
  bool vertical;  // a column of cells crossed left to right, or a row crossed downwards
  bool atSeam;    // aimed at the joint between two cells rather than a cell's middle
  float ballRadius;
  friend void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }
};

class TunnelTest : public ::testing::TestWithParam<TunnelCase> {};

// The game's ball tops out near 50 units/s (force 50, mass 1, drag 1); this one is driven at
// 90 units/s into a wall one cell thick, at the fixed 0.02 s step.
TEST_P(TunnelTest, FastBallNeverPassesAThinWall) {
  const TunnelCase& c = GetParam();
  constexpr float kSpeed = 90;
  Board b;
  for (int k = -5; k < 5; ++k) {
    Vec3 pivot = c.vertical ? Vec3{0, k * c.cell} : Vec3{(k + 0.5f) * c.cell, -c.cell / 2};
    b.Wall(pivot, {c.cell, c.cell, 1});
  }
  float lane = c.atSeam ? 0.0f : c.cell / 2;
  Vec2 start = c.vertical ? Vec2{-8, lane} : Vec2{lane, 8};
  Vec2 direction = c.vertical ? Vec2{1, 0} : Vec2{0, -1};
  SceneObject& ball = b.Ball(start, c.ballRadius, 1);
  Board::Body(ball).SetVelocity(direction * kSpeed);
  Board::Push(ball, direction * kSpeed);  // terminal speed 90 at drag 1

  float face = -c.cell / 2;  // the near face, on either axis
  auto along = [&] { return c.vertical ? ball.Position().x : -ball.Position().y; };
  for (int frame = 0; frame < 50; ++frame) {
    b.engine.RunFrames(1);
    ASSERT_LE(along() + c.ballRadius, face + kRestTolerance) << "frame " << frame;
  }
  // Still pressed against the near face by the force.
  EXPECT_NEAR(along() + c.ballRadius, face, kRestTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, TunnelTest,
                         ::testing::Values(TunnelCase{"halfCellColumn", 0.5f, true, false, 0.2f},
                                           TunnelCase{"halfCellColumnSeam", 0.5f, true, true, 0.2f},
                                           TunnelCase{"unitCellRow", 1, false, false, 0.4f},
                                           TunnelCase{"unitCellRowSeam", 1, false, true, 0.4f},
                                           TunnelCase{"tinyBallSeam", 0.5f, false, true, 0.05f}),
                         testing::CaseName());

}  // namespace
}  // namespace tw
