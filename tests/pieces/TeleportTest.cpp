// SPDX-License-Identifier: MIT
// The teleport: the event and sound while in play, and always the orange flash back to
// white over half a second.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/Teleport.h"

namespace tw {
namespace {

constexpr Color kOrange{1, 175.0f / 255.0f, 0, 1};
constexpr float kFrame = 0.03125f;  // exact in binary, so 16 frames are exactly 0.5 s

struct TeleportRig : test::PieceRig {
  SceneObject& obj = Piece("Teleport", {1, 2, 0}, false);
  Teleport& teleport = obj.AddComponent<Teleport>();
  SpriteRenderer& sprite = *obj.GetComponent<SpriteRenderer>();
  TeleportRig() {
    teleport.OnTrigger.Subscribe(&log, &test::EventLog::OnPieceAndBall);
    Settle();
  }
};

TEST(TeleportTest, InPlayEntryRaisesTheEventBeforeTheSound) {
  TeleportRig rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries, (std::vector<std::string>{"Teleport+Ball", "Teleport+Ball"}));
  EXPECT_EQ(rig.log.soundPlaysSeen, (std::vector<int>{0, 1}));
  EXPECT_EQ(rig.log.sound->playCount(), 2);
}

TEST(TeleportTest, OutOfPlayStillFlashesButIsSilent) {
  TeleportRig rig;
  rig.teleport.inPlay = false;
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_TRUE(rig.log.entries.empty());
  EXPECT_EQ(rig.log.sound->playCount(), 0);
  EXPECT_EQ(rig.sprite.color, kOrange);
}

TEST(TeleportTest, FlashGoesFromOrangeBackToWhiteInHalfASecond) {
  TeleportRig rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.sprite.color, kOrange);
  rig.engine.RunFrames(8, kFrame);  // 0.25 s: halfway
  EXPECT_NEAR(rig.sprite.color.g, (kOrange.g + 1) / 2, 1e-4f);
  EXPECT_NEAR(rig.sprite.color.b, 0.5f, 1e-4f);
  rig.engine.RunFrames(8, kFrame);
  EXPECT_NEAR(rig.sprite.color.g, 1, 1e-4f);
  EXPECT_NEAR(rig.sprite.color.b, 1, 1e-4f);
  Color last = rig.sprite.color;
  rig.engine.RunFrames(5, kFrame);
  EXPECT_EQ(rig.sprite.color, last);  // over: nothing writes any more
}

TEST(TeleportTest, ReEntryDuringTheFlashStartsOverFromOrange) {
  TeleportRig rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.engine.RunFrames(8, kFrame);
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.sprite.color, kOrange);
  rig.engine.RunFrames(8, kFrame);
  // The first flash ended at white and the second is halfway; the later-started writes last.
  EXPECT_NEAR(rig.sprite.color.b, 0.5f, 1e-4f);
}

TEST(TeleportTweens, TheFlashRunsOnTheScenesTweenEngine) {
  TeleportRig rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.engine.RunFrames(16, kFrame);
  EXPECT_NEAR(rig.sprite.color.b, 1, 1e-4f);
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.tweener.Stop();
  rig.engine.RunFrames(16, kFrame);
  EXPECT_EQ(rig.sprite.color, kOrange);
}

TEST(TeleportTweens, WithoutATweenEngineTheFlashStaysOrange) {
  TeleportRig rig;
  Destroy(rig.tweener.gameObject());
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries.size(), 1u);  // the event and the sound do not need one
  EXPECT_EQ(rig.log.sound->playCount(), 1);
  rig.engine.RunFrames(16, kFrame);
  EXPECT_EQ(rig.sprite.color, kOrange);
}

}  // namespace
}  // namespace tw
