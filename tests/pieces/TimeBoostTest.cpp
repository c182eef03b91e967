// SPDX-License-Identifier: MIT
// The time boost: a turn every 4 s while it waits, and one collection.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/TimeBoost.h"

namespace tw {
namespace {

constexpr float kFrame = 0.025f;

struct BoostRig : test::PieceRig {
  SceneObject& obj;
  TimeBoost& boost;
  explicit BoostRig(bool withGlow = true)
      : obj(Piece("TimeBoost", {1, 2, 0}, withGlow)), boost(obj.AddComponent<TimeBoost>()) {
    boost.OnTrigger.Subscribe(&log, &test::EventLog::OnPiece);
  }
  float Angle() const { return obj.LocalEulerAngles().z; }
};

TEST(TimeBoostTest, TurnsOnceClockwiseEveryFourSeconds) {
  BoostRig rig;
  rig.Settle();                           // Start: the first turn begins in this frame
  rig.engine.RunFrames(12, kFrame);       // 0.3 s into the turn
  EXPECT_NEAR(rig.Angle(), -180, 0.01f);  // halfway, clockwise on screen
  rig.engine.RunFrames(13, kFrame);
  EXPECT_FLOAT_EQ(rig.Angle(), -360);  // a full turn, and at rest
  rig.engine.RunFrames(100, kFrame);   // 3.1 s
  EXPECT_FLOAT_EQ(rig.Angle(), -360);
  // The wait ends 4 s after the first turn began (frame 161); the new turn writes from
  // the frame after, and is halfway 12 frames later.
  rig.engine.RunFrames(47, kFrame);
  EXPECT_NEAR(rig.Angle(), -180, 0.01f);
  EXPECT_EQ(rig.boost.TaskCount("Spin"), 1);
}

TEST(TimeBoostTest, FirstEntryCollectsLaterOnesDoNothing) {
  BoostRig rig;
  rig.Settle();
  rig.boost.OnTriggerEnter(rig.ball);
  rig.boost.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries, (std::vector<std::string>{"TimeBoost"}));
  EXPECT_EQ(rig.log.soundPlaysSeen, (std::vector<int>{0}));  // the handler runs first
  EXPECT_EQ(rig.log.sound->playCount(), 1);
  EXPECT_FALSE(rig.boost.inPlay);
  EXPECT_EQ(rig.boost.TaskCount("Spin"), 0);
  EXPECT_EQ(rig.Bursts().size(), 1u);
}

TEST(TimeBoostTest, ATurnUnderWayFinishesButNoOtherStarts) {
  BoostRig rig;
  rig.Settle();
  rig.engine.RunFrames(4, kFrame);
  rig.boost.OnTriggerEnter(rig.ball);
  rig.engine.RunFrames(30, kFrame);
  EXPECT_FLOAT_EQ(rig.Angle(), -360);
  rig.engine.RunFrames(200, kFrame);  // past several 4 s marks
  EXPECT_FLOAT_EQ(rig.Angle(), -360);
}

TEST(TimeBoostTest, APieceStoredOutOfPlaySpinsAndIsNeverCollected) {
  BoostRig rig;
  rig.boost.inPlay = false;
  rig.Settle();
  rig.boost.OnTriggerEnter(rig.ball);
  EXPECT_TRUE(rig.log.entries.empty());
  EXPECT_EQ(rig.log.sound->playCount(), 0);
  EXPECT_EQ(rig.boost.TaskCount("Spin"), 1);
}

TEST(TimeBoostTest, WithoutAGlowChildItSpinsAndIsCollectedWithoutABurst) {
  BoostRig rig(false);
  rig.Settle();
  EXPECT_EQ(rig.boost.TaskCount("Spin"), 1);
  rig.boost.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries.size(), 1u);
  EXPECT_TRUE(rig.Bursts().empty());
}

TEST(TimeBoostPause, APausedGameHoldsTheSpin) {
  BoostRig rig;
  rig.Settle();
  rig.engine.RunFrames(12, kFrame);
  rig.engine.SetTimeScale(0);
  float held = rig.Angle();
  rig.engine.RunFrames(400, kFrame);
  EXPECT_EQ(rig.Angle(), held);
}

}  // namespace
}  // namespace tw
