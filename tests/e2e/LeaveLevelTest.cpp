// SPDX-License-Identifier: MIT
// Leaving a level in play asks first, "Leave this level?": from the levels icon and from the
// pause card's Levels and Home, answered Stay (or the back key) or Leave; the end-of-level
// panels leave at once. And a finger held still on the board pauses, while one that moves
// steers and never does.
#include "E2EKit.h"
#include "play/HoldToPause.h"

namespace tw::e2e {
namespace {

class LeaveLevelTest : public E2ETest {
 protected:
  void Play(int level) {
    Start(1);
    ASSERT_TRUE(game().Click(std::to_string(level)));
    game().Frames(2);
    ASSERT_TRUE(game().IsShown("UI/ReturnMenu"));
  }
  bool Asking() { return game().IsShown("LeaveLevel"); }
  bool InPlay() {
    return game().IsShown("UI/ReturnMenu") && !game().IsShown("UI/Pause") &&
           game().engine().TimeScale() > 0;
  }
  // The middle of the board, where no button is.
  Vec2 Board() {
    const Camera& cam = game().engine().mainCamera();
    return {cam.pixelWidth * 0.5f, cam.pixelHeight * 0.45f};
  }
};

TEST_F(LeaveLevelTest, EveryWayOutOfALevelInPlayAsksFirst) {
  enum class Answer { STAY, BACK_KEY, LEAVE };
  struct Case {
    const char* way;
    bool fromPause;
    Answer answer;
  };
  const Case cases[] = {
      {"UI/ReturnMenu/Levels", false, Answer::STAY},
      {"UI/ReturnMenu/Levels", false, Answer::BACK_KEY},
      {"UI/ReturnMenu/Levels", false, Answer::LEAVE},
      {"UI/Pause/Card/Levels", true, Answer::STAY},
      {"UI/Pause/Card/Levels", true, Answer::BACK_KEY},
      {"UI/Pause/Card/Levels", true, Answer::LEAVE},
      {"UI/Pause/Card/Home", true, Answer::STAY},
      {"UI/Pause/Card/Home", true, Answer::LEAVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.way) + " " + std::to_string(static_cast<int>(c.answer)));
    Play(0);
    if (c.fromPause) {
      ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
    }
    ASSERT_TRUE(game().Click(c.way));
    game().Frames(1);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(game().engine().TimeScale(), 0) << "the level holds still while it asks";
    EXPECT_TRUE(game().IsShown("UI/ReturnMenu")) << "nothing left yet";
    EXPECT_EQ(game().Focused(), "") << "no focus shown before a key is used";
    switch (c.answer) {
      case Answer::STAY:
        ASSERT_TRUE(game().Click("LeaveLevel/Card/Stay"));
        break;
      case Answer::BACK_KEY:
        game().PressPause();
        break;
      case Answer::LEAVE:
        ASSERT_TRUE(game().Click("LeaveLevel/Card/Leave"));
        break;
    }
    game().Frames(1);
    EXPECT_FALSE(Asking());
    if (c.answer != Answer::LEAVE) {
      // Back where the question came from: the running level, or the pause card over it.
      EXPECT_EQ(game().IsShown("UI/Pause"), c.fromPause);
      EXPECT_EQ(InPlay(), !c.fromPause);
      EXPECT_EQ(Controller().CurrentLevel(), 0);
    } else if (std::string(c.way).find("Home") != std::string::npos) {
      EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);
      EXPECT_EQ(game().engine().TimeScale(), 1);
    } else {
      EXPECT_TRUE(game().IsShown("SelectLevel"));
      EXPECT_EQ(game().engine().TimeScale(), 1);
    }
  }
}

TEST_F(LeaveLevelTest, TheEndOfALevelLeavesAtOnce) {
  Play(0);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  ASSERT_TRUE(game().Click("LevelComplete/Home"));
  game().Frames(1);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);

  Play(1);
  ASSERT_TRUE(ShownWithin("OutOfTime", 6));
  ASSERT_TRUE(game().Click("OutOfTime/Home"));
  game().Frames(1);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), 0);
}

TEST_F(LeaveLevelTest, AFingerHeldStillOnTheBoardPausesAndOneThatMovesSteers) {
  const int holdFrames = static_cast<int>(HoldToPause::kHoldSeconds / Engine::kFixedDeltaTime);
  struct Case {
    const char* what;
    float wander;  // canvas units the finger moves after it goes down
    bool pauses;
  };
  const Case cases[] = {
      {"still", 0, true},
      {"trembling", HoldToPause::kSlop * 0.5f, true},
      {"steering", HoldToPause::kSlop * 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(0);
    const Vec2 at = Board();
    game().PointerDown(at);
    game().PointerMove({at.x + c.wander, at.y});
    game().Frames(holdFrames - 4);
    EXPECT_TRUE(InPlay()) << "not yet: a hold is longer than a tap";
    game().Frames(8);
    EXPECT_EQ(game().IsShown("UI/Pause"), c.pauses);
    game().PointerUp();
    game().Frames(holdFrames * 2);
    EXPECT_EQ(game().IsShown("UI/Pause"), c.pauses) << "lifting the finger changes nothing";
  }
  // Taps, however many, never add up to a hold.
  Play(0);
  for (int i = 0; i < holdFrames; ++i) {
    game().PointerDown(Board());
    game().PointerUp();
  }
  EXPECT_TRUE(InPlay());
}

}  // namespace
}  // namespace tw::e2e
