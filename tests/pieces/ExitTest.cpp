// SPDX-License-Identifier: MIT
// The exit: every entry raises its event, then plays its sound; no guard.
#include <gtest/gtest.h>

#include "PieceRig.h"
#include "pieces/Exit.h"

namespace tw {
namespace {

// Drives an Exit piece by calling OnTriggerEnter directly, then checks what its event handler and
// its sound have recorded. The rig builds the piece under the level root, subscribes the shared
// log and runs one frame, so a test begins after the Start hooks. The tests then remove the
// handler, swap the sound source or clone the piece.
struct ExitRig : test::PieceRig {
  // Must stay declared before exit, whose initialiser uses it. Piece() also points log.sound at
  // this object's own source, which is what Plays() counts.
  SceneObject& obj = Piece("Exit", {1, 2, 0}, false);
  Exit& exit = obj.AddComponent<Exit>();
  ExitRig() {
    exit.OnTrigger.Subscribe(&log, &test::EventLog::OnPieceAndBall);
    Settle();
  }
  int Plays() const { return log.sound->playCount(); }
};

TEST(ExitTest, EveryEntryRaisesTheEventThenPlaysTheSound) {
  ExitRig rig;
  SceneObject& second = rig.engine.CreateObject("SecondBall");
  rig.exit.OnTriggerEnter(rig.ball);
  rig.exit.OnTriggerEnter(second);
  rig.exit.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries,
            (std::vector<std::string>{"Exit+Ball", "Exit+SecondBall", "Exit+Ball"}));
  EXPECT_EQ(rig.log.soundPlaysSeen, (std::vector<int>{0, 1, 2}));  // the handler runs first
  EXPECT_EQ(rig.Plays(), 3);
}

TEST(ExitTest, AnUnsubscribedHandlerHearsNothingMore) {
  ExitRig rig;
  rig.exit.OnTriggerEnter(rig.ball);
  rig.exit.OnTrigger.Unsubscribe(&rig.log, &test::EventLog::OnPieceAndBall);
  rig.exit.OnTriggerEnter(rig.ball);
  EXPECT_EQ(rig.log.entries.size(), 1u);
  EXPECT_EQ(rig.Plays(), 2);  // the sound needs no listener
}

TEST(ExitSound, AnAuthoredSourceElsewhereIsPlayedInsteadOfTheOwnOne) {
  ExitRig rig;
  SceneObject& speaker = rig.engine.CreateObject("Speaker");
  auto& shared = speaker.AddComponent<AudioSource>();
  // Assigned after Settle() has run, so the source must be looked up at entry and not fixed at
  // start.
  rig.exit.completedLevel = &shared;
  rig.exit.OnTriggerEnter(rig.ball);
  EXPECT_EQ(shared.playCount(), 1);
  EXPECT_EQ(rig.Plays(), 0);
}

TEST(ExitClone, ACloneHasNoneOfTheOriginalsListeners) {
  ExitRig rig;
  SceneObject& copy = Instantiate(rig.obj, {});
  copy.GetComponent<Exit>()->OnTriggerEnter(rig.ball);
  EXPECT_TRUE(rig.log.entries.empty());
  EXPECT_EQ(copy.GetComponent<AudioSource>()->playCount(), 1);  // its own source
}

}  // namespace
}  // namespace tw
