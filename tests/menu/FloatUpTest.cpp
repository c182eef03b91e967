// SPDX-License-Identifier: MIT
// The floating text: opaque at first, fading at 1/fadeDuration per second of game time,
// rising along its own up direction, gone in the frame its fade completes.
#include <gtest/gtest.h>

#include "menu/FloatUp.h"
#include "menu/ManageFloatTextPos.h"
#include "menu/MenuTestKit.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace tw::testing {
namespace {

// Exact in binary (and under the engine's 0.1 s frame cap), so the progress reaches exactly
// 1 after 32 frames at the default 2 s fade.
constexpr float kDt = 0.0625f;
constexpr float kStep = kDt / 2;  // progress, and alpha lost, per frame

class FloatUpTest : public ::testing::Test {
 protected:
  FloatUpTest() {
    canvas.AddComponent<Canvas>();
    tpl.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, {0, 100}, {600, 120});
    Text& text = tpl.AddComponent<Text>();
    text.text = "Time's up!";
    text.color = {0.9f, 0.3f, 0.2f, 0.4f};  // authored half transparent
    tpl.AddComponent<FloatUp>();
  }

  // A clone under the canvas, as the menu places one.
  SceneObject& Spawn() {
    SceneObject& clone = engine.Instantiate(tpl);
    clone.SetParent(&canvas, false);
    return clone;
  }
  static float Alpha(const SceneObject& obj) { return obj.GetComponent<Text>()->color.a; }

  Engine engine;
  SceneObject& canvas = engine.CreateObject("Canvas");
  SceneObject& tpl = engine.CreateTemplate("FloatText");
};

TEST_F(FloatUpTest, StartsOpaqueAndKeepsTheAuthoredHue) {
  SceneObject& text = Spawn();
  engine.RunFrames(1, kDt);
  Color c = text.GetComponent<Text>()->color;
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_FLOAT_EQ(c.g, 0.3f);
  EXPECT_FLOAT_EQ(c.b, 0.2f);
}

TEST_F(FloatUpTest, FadesAtHalfPerSecondAndIsGoneInTheFrameItReachesOne) {
  ObjectHandle text = Spawn();
  engine.RunFrames(1, kDt);  // start: alpha 1, progress 0
  for (int frame = 1; frame <= 31; ++frame) {
    engine.RunFrames(1, kDt);
    ASSERT_TRUE(text) << "gone too early, frame " << frame;
    EXPECT_FLOAT_EQ(Alpha(*text), 1 - kStep * static_cast<float>(frame)) << frame;
  }
  EXPECT_GT(Alpha(*text), 0);  // the last alpha shown
  engine.RunFrames(1, kDt);    // 2 s of frame time added: progress 1
  EXPECT_FALSE(text);
}

TEST_F(FloatUpTest, RisesAtItsSpeedAlongItsOwnUp) {
  SceneObject& tilted = Spawn();
  tilted.SetLocalEulerAngles({0, 0, 90});  // up is now -x
  tilted.GetComponent<FloatUp>()->speed = 120;
  Vec3 start = tilted.Position();
  engine.RunFrames(4, kDt);
  Vec3 moved = tilted.Position() - start;
  EXPECT_NEAR(moved.x, -120 * 4 * kDt, 1e-3f);
  EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(FloatUpTest, PauseFreezesTheRiseAndTheFade) {
  ObjectHandle text = Spawn();
  engine.RunFrames(5, kDt);
  Vec3 where = text->Position();
  float alpha = Alpha(*text);

  engine.SetTimeScale(0);
  engine.RunFrames(100, kDt);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Position(), where);
  EXPECT_FLOAT_EQ(Alpha(*text), alpha);

  engine.SetTimeScale(1);
  engine.RunFrames(1, kDt);
  EXPECT_FLOAT_EQ(Alpha(*text), alpha - kStep);
  EXPECT_NEAR(text->Position().y - where.y, 2 * kDt, 1e-4f);
}

TEST_F(FloatUpTest, ZeroDurationShowsOneFrameEvenWhilePaused) {
  tpl.GetComponent<FloatUp>()->fadeDuration = 0;
  engine.SetTimeScale(0);
  ObjectHandle text = Spawn();
  engine.RunFrames(1, kDt);
  ASSERT_TRUE(text);
  EXPECT_FLOAT_EQ(Alpha(*text), 1);
  engine.RunFrames(1, kDt);
  EXPECT_FALSE(text);
}

TEST_F(FloatUpTest, TwoTextsLiveIndependently) {
  ObjectHandle first = Spawn();
  engine.RunFrames(16, kDt);
  ObjectHandle second = Spawn();
  engine.RunFrames(17, kDt);  // the first has had its 32 fading frames, the second 16
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(Alpha(*second), 0.5f);
}

TEST(MenuTextFloatTest, ClonesTheTemplateUnderTheMenuWhereTheTemplatePlacesIt) {
  MenuEngine e;
  ModeRig rig(e.engine, Mode::ONE, 3);
  e.engine.RunFrames(1);
  SceneObject& menuObj = rig.menu().gameObject();
  SceneObject& tpl = *rig.menu().floatUpText;
  tpl.SetLocalPosition({10, 20, 0});
  std::size_t before = menuObj.ChildCount();

  rig.menu().TextFloat();
  rig.menu().TextFloat();

  ASSERT_EQ(menuObj.ChildCount(), before + 2);
  SceneObject& clone = menuObj.Child(before);
  EXPECT_EQ(clone.name, tpl.name + "(Clone)");
  EXPECT_EQ(clone.LocalPosition(), (Vec3{10, 20, 0}));
  ASSERT_NE(clone.GetComponent<FloatUp>(), nullptr);
  ASSERT_NE(clone.GetComponent<Text>(), nullptr);
  EXPECT_FALSE(clone.GetComponent<Text>()->text.empty());
}

TEST(ManageFloatTextPosTest, AnchorsTheTextAtItsObjectsScreenPoint) {
  Engine engine;
  SceneObject& tpl = engine.CreateTemplate("Text");
  tpl.AddComponent<RectTransform>();
  tpl.AddComponent<Text>();
  tpl.AddComponent<FloatUp>();
  SceneObject& spot = engine.CreateObject("Spot");
  spot.SetPosition({1.5f, -2, 0});
  auto& manager = spot.AddComponent<ManageFloatTextPos>();
  manager.floatUpText = tpl;

  manager.TextFloat();

  ASSERT_EQ(spot.ChildCount(), 1u);
  Vec3 screen = engine.mainCamera().WorldToScreenPoint({1.5f, -2, 0});
  Vec2 anchored = spot.Child(0).GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(anchored.x, screen.x);
  EXPECT_FLOAT_EQ(anchored.y, screen.y);
}

}  // namespace
}  // namespace tw::testing
