// SPDX-License-Identifier: MIT
// The tween engine of a scene: when it reads and writes, what it writes, and how tweens end.
// Frame times are exact binary fractions, so that sums of frame times are exact too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/Render.h"
#include "platform/SceneLoader.h"
#include "tween/Tweener.h"

namespace tw {
namespace {

constexpr float kFrame = 0.0625f;  // 1/16 s

struct TweenerTest : ::testing::Test {
  Engine engine;
  SceneObject& obj = engine.CreateObject("target");
  Tweener& tweener = Tweener::Init(engine);
  int RootsNamedTweener() const {
    int n = 0;
    for (const auto& root : engine.Roots()) n += root->name == "Tweener" ? 1 : 0;
    return n;
  }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- the scene's engine ---

TEST_F(TweenerTest, InitTwiceLeavesOneObjectThatGoesWithItsScene) {
  EXPECT_EQ(&Tweener::Init(engine), &tweener);
  EXPECT_EQ(RootsNamedTweener(), 1);
  EXPECT_EQ(Tweener::Find(engine), &tweener);
  EXPECT_EQ(tweener.gameObject().name, "Tweener");
  EXPECT_FALSE(tweener.gameObject().survivesSceneLoad);
}

TEST_F(TweenerTest, InitAfterTheObjectWasDestroyedMakesANewOne) {
  SceneObject* old = &tweener.gameObject();
  Destroy(*old);
  EXPECT_EQ(Tweener::Find(engine), nullptr);  // going at the end of the frame: none already
  engine.RunFrames(1);
  EXPECT_EQ(RootsNamedTweener(), 0);
  Tweener& fresh = Tweener::Init(engine);
  EXPECT_EQ(RootsNamedTweener(), 1);
  EXPECT_EQ(Tweener::Find(engine), &fresh);
  obj.SetPosition({1, 0, 0});
  fresh.MoveTo(obj, {2, 0, 0}, 1, 0);
  EXPECT_EQ(fresh.TaskCount(), 1);
}

TEST(TweenerWithoutInit, TheSceneHasNoTweenEngine) {
  Engine engine;                   // nothing made a tween engine in this scene
  engine.CreateObject("Tweener");  // a root of that name without the component is not one
  EXPECT_EQ(Tweener::Find(engine), nullptr);
}

TEST(TweenerSceneLoad, ALoadEndsTheSceneTweensWithItsEngine) {
  Engine engine;
  SceneDefinition scene;
  scene.name = "mode";
  scene.build = [](Engine& e, const SceneAssets&) { e.CreateObject("target"); };
  engine.scenes().Register(1, scene);
  engine.scenes().Register(2, scene);
  engine.scenes().Load(1);
  SceneObject& keeper = engine.CreateObject("keeper");
  keeper.survivesSceneLoad = true;
  keeper.SetPosition({1, 0, 0});
  Tweener& tweener = Tweener::Init(engine);
  tweener.MoveTo(keeper, {3, 0, 0}, 0.25f, 0);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(keeper.Position().x, 1.5f);
  engine.scenes().Load(2);
  EXPECT_EQ(Tweener::Find(engine), nullptr);
  engine.RunFrames(8, kFrame);
  EXPECT_FLOAT_EQ(keeper.Position().x, 1.5f);  // the tween went with the old scene
  // The next scene makes its own.
  Tweener& next = Tweener::Init(engine);
  next.MoveTo(keeper, {3, 0, 0}, 0.25f, 0);
  engine.RunFrames(4, kFrame);
  EXPECT_FLOAT_EQ(keeper.Position().x, 3);
}

// --- the schedule ---

TEST_F(TweenerTest, WritesOncePerFrameFromTheFirstFrameTimeToExactlyTheTarget) {
  obj.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0);
  EXPECT_EQ(obj.Position(), (Vec3{1, 0, 0}));  // nothing written inside the call
  std::vector<float> xs;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(kFrame);
    xs.push_back(obj.Position().x);
    obj.SetPosition({-9, 0, 0});  // a sentinel: shows whether the next frame writes
  }
  // f = 1/4, 2/4, 3/4, 4/4: four writes, the last exactly on the target, then none.
  EXPECT_EQ(xs, (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f, -9.0f}));
  EXPECT_EQ(tweener.TaskCount(), 0);
}

TEST_F(TweenerTest, StartValueIsTakenAtTheCallAndTheDelayIsRespected) {
  obj.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0.25f);
  obj.SetPosition({7, 0, 0});  // moved by something else during the delay
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(obj.Position().x, 7);  // still untouched
  engine.Frame(kFrame);            // the delay runs out in this frame: the first write
  EXPECT_FLOAT_EQ(obj.Position().x, 1.5f);
}

