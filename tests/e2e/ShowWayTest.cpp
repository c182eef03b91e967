// SPDX-License-Identifier: MIT
// "Show me the way" through the real scenes, in both modes: offered on the out-of-time panel
// once the clock has run out on a level twice (counted in the save, across sessions), it
// rolls the level's ball along the solver's way (in Keys the key first), never counts as a
// win, a record, a best run or an achievement, and hands the level back to the player at its
// start, at its end or at once on the back key.
#include <filesystem>

#include "E2EKit.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/UI.h"
#include "replay/BestRuns.h"

namespace tw::e2e {
namespace {

struct WayCase {
  const char* name;
  int scene;
  Mode mode;
  const char* progressKey;
  int cellsRight;  // how far right of its start the way takes the ball before it turns back
};

const WayCase kWayCases[] = {
    {"Classic", 1, Mode::ONE, "level", 3},  // round the wall's end
    {"Keys", 2, Mode::TWO, "levels", 5},    // to the key
};

class ShowWayTest : public E2ETest, public ::testing::WithParamInterface<WayCase> {
 protected:
  // Classic: a wall the way turns around. Keys: the exit beside the ball, the key at the far
  // end: the way goes away from the exit first. Three seconds on the clock, to run out soon.
  std::vector<AsciiLevel> ClassicPack() const override {
    return {{{"........", "..B.....", "#####...", ".E......", "........"}, 3}};
  }
  std::vector<AsciiLevel> KeysPack() const override {
    return {{{"..........", ".EB....K..", "..........", ".........."}, 3}};
  }

