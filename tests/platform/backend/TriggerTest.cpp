// SPDX-License-Identifier: MIT
// Trigger entries: when they are delivered, how often, and to whom.
#include <gtest/gtest.h>

#include <ostream>

#include "PhysicsBoard.h"

namespace tw {
namespace {

using testing::Board;
using testing::Log;

const Log kKeyEntered{"Key<Ball", "Ball<Key"};
const Log kKeyEnteredTwice{"Key<Ball", "Ball<Key", "Key<Ball", "Ball<Key"};

TEST(TriggerTest, OverlapEntersOnceForBothSides) {
  Board b;
  b.Trigger("Key", {0, 0});
  b.Ball({0, 0.5f});
  b.engine.RunFrames(20);
  EXPECT_EQ(b.log, kKeyEntered);  // staying inside does not enter again
}

TEST(TriggerTest, LeavingAndComingBackEntersAgain) {
  struct Case {
    const char* name;
    bool teleport;  // by transform; otherwise the ball rolls through and back
  };
  for (Case c : {Case{"teleport", true}, Case{"roll", false}}) {
    SCOPED_TRACE(c.name);
    Board b;
    b.Trigger("Key", {0, 0});
    SceneObject& ball = b.Ball({c.teleport ? 0.0f : -4.0f, 0.5f}, 0.3f, 0);
    if (c.teleport) {
      // Long enough at rest for Box2D to put a sleeping-allowed body to sleep.
      b.engine.RunFrames(50);
      ball.SetPosition({6, 0.5f});
      b.engine.RunFrames(50);
      ball.SetPosition({0, 0.5f});
      b.engine.RunFrames(5);
    } else {
      Board::Body(ball).SetVelocity({8, 0});
      b.engine.RunFrames(60);
      ASSERT_GT(ball.Position().x, 3);
      Board::Body(ball).SetVelocity({-8, 0});
      b.engine.RunFrames(60);
      ASSERT_LT(ball.Position().x, -3);
    }
    EXPECT_EQ(b.log, kKeyEnteredTwice);
  }
}

// A piece that pulses (its scale tweened every frame) keeps the ball inside it: the shape
// follows the scale without the ball entering again.
TEST(TriggerTest, PulsingTriggerDoesNotEnterAgain) {
  Board b;
  SceneObject& key = b.Trigger("Key", {0, 0});
  b.Ball({0, 0.4f}, 0.2f);
  for (int frame = 0; frame < 50; ++frame) {
    float s = 1 + 0.2f * static_cast<float>(frame % 10) / 10;
    key.SetLocalScale({s, s, 1});
    b.engine.RunFrames(1);
  }
  EXPECT_EQ(b.log, kKeyEntered);
}

// Which object is switched off and on again while the ball sits on the key.
enum class Toggle { KEY, BALL, KEY_PARENT };

struct ReactivationCase {
  const char* name;
  Toggle toggle;
  int framesOff;  // 0: off and on again within one frame
  friend void PrintTo(const ReactivationCase& c, std::ostream* os) { *os << c.name; }
};

class ReactivationTest : public ::testing::TestWithParam<ReactivationCase> {};

TEST_P(ReactivationTest, ReactivatedOverlapEntersAgain) {
  const ReactivationCase& c = GetParam();
  Board b;
  SceneObject& parent = b.engine.CreateObject("Pieces");
  SceneObject& key = b.Trigger("Key", {0, 0});
  key.SetParent(&parent);
  SceneObject& ball = b.Ball({0, 0.5f});
  b.engine.RunFrames(50);  // the ball comes to rest on the key
  ASSERT_EQ(b.log, kKeyEntered);

  SceneObject& target = c.toggle == Toggle::KEY ? key : c.toggle == Toggle::BALL ? ball : parent;
  target.SetActive(false);
  b.engine.RunFrames(c.framesOff);
  target.SetActive(true);
  b.engine.RunFrames(5);
  EXPECT_EQ(b.log, kKeyEnteredTwice);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReactivationTest,
                         ::testing::Values(ReactivationCase{"key", Toggle::KEY, 3},
                                           ReactivationCase{"ball", Toggle::BALL, 3},
                                           ReactivationCase{"keyParent", Toggle::KEY_PARENT, 3},
                                           ReactivationCase{"keySameFrame", Toggle::KEY, 0},
                                           ReactivationCase{"ballSameFrame", Toggle::BALL, 0}),
                         testing::CaseName());

TEST(TriggerTest, InactiveBodiesGetNoEntries) {
  for (Toggle off : {Toggle::KEY, Toggle::BALL, Toggle::KEY_PARENT}) {
    SCOPED_TRACE(static_cast<int>(off));
    Board b;
    SceneObject& parent = b.engine.CreateObject("Pieces");
    SceneObject& key = b.Trigger("Key", {0, 0});
    key.SetParent(&parent);
    // The ball rolls right through the key while one of them is switched off.
    SceneObject& ball = b.Ball({-4, 0.5f}, 0.3f, 0);
    Board::Body(ball).SetVelocity({8, 0});
    SceneObject& target = off == Toggle::KEY ? key : off == Toggle::BALL ? ball : parent;
    target.SetActive(false);
    b.engine.RunFrames(60);
    EXPECT_EQ(b.log, Log{});
    if (off == Toggle::BALL) {
      EXPECT_EQ(ball.Position().x, -4.0f);  // a disabled body stays put
    }
  }
}

TEST(TriggerTest, OnlyTriggerAgainstSolidEnters) {
  Board b;
  b.Trigger("Key", {0, 0});
  b.Trigger("Exit", {0, 0});  // two triggers on top of each other
  SceneObject& wall = b.Wall({0, 0}, {1, 1});
  wall.name = "Wall";
  b.engine.RunFrames(5);
  // A static wall and a static trigger never touch; the triggers ignore each other.
  EXPECT_EQ(b.log, Log{});

  // A trigger on the ball itself enters a static solid.
  SceneObject& ball = b.Ball({0, 0.5f});
  ball.GetComponent<CircleCollider2D>()->isTrigger = true;
  b.engine.RunFrames(5);
  EXPECT_EQ(b.log, Log{"Ball<Wall"});
}

// Collects the piece: hides it and stops the ball, from inside the entry, as the game does.
class Collect : public Behaviour<Collect> {
 public:
  void OnTriggerEnter(SceneObject& other) override {
    gameObject().SetActive(false);
    other.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::STATIC);
    other.SetPosition({5, 5});
  }
};

TEST(TriggerTest, EntryHandlersMayChangeTheWorld) {
  Board b;
  SceneObject& key = b.Trigger("Key", {0, 0});
  key.AddComponent<Collect>();
  SceneObject& ball = b.Ball({-3, 0.5f}, 0.3f, 0);
  Board::Body(ball).SetVelocity({6, 0});
  b.engine.RunFrames(50);
  EXPECT_FALSE(key.ActiveSelf());
  EXPECT_EQ(Board::Body(ball).Velocity(), (Vec2{0, 0}));
  EXPECT_EQ(ball.Position(), (Vec3{5, 5, 0}));
  EXPECT_EQ(b.log, kKeyEntered);
}

// A hole swallows the ball: once the ball is switched off, the other entries of the same
// step are not delivered.
class Swallow : public Behaviour<Swallow> {
 public:
  void OnTriggerEnter(SceneObject& other) override { other.SetActive(false); }
};

TEST(TriggerTest, EntriesOfADeactivatedObjectAreDropped) {
  Board b;
  b.Trigger("HoleA", {0, 0}).AddComponent<Swallow>();
  b.Trigger("HoleB", {0.5f, 0}).AddComponent<Swallow>();
  SceneObject& ball = b.Ball({0.25f, 0.5f}, 0.3f);
  b.engine.RunFrames(3);
  ASSERT_EQ(b.log.size(), 1u);  // whichever hole came first; the ball heard nothing after
  EXPECT_FALSE(ball.ActiveSelf());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A trigger offset from its object's origin (a piece's centre sits half a cell above its
// pivot). Turned about the origin it swings onto the cells around; turning about its own
// centre it stays on its cell, with a ball resting in the cell below or beside it.
TEST(TriggerTest, ATriggerTurningAboutItsCentreStaysOverItsCell) {
  struct Case {
    const char* name;
    Vec3 ball;
    bool aboutCentre;
    bool entered;
  };
  const Case cases[] = {
      {"below, turning about the origin", {0, -0.5f, 0}, false, true},
      {"below, turning about its centre", {0, -0.5f, 0}, true, false},
      {"right, turning about its centre", {1, 0.5f, 0}, true, false},
      {"left, turning about its centre", {-1, 0.5f, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    SceneObject& piece = b.engine.CreateObject("Boost");
    auto& trigger = piece.AddComponent<CircleCollider2D>();
    trigger.isTrigger = true;
    trigger.radius = 0.1f;
    trigger.offset = {0, 0.5f};
    trigger.turnAboutCentre = c.aboutCentre;
    piece.AddComponent<testing::Recorder>().log = &b.log;
    b.Ball(c.ball, 0.3f);
    for (int step = 0; step <= 36; ++step) {
      piece.SetLocalEulerAngles({0, 0, -10.0f * static_cast<float>(step)});
      b.engine.RunFrames(1);
    }
    EXPECT_EQ(!b.log.empty(), c.entered);
  }
}

}  // namespace
}  // namespace tw