TEST_F(TweenerTest, LastWriteCanOvershootTheTimeAndStillLandsOnTheTarget) {
  obj.SetLocalScale({1, 1, 1});
  tweener.ScaleTo(obj, {2, 2, 2}, 0.2f, 0);
  engine.RunFrames(3, 0.125f);  // 0.125 then 0.25 >= 0.2: two writes
  ExpectNear(obj.LocalScale(), {2, 2, 2}, 0);
  EXPECT_EQ(tweener.TaskCount(), 0);
}

struct BadTime {
  float time;
  float delay;
};

class TweenerBadTimeTest : public TweenerTest, public ::testing::WithParamInterface<BadTime> {};

TEST_P(TweenerBadTimeTest, WritesNothingEvenAfterTheDelay) {
  const BadTime c = GetParam();
  obj.SetPosition({1, 0, 0});
  obj.AddComponent<SpriteRenderer>();
  tweener.MoveTo(obj, {3, 0, 0}, c.time, c.delay);
  tweener.FadeTo(obj, 0, c.time, c.delay);
  engine.RunFrames(8, kFrame);
  EXPECT_EQ(obj.Position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(obj.GetComponent<SpriteRenderer>()->materialColor.a, 1);
  EXPECT_EQ(tweener.TaskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ZeroNegativeOrNaN, TweenerBadTimeTest,
                         ::testing::Values(BadTime{0, 0}, BadTime{0, 0.125f}, BadTime{-1, 0},
                                           BadTime{std::numeric_limits<float>::quiet_NaN(), 0}));

// --- what is written ---

TEST_F(TweenerTest, MoveFollowsTheArcAboutTheOriginNotTheChord) {
  obj.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {0, 1, 0}, 1, 0);
  engine.RunFrames(8, kFrame);  // half of the time
  ExpectNear(obj.Position(), {0.70710678f, 0.70710678f, 0});
}

TEST_F(TweenerTest, MoveAlongOneDirectionFromTheOriginIsAStraightLine) {
  obj.SetPosition({1, 1, 0});
  tweener.MoveTo(obj, {3, 3, 0}, 1, 0);
  engine.RunFrames(8, kFrame);  // half of the time
  ExpectNear(obj.Position(), {2, 2, 0});
}

TEST_F(TweenerTest, MoveWritesTheWorldPositionOfAChild) {
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  obj.SetParent(&parent);
  obj.SetPosition({1, 1, 0});
  tweener.MoveTo(obj, {3, 3, 0}, 0.25f, 0);
  engine.RunFrames(4, kFrame);
  ExpectNear(obj.Position(), {3, 3, 0});
  ExpectNear(obj.LocalPosition(), {-7, 3, 0});
}

TEST_F(TweenerTest, RotateInterpolatesTheAnglesAsNumbers) {
  obj.SetLocalEulerAngles({0, 0, 350});
  tweener.RotateTo(obj, {0, 0, 10}, 1, 0);
  engine.RunFrames(8, kFrame);                             // half of the time
  ExpectNear(obj.LocalEulerAngles(), {0, 0, 180}, 1e-3f);  // the long way round
  engine.RunFrames(8, kFrame);                             // half of the time
  ExpectNear(obj.LocalEulerAngles(), {0, 0, 10}, 0);
}

TEST_F(TweenerTest, RotateStartsFromTheAnglesReadBackInAFullCircle) {
  // A turn that ended at -360 reads back as 0: the next turn to -360 is a full turn again.
  obj.SetLocalEulerAngles({0, 0, -360});
  tweener.RotateTo(obj, {0, 0, -360}, 1, 0);
  engine.RunFrames(8, kFrame);  // half of the time
  ExpectNear(obj.LocalEulerAngles(), {0, 0, -180}, 1e-3f);
}

TEST_F(TweenerTest, ScaleToZeroShrinksLinearlyToExactlyZero) {
  obj.SetLocalScale({2, 2, 2});
  tweener.ScaleTo(obj, {0, 0, 0}, 0.25f, 0);
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    engine.Frame(kFrame);
    xs.push_back(obj.LocalScale().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{1.5f, 1.0f, 0.5f, 0.0f}));
  EXPECT_EQ(obj.LocalScale(), (Vec3{0, 0, 0}));
}

struct FadeCase {
  float startAlpha;
  float target;  // makes no difference
  std::vector<float> alphas;
};

