// SPDX-License-Identifier: MIT
// The key: collected on entry - event, hidden, burst, sound - and again when shown again.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/Key.h"

namespace tw {
namespace {

struct KeyRig : test::PieceRig {
  SceneObject& obj;
  Key& key;
  // What the handler saw: the key still shown when the event comes.
  std::vector<bool> shownAtEvent;
  explicit KeyRig(bool withGlow = true)
      : obj(Piece("Key", {1, 2, 0}, withGlow)), key(obj.AddComponent<Key>()) {
    key.OnTrigger.Subscribe(this, &KeyRig::OnKey);
    Settle();
  }
  void OnKey(SceneObject& piece) {
    log.OnPiece(piece);
    shownAtEvent.push_back(piece.ActiveSelf());
  }
};

TEST(KeyTest, EntryRaisesTheEventThenHidesTheKeyBurstsAndSounds) {
  KeyRig rig;
  rig.key.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries, (std::vector<std::string>{"Key"}));
  EXPECT_EQ(rig.shownAtEvent, (std::vector<bool>{true}));
  EXPECT_EQ(rig.log.soundPlaysSeen, (std::vector<int>{0}));
  EXPECT_FALSE(rig.obj.ActiveSelf());
  ASSERT_EQ(rig.Bursts().size(), 1u);
  EXPECT_TRUE(rig.Bursts()[0]->ActiveInHierarchy());  // shows although the key is hidden
  EXPECT_EQ(rig.log.sound->playCount(), 1);           // played after hiding, still counted
}

TEST(KeyTest, ShownAgainItIsCollectedAgain) {
  KeyRig rig;
  rig.key.OnTriggerEnter(rig.ball);
  rig.engine.RunFrames(10);
  rig.obj.SetActive(true);  // what a teleport does in mode two
  rig.key.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries.size(), 2u);
  EXPECT_EQ(rig.log.sound->playCount(), 2);
  EXPECT_EQ(rig.Bursts().size(), 2u);
  EXPECT_FALSE(rig.obj.ActiveSelf());
}

TEST(KeyTest, BurstRunsOnTheScenesTweenEngine) {
  KeyRig rig;
  rig.key.OnTriggerEnter(rig.ball);
  ObjectHandle burst = rig.Bursts()[0];
  rig.engine.RunFrames(5);
  Vec3 grown = burst->LocalScale();
  EXPECT_GT(grown.x, 0.5f);
  rig.tweener.Stop();
  rig.engine.RunFrames(5);
  EXPECT_EQ(burst->LocalScale(), grown);
}

TEST(KeyTest, WithoutAGlowChildItIsStillCollected) {
  KeyRig rig(false);
  rig.key.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries.size(), 1u);
  EXPECT_FALSE(rig.obj.ActiveSelf());
  EXPECT_TRUE(rig.Bursts().empty());
  EXPECT_EQ(rig.log.sound->playCount(), 1);
}

TEST(KeyTest, AKeyStoredOutOfPlayNeverReacts) {
  KeyRig rig;
  rig.key.inPlay = false;
  rig.key.OnTriggerEnter(rig.ball);
  EXPECT_TRUE(rig.log.entries.empty());
  EXPECT_TRUE(rig.obj.ActiveSelf());
  EXPECT_TRUE(rig.Bursts().empty());
  EXPECT_EQ(rig.log.sound->playCount(), 0);
}

}  // namespace
}  // namespace tw
