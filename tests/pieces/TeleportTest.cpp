// The teleport: the event and sound while in play, and always the orange flash back to
// white over half a second.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/Teleport.h"

namespace tw {
namespace {

constexpr Color kOrange{1, 175.0f / 255.0f, 0, 1};
constexpr float kFrame = 0.03125f;  // exact in binary, so 16 frames are exactly 0.5 s

template <class T>
struct TeleportRig : test::PieceRig {
  SceneObject& obj = Piece("Teleport", {1, 2, 0}, false);
  T& teleport = obj.AddComponent<T>();
  SpriteRenderer& sprite = *obj.GetComponent<SpriteRenderer>();
  TeleportRig() {
    teleport.OnTrigger.Subscribe(&log, &test::EventLog::OnPieceAndBall);
    Settle();
  }
};

template <class T>
class TeleportTest : public ::testing::Test {};
using TeleportFamilies = ::testing::Types<Teleport, TeleportTwo>;
TYPED_TEST_SUITE(TeleportTest, TeleportFamilies);

TYPED_TEST(TeleportTest, InPlayEntryRaisesTheEventBeforeTheSound) {
  TeleportRig<TypeParam> rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries, (std::vector<std::string>{"Teleport+Ball", "Teleport+Ball"}));
  EXPECT_EQ(rig.log.soundPlaysSeen, (std::vector<int>{0, 1}));
  EXPECT_EQ(rig.log.sound->playCount(), 2);
}

TYPED_TEST(TeleportTest, OutOfPlayStillFlashesButIsSilent) {
  TeleportRig<TypeParam> rig;
  rig.teleport.inPlay = false;
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_TRUE(rig.log.entries.empty());
  EXPECT_EQ(rig.log.sound->playCount(), 0);
  EXPECT_EQ(rig.sprite.color, kOrange);
}

TYPED_TEST(TeleportTest, FlashGoesFromOrangeBackToWhiteInHalfASecond) {
  TeleportRig<TypeParam> rig;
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

TYPED_TEST(TeleportTest, ReEntryDuringTheFlashStartsOverFromOrange) {
  TeleportRig<TypeParam> rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  rig.engine.RunFrames(8, kFrame);
  rig.teleport.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.sprite.color, kOrange);
  rig.engine.RunFrames(8, kFrame);
  // The first flash ended at white and the second is halfway; the later-started writes last.
  EXPECT_NEAR(rig.sprite.color.b, 0.5f, 1e-4f);
}

TEST(TeleportFamily, FlashRunsOnItsOwnModesTweenEngine) {
  TeleportRig<TeleportTwo> rig;
  rig.teleport.OnTriggerEnter(rig.ball);
  Tweener::Stop();  // the other mode's stop
  rig.engine.RunFrames(16, kFrame);
  EXPECT_NEAR(rig.sprite.color.b, 1, 1e-4f);
  rig.teleport.OnTriggerEnter(rig.ball);
  TweenerTwo::Stop();
  rig.engine.RunFrames(16, kFrame);
  EXPECT_EQ(rig.sprite.color, kOrange);
}

}  // namespace
}  // namespace tw