class TweenerFadeTest : public TweenerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(TweenerFadeTest, AlphaFallsByExactlyOneWhateverTheTarget) {
  const FadeCase c = GetParam();
  auto& sprite = obj.AddComponent<SpriteRenderer>();
  sprite.materialColor = {0.2f, 0.4f, 0.6f, c.startAlpha};
  // 0.1 s frames over 0.25 s: f = 0.4, 0.8, 1.2 - the last step passes the end.
  tweener.FadeTo(obj, c.target, 0.25f, 0);
  std::vector<float> alphas;
  for (int i = 0; i < 4; ++i) {
    engine.Frame(0.1f);
    alphas.push_back(sprite.materialColor.a);
  }
  ASSERT_EQ(alphas.size(), c.alphas.size());
  for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], c.alphas[i], 1e-5f);
  EXPECT_FLOAT_EQ(sprite.materialColor.r, 0.2f);
  EXPECT_FLOAT_EQ(sprite.materialColor.g, 0.4f);
  EXPECT_FLOAT_EQ(sprite.materialColor.b, 0.6f);
  EXPECT_EQ(sprite.color, Color::White());  // the tint is not the fade's
}

INSTANTIATE_TEST_SUITE_P(Fades, TweenerFadeTest,
                         ::testing::Values(FadeCase{1, 0, {0.6f, 0.2f, -0.2f, -0.2f}},
                                           FadeCase{1, 0.9f, {0.6f, 0.2f, -0.2f, -0.2f}},
                                           FadeCase{0.5f, 0, {0.1f, -0.3f, -0.7f, -0.7f}}));

TEST_F(TweenerTest, FadeChangesOnlyTheObjectsOwnDrawing) {
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&obj);
  auto& childSprite = child.AddComponent<SpriteRenderer>();
  tweener.FadeTo(obj, 0, 0.25f, 0);  // obj itself draws nothing
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(childSprite.materialColor, Color::White());
}

TEST_F(TweenerTest, SpriteColorOvershootsInTheDirectionOfTheChange) {
  auto& sprite = obj.AddComponent<SpriteRenderer>();
  sprite.color = {0, 1, 0.5f, 1};
  tweener.SpriteColorTo(sprite, {1, 0, 0.5f, 1}, 0.25f, 0);
  engine.RunFrames(3, 0.1f);                  // last f = 1.2
  EXPECT_NEAR(sprite.color.r, 1.2f, 1e-5f);   // rising: ends above 1
  EXPECT_NEAR(sprite.color.g, -0.2f, 1e-5f);  // falling: ends below 0
  EXPECT_FLOAT_EQ(sprite.color.b, 0.5f);
  EXPECT_FLOAT_EQ(sprite.color.a, 1);
  EXPECT_EQ(sprite.materialColor, Color::White());
}

// --- running side by side, stopping, pausing, losing the object ---

TEST_F(TweenerTest, ASecondMoveDoesNotStopTheFirst) {
  obj.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0);
  tweener.MoveTo(obj, {9, 0, 0}, 0.5f, 0);
  engine.Frame(kFrame);
  EXPECT_EQ(tweener.TaskCount(), 2);
  EXPECT_FLOAT_EQ(obj.Position().x, 2);  // the later one wrote last: 1 + 8 * 1/8
  engine.RunFrames(3, kFrame);
  EXPECT_EQ(tweener.TaskCount(), 2);  // the first writes its last step now
  engine.Frame(kFrame);
  EXPECT_EQ(tweener.TaskCount(), 1);
}

TEST_F(TweenerTest, StopLeavesValuesWhereTheyAreAndEndsEveryTweenOfTheScene) {
  SceneObject& other = engine.CreateObject("other");
  obj.SetPosition({1, 0, 0});
  other.SetPosition({1, 0, 0});
  SceneObject& waiting = engine.CreateObject("waiting");
  waiting.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0);
  tweener.MoveTo(waiting, {3, 0, 0}, 0.25f, 1);  // still in its delay
  tweener.ScaleTo(other, {3, 3, 3}, 0.25f, 0);
  engine.Frame(kFrame);
  tweener.Stop();
  EXPECT_EQ(tweener.TaskCount(), 0);
  engine.RunFrames(20, kFrame);
  EXPECT_FLOAT_EQ(obj.Position().x, 1.5f);
  EXPECT_FLOAT_EQ(waiting.Position().x, 1);
  EXPECT_FLOAT_EQ(other.LocalScale().x, 1.5f);

  // Tweens asked for after a stop run as usual.
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0);
  engine.RunFrames(4, kFrame);
  EXPECT_FLOAT_EQ(obj.Position().x, 3);
}

