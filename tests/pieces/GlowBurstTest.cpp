// SPDX-License-Identifier: MIT
// The glow burst, played by the teleport exit's Trigger(): a clone of the "Glow" child
// under the piece's parent that grows to 4 and fades over 0.6 s, gone 1 s after the call.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/TeleportExit.h"

namespace tw {
namespace {

constexpr float kFrame = 0.0125f;  // 1 s is 80 frames

struct BurstRig : test::PieceRig {
  SceneObject& obj;
  TeleportExit& teleportExit;
  explicit BurstRig(bool withGlow = true)
      : obj(Piece("TeleportExit", {1, 2, 0}, withGlow)),
        teleportExit(obj.AddComponent<TeleportExit>()) {
    obj.SetLocalScale({0.25f, 0.25f, 0});  // as the map decoder scales pieces
    obj.SetLocalEulerAngles({0, 0, 45});
    Settle();
  }
  SceneObject& Glow() const { return *obj.FindChild("Glow"); }
};

TEST(GlowBurstTest, CloneStartsUnderTheParentAtTheGlowWithNoRotation) {
  BurstRig rig;
  Vec3 glowAt = rig.Glow().Position();
  rig.teleportExit.Trigger();
  ASSERT_EQ(rig.Bursts().size(), 1u);
  SceneObject& burst = *rig.Bursts()[0];
  EXPECT_EQ(burst.Parent(), &rig.level);
  EXPECT_NEAR(burst.Position().x, glowAt.x, 1e-5f);
  EXPECT_NEAR(burst.Position().y, glowAt.y, 1e-5f);
  EXPECT_EQ(burst.WorldRotationZ(), 0);
  // A clone at the root keeps the glow's own local scale, not its scale in the piece.
  EXPECT_EQ(burst.LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(rig.Glow().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));  // the child is untouched
}

TEST(GlowBurstTest, GrowsToFourAndFadesOutThenIsDestroyedASecondAfterTheCall) {
  BurstRig rig;
  rig.teleportExit.Trigger();
  ObjectHandle burst = rig.Bursts()[0];
  auto* sprite = burst->GetComponent<SpriteRenderer>();
  rig.engine.RunFrames(24, kFrame);  // 0.3 s
  EXPECT_NEAR(burst->LocalScale().x, 2.25f, 1e-4f);
  EXPECT_NEAR(sprite->materialColor.a, 0.5f, 1e-4f);
  rig.engine.RunFrames(25, kFrame);  // past 0.6 s: both tweens have written their last
  EXPECT_EQ(burst->LocalScale(), (Vec3{4, 4, 4}));
  EXPECT_LT(sprite->materialColor.a, 0);  // the fade's last step overshoots
  rig.engine.RunFrames(30, kFrame);       // 0.9875 s
  EXPECT_TRUE(burst);
  rig.engine.RunFrames(1, kFrame);  // 1 s
  EXPECT_FALSE(burst);
  EXPECT_TRUE(rig.Bursts().empty());
}

TEST(GlowBurstTest, EachCallMakesItsOwnBurst) {
  BurstRig rig;
  rig.teleportExit.Trigger();
  rig.engine.RunFrames(40, kFrame);  // 0.5 s
  rig.teleportExit.Trigger();
  ASSERT_EQ(rig.Bursts().size(), 2u);
  ObjectHandle first = rig.Bursts()[0];
  ObjectHandle second = rig.Bursts()[1];
  rig.engine.RunFrames(40, kFrame);  // 1 s after the first call
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  rig.engine.RunFrames(40, kFrame);
  EXPECT_FALSE(second);
}

TEST(GlowBurstTest, WithoutAGlowChildNothingHappens) {
  BurstRig rig(false);
  std::size_t children = rig.level.ChildCount();
  rig.teleportExit.Trigger();
  rig.engine.RunFrames(10, kFrame);
  EXPECT_EQ(rig.level.ChildCount(), children);
}

TEST(GlowBurstTest, AGlowDestroyedSinceTheLookUpMakesNoBurst) {
  BurstRig rig;
  Destroy(rig.Glow());
  rig.Settle();
  rig.teleportExit.Trigger();
  EXPECT_TRUE(rig.Bursts().empty());
}

TEST(GlowBurstTest, TearingTheLevelDownTakesARunningBurstWithIt) {
  BurstRig rig;
  rig.teleportExit.Trigger();
  ObjectHandle burst = rig.Bursts()[0];
  rig.engine.RunFrames(10, kFrame);
  for (const auto& child : rig.level.Children()) Destroy(*child);
  rig.engine.RunFrames(60, kFrame);  // its tweens find it gone
  EXPECT_FALSE(burst);
}

TEST(GlowBurstTweens, TheBurstRunsOnTheScenesTweenEngine) {
  BurstRig rig;
  rig.teleportExit.Trigger();
  ObjectHandle burst = rig.Bursts()[0];
  rig.engine.RunFrames(10, kFrame);
  Vec3 grown = burst->LocalScale();
  EXPECT_GT(grown.x, 0.5f);
  rig.tweener.Stop();
  rig.engine.RunFrames(10, kFrame);
  EXPECT_EQ(burst->LocalScale(), grown);
}

TEST(GlowBurstTweens, WithoutATweenEngineTheCloneStillGoesAfterASecond) {
  BurstRig rig;
  Destroy(rig.tweener.gameObject());
  rig.teleportExit.Trigger();
  ObjectHandle burst = rig.Bursts()[0];
  rig.engine.RunFrames(79, kFrame);
  EXPECT_EQ(burst->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));  // never grown
  rig.engine.RunFrames(1, kFrame);
  EXPECT_FALSE(burst);
}

}  // namespace
}  // namespace tw