  const WayCase& Case() const { return GetParam(); }
  bool Offered() { return game().IsShown("OutOfTime/ShowWay"); }
  // Opens the level from the grid (or Retry on the panel) and lets the clock run out.
  void RunOutOfTime(const char* button) {
    ASSERT_TRUE(game().Click(button)) << button;
    ASSERT_TRUE(ShownWithin("OutOfTime", 6)) << "the clock runs out";
    game().Frames(1);
  }
  void ExpectPlayingFromTheStart(Vec3 start, int limit) {
    game().Frames(1);  // the board shown goes at the end of a frame
    EXPECT_FALSE(Controller().Watching());
    EXPECT_FALSE(Controller().ShowingWay());
    EXPECT_FALSE(game().IsShown("WatchBanner"));
    EXPECT_TRUE(game().IsShown("UI/ReturnMenu")) << "in play";
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_EQ(Balls()[0]->Position().x, start.x) << "at the level's start";
    EXPECT_EQ(Balls()[0]->Position().y, start.y);
    EXPECT_EQ(Clock().Time(), limit) << "with a full clock";
    EXPECT_LT(Controller().LevelSeconds(), 0.1) << "just started";
  }
  // Nothing of a win: progress, records, a best run, an achievement.
  void ExpectNothingWon() {
    EXPECT_EQ(Stored(Case().progressKey), 0);
    EXPECT_EQ(Stored(BestTimeKey(Case().mode, 0).c_str()), 0);
    EXPECT_EQ(Stored(StarsKey(Case().mode, 0).c_str()), 0);
    EXPECT_FALSE(fs::exists(root_ / "data" / BestRuns::FileName(Case().mode, 0)));
    auto* menu = dynamic_cast<MenuView*>(Controller().menu.Get());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->HasBestRun(0));
    EXPECT_EQ(Controller().LastRecording(), nullptr);
    for (const auto& call : game().services().calls) {
      EXPECT_NE(call.kind, RecordingServices::CallKind::REPORT_PROGRESS) << call.achievementId;
    }
  }
};

TEST_P(ShowWayTest, OfferedFromTheSecondTimeOutEvenInALaterSession) {
  Start(Case().scene);
  RunOutOfTime("0");
  EXPECT_FALSE(Offered()) << "one time-out is a try";
  Start(Case().scene);  // the game again, from its files
  RunOutOfTime("0");
  EXPECT_TRUE(Offered()) << "the second, counted in the save";
  EXPECT_EQ(Stored(TimeOutsKey(Case().mode, 0).c_str()), 2);
  ASSERT_TRUE(game().Click("OutOfTime/Retry"));
  ASSERT_TRUE(ShownWithin("OutOfTime", 6));
  game().Frames(1);
  EXPECT_TRUE(Offered()) << "and from then on";
  EXPECT_EQ(Stored(TimeOutsKey(Case().mode, 0).c_str()), 2) << "counted no further";
}

TEST_P(ShowWayTest, TheBallRollsTheWayWhichWinsNothingThenThePlayerPlaysFromTheStart) {
  Start(Case().scene);
  RunOutOfTime("0");
  RunOutOfTime("OutOfTime/Retry");
  ASSERT_TRUE(game().Click("OutOfTime/ShowWay"));
  EXPECT_TRUE(Controller().ShowingWay());
  EXPECT_TRUE(game().IsShown("WatchBanner"));
  EXPECT_EQ(game().Get("WatchBanner/Line").GetComponent<Text>()->text,
            ModeHasKey(Case().mode) ? "The key, then the exit" : "The way to the exit");
  ASSERT_EQ(Balls().size(), 1u);
  SceneObject* ball = Balls()[0];
  const Vec3 start = ball->Position();
  const int limit = Clock().Time();
  SceneObject* key = Piece<Key>();
  ASSERT_EQ(key != nullptr, ModeHasKey(Case().mode));
  SceneObject* exit = Piece<Exit>();
  ASSERT_NE(exit, nullptr);
  // Along the way: in Keys away from the exit to the key, which opens it; then into it.
  float rightmost = start.x;
  bool keyBeforeExit = !key;
  const float size = ball->LocalScale().x;
  bool wentIn = false;  // the exit draws the ball in and shrinks it
  ASSERT_TRUE(game().RunUntil(
      [&] {
        if (!Controller().ShowingWay()) return true;
        const Vec3 p = ball->Position();
        rightmost = std::max(rightmost, p.x);
        if (key && !key->ActiveSelf() && exit->ActiveSelf() && !wentIn) keyBeforeExit = true;
        if (ball->LocalScale().x < 0.5f * size) wentIn = true;
        return false;
      },
      20));
  const float cell = game().Get("Level").GetComponent<MapDecoder>()->UnitSize();
  EXPECT_NEAR(rightmost - start.x, static_cast<float>(Case().cellsRight) * cell, 0.05f * cell)
      << "the ball rolled the way";
  EXPECT_TRUE(keyBeforeExit) << "the key opened the exit on the way";
  EXPECT_TRUE(wentIn) << "into the exit";
  ExpectPlayingFromTheStart(start, limit);
  ExpectNothingWon();
  // A level like any other: its clock runs out, and the panel says how far the ball was.
  ASSERT_TRUE(ShownWithin("OutOfTime", 6));
  game().Frames(1);
  EXPECT_NE(game().Get("OutOfTime/Closeness").GetComponent<Text>()->text, "");
}

TEST_P(ShowWayTest, TheBackKeyLeavesTheWayForTheLevelsStart) {
  Start(Case().scene);
  RunOutOfTime("0");
  RunOutOfTime("OutOfTime/Retry");
  ASSERT_TRUE(game().Click("OutOfTime/ShowWay"));
  const Vec3 start = Balls()[0]->Position();
  const int limit = Clock().Time();
  game().Frames(60);
  ASSERT_TRUE(Controller().ShowingWay());
  EXPECT_NE(Balls()[0]->Position().x, start.x) << "under way";
  game().PressPause();
  game().Frames(1);
  ExpectPlayingFromTheStart(start, limit);
  EXPECT_FALSE(game().IsShown("UI/Pause")) << "straight back to play, not paused";
  ExpectNothingWon();
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShowWayTest, ::testing::ValuesIn(kWayCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tw::e2e