TEST_F(TweenerTest, PauseFreezesTweensAndDelays) {
  obj.SetPosition({1, 0, 0});
  SceneObject& delayed = engine.CreateObject("delayed");
  delayed.SetPosition({1, 0, 0});
  tweener.MoveTo(obj, {3, 0, 0}, 0.25f, 0);
  tweener.MoveTo(delayed, {3, 0, 0}, 0.25f, 0.125f);
  engine.Frame(kFrame);
  engine.SetTimeScale(0);
  engine.RunFrames(30, kFrame);
  EXPECT_FLOAT_EQ(obj.Position().x, 1.5f);
  EXPECT_FLOAT_EQ(delayed.Position().x, 1);
  engine.SetTimeScale(1);
  engine.RunFrames(3, kFrame);
  EXPECT_FLOAT_EQ(obj.Position().x, 3);
  // Its delay runs out in the first frame after the pause: three writes since.
  EXPECT_FLOAT_EQ(delayed.Position().x, 2.5f);
}

TEST_F(TweenerTest, ADestroyedObjectEndsItsTweensWithoutAWrite) {
  SceneObject& doomed = engine.CreateObject("doomed");
  auto& sprite = doomed.AddComponent<SpriteRenderer>();
  tweener.MoveTo(doomed, {3, 0, 0}, 1, 0);
  tweener.ScaleTo(doomed, {3, 3, 3}, 1, 0);
  tweener.RotateTo(doomed, {0, 0, 90}, 1, 0);
  tweener.FadeTo(doomed, 0, 1, 0);
  tweener.SpriteColorTo(sprite, {1, 0, 0, 1}, 1, 0.5f);
  engine.Frame(kFrame);
  Destroy(doomed);
  engine.Frame(kFrame);  // still alive in this frame: written once more, freed at its end
  engine.Frame(kFrame);
  EXPECT_EQ(tweener.TaskCount(), 1);  // the tint, still in its delay
  engine.RunFrames(8, kFrame);        // its next step finds the sprite gone
  EXPECT_EQ(tweener.TaskCount(), 0);
}

// --- reduced motion ---

// Under reduced motion a move, a scale or a turn writes nothing on the way and lands on its
// target in the frame it would have ended; a fade runs as ever. The device's wish counts
// unless the player chose, either way.
TEST_F(TweenerTest, ReducedMotionLandsMovesScalesAndTurnsWithoutMotion) {
  struct Case {
    int motion;  // PlayerSettings::Motion
    bool deviceWish;
    bool still;
  } cases[] = {
      {PlayerSettings::MOTION_LIKE_DEVICE, false, false},
      {PlayerSettings::MOTION_LIKE_DEVICE, true, true},
      {PlayerSettings::MOTION_REDUCED, false, true},
      {PlayerSettings::MOTION_FULL, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.motion) + (c.deviceWish ? ", the device asks" : ""));
    PlayerSettings s;
    s.motion = c.motion;
    ApplyPlayerSettings(engine, s);
    engine.device().prefersReducedMotion = c.deviceWish;
    EXPECT_EQ(MotionReduced(engine), c.still);
    SceneObject& piece = engine.CreateObject("piece");
    auto& sprite = piece.AddComponent<SpriteRenderer>();
    tweener.MoveTo(piece, {4, 0, 0}, 0.5f, 0.25f);
    tweener.ScaleTo(piece, {2, 2, 2}, 0.5f, 0.25f);
    tweener.RotateTo(piece, {0, 0, 90}, 0.5f, 0.25f);
    tweener.FadeTo(piece, 0, 0.5f, 0.25f);
    engine.RunFrames(8, kFrame);  // the delay and half of the time
    if (c.still) {
      ExpectNear(piece.Position(), {0, 0, 0});
      ExpectNear(piece.LocalScale(), {1, 1, 1});
      ExpectNear(piece.LocalEulerAngles(), {0, 0, 0});
    } else {
      EXPECT_GT(piece.Position().x, 0.5f);
      EXPECT_GT(piece.LocalScale().x, 1.1f);
    }
    EXPECT_GT(sprite.materialColor.a, 0.2f) << "the fade runs either way";
    EXPECT_LT(sprite.materialColor.a, 0.8f) << "the fade runs either way";
    engine.RunFrames(4, kFrame);
    ExpectNear(piece.Position(), {4, 0, 0});
    ExpectNear(piece.LocalScale(), {2, 2, 2});
    ExpectNear(piece.LocalEulerAngles(), {0, 0, 90}, 1e-3f);
  }
}

}  // namespace
}  // namespace tw
