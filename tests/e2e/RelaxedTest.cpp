// SPDX-License-Identifier: MIT
// Relaxed play through the real scenes: the clock says "Relaxed" and never runs out, a time
// boost adds nothing, and a win opens the next level while it is counted apart from the
// records, stars, best runs and achievements; the grid marks such a level plainly, and a
// later win against the clock sets its record as any first win does; How to play does not
// promise a clock.
#include <string>

#include "E2EKit.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "pieces/TimeBoost.h"
#include "platform/PlayerSettings.h"
#include "platform/UI.h"
#include "replay/BestRuns.h"
#include "scenes/LevelStars.h"

namespace tw::e2e {
namespace {

class RelaxedTest : public E2ETest {
 protected:
  // 0 rolls right into the exit; 1 has no exit and three seconds; 2 is 1 with a time boost
  // beside the ball.
  std::vector<AsciiLevel> ClassicPack() const override {
    return {
        {{"........", "........", ".B..E...", "........", "........"}, 30},
        {{"........", "........", ".B......", "........", "........"}, 3},
        {{"........", "........", ".BT.....", "........", "........"}, 3},
    };
  }
  std::string TextOf(const std::string& path) {
    return game().Get(path).GetComponent<Text>()->text;
  }
  // The Comfort tab's Relaxed row pressed, from the front screen, until it says `on`.
  void ChooseRelaxed(bool on) {
    ASSERT_TRUE(game().Click("Settings"));
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Comfort"));
    ASSERT_TRUE(game().IsShown("SettingsPanel/Card/Relaxed"));
    if (game().engine().settings().relaxed != on) {
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Relaxed/Toggle"));
    }
    ASSERT_EQ(game().engine().settings().relaxed, on);
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  }
  void ToClassic() {
    ASSERT_TRUE(game().Click("Play"));
    ASSERT_TRUE(game().Click("Classic"));
    ASSERT_TRUE(game().WaitForScene(1));
    game().Frames(2);
  }
  void WinLevel(const char* level) {
    Roll(0);
    ASSERT_TRUE(game().Click(level));
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 40));
    Roll(0);
  }
  bool AnyAchievement() {
    for (const auto& call : game().services().calls) {
      if (call.kind == RecordingServices::CallKind::REPORT_PROGRESS) return true;
    }
    return false;
  }
  void SetRelaxed(bool on) {
    PlayerSettings s = game().engine().settings();
    s.relaxed = on;
    ApplyPlayerSettings(game().engine(), s);
  }
  bool HasKey(const std::string& key) { return game().engine().prefs().HasKey(key); }
  fs::path RunFile(int level) const {
    return root_ / "data" / BestRuns::FileName(Mode::ONE, level);
  }
};

TEST_F(RelaxedTest, TheClockSaysRelaxedNeverRunsOutAndTakesNoBoost) {
  Start(0);
  ChooseRelaxed(true);
  game().engine().prefs().SetInt("level", 2);
  ToClassic();
  struct Case {
    const char* level;
    const char* what;
  } cases[] = {
      {"1", "a level of three seconds with no exit"},
      {"2", "a time boost beside the ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(game().Click(c.level));
    ASSERT_TRUE(game().IsShown("Clock"));
    EXPECT_EQ(TextOf("Clock"), "Relaxed");
    EXPECT_TRUE(Clock().Relaxed());
    SceneObject* boost = Piece<TimeBoost>();
    if (boost) Roll(1);      // over the boost
    game().Frames(10 * 50);  // ten seconds: far past the limit
    Roll(0);
    EXPECT_FALSE(game().IsShown("OutOfTime"));
    EXPECT_TRUE(game().IsShown("UI/ReturnMenu")) << "still in play";
    EXPECT_EQ(TextOf("Clock"), "Relaxed");
    EXPECT_EQ(Controller().LastRun().bonusSeconds, 0);
    if (boost) {
      EXPECT_FALSE(boost->GetComponent<TimeBoost>()->inPlay) << "it was taken";
    }
    ASSERT_TRUE(LeaveByLevelsIcon());
    game().Frames(2);
  }
  // Back to the clock: the seconds show again, in their own size, and count.
  Restart();
  Start(0);
  ChooseRelaxed(false);
  ToClassic();
  ASSERT_TRUE(game().Click("1"));
  EXPECT_EQ(TextOf("Clock"), "3");
  EXPECT_FALSE(Clock().Relaxed());
  EXPECT_EQ(game().Get("Clock").GetComponent<Text>()->fontSize, 88);
  ASSERT_TRUE(ShownWithin("OutOfTime", 5));
}

// How to play speaks of the clock only while one runs, as the setting changes between visits.
TEST_F(RelaxedTest, HowToPlayPromisesAClockOnlyWhenOneRuns) {
  Start(0);
  for (bool relaxed : {true, false, true}) {
    SCOPED_TRACE(relaxed ? "relaxed" : "against the clock");
    ChooseRelaxed(relaxed);
    ASSERT_TRUE(game().Click("HowToPlay"));
    game().Frames(1);
    EXPECT_EQ(TextOf("Info/Card/Intro"),
              relaxed ? "Roll the ball into the exit: relaxed play has no clock."
                      : "Roll the ball into the exit before time runs out.");
    ASSERT_TRUE(game().Click("Info/Card/Close"));
  }
}

TEST_F(RelaxedTest, AWinOpensTheNextLevelAndIsCountedApartFromRecords) {
  Start(0);
  ChooseRelaxed(true);
  ToClassic();
  WinLevel("0");
  EXPECT_EQ(TextOf("LevelComplete/Heading"), "Level 1 complete!");
  EXPECT_EQ(TextOf("LevelComplete/Time"), "Relaxed: no time or stars");
  for (int i = 0; i < kMaxStars; ++i) {
    EXPECT_FALSE(game().Get("LevelComplete/Star" + std::to_string(i)).ActiveSelf()) << i;
  }
  EXPECT_EQ(Stored("classic.0.relaxed"), 1);
  EXPECT_EQ(Stored("classic.relaxedLevel"), 1);
  EXPECT_FALSE(HasKey("level")) << "the progress that achievements count is untouched";
  EXPECT_FALSE(HasKey("classic.0.bestMs"));
  EXPECT_FALSE(HasKey("classic.0.stars"));
  EXPECT_FALSE(fs::exists(RunFile(0))) << "no best run";
  EXPECT_FALSE(AnyAchievement());
  EXPECT_FALSE(game().IsShown("LevelComplete/WatchBest"));
  // The grid: the level won shows the plain ring, the next one is open.
  game().Frames(1);
  EXPECT_TRUE(game().Get("0/Relaxed").ActiveSelf());
  EXPECT_FALSE(game().Get("0/Check").ActiveSelf());
  EXPECT_FALSE(IsLocked("1"));
  EXPECT_TRUE(IsLocked("2"));
  // Next plays it, and a second relaxed win of level 1 counts there.
  ASSERT_TRUE(game().Click("LevelComplete/Next"));
  EXPECT_EQ(Controller().CurrentLevel(), 1);
  ASSERT_TRUE(LeaveByLevelsIcon());
  game().Frames(2);
  WinLevel("0");
  EXPECT_EQ(Stored("classic.0.relaxed"), 2);
  EXPECT_EQ(Stored("classic.relaxedLevel"), 1) << "replaying a level opens nothing more";

  // The game again, from its saved file: the same grid.
  Restart();
  Start(1);
  game().Frames(1);
  EXPECT_FALSE(IsLocked("1"));
  EXPECT_TRUE(game().Get("0/Relaxed").ActiveSelf());

  // Against the clock, the first record of level 0 is set as any first win sets it; the
  // stars take the ring's place and the relaxed count stays.
  SetRelaxed(false);
  WinLevel("0");
  EXPECT_GT(Stored("classic.0.bestMs"), 0);
  EXPECT_EQ(Stored("classic.0.stars"), 3);
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_EQ(Stored("classic.0.relaxed"), 2);
  EXPECT_TRUE(fs::exists(RunFile(0)));
  EXPECT_TRUE(Reported(TiltwickResources::achievement_first));
  game().Frames(1);
  EXPECT_FALSE(game().Get("0/Relaxed").ActiveSelf());
  EXPECT_EQ(game().Get("0").GetComponent<LevelStars>()->Shown(), 3);
}

// A win left within the second after it (a restart) does not count, relaxed or not: what it
// wrote is taken back.
TEST_F(RelaxedTest, AWinTakenBackLeavesNothingRelaxedOrNot) {
  for (bool relaxed : {true, false}) {
    SCOPED_TRACE(relaxed ? "relaxed" : "against the clock");
    Start(1);
    SetRelaxed(relaxed);
    ASSERT_TRUE(game().Click("0"));
    Roll(1);
    ASSERT_TRUE(game().RunUntil([&] { return Controller().BallsLeft() == 0; }, 20));
    EXPECT_EQ(Stored(relaxed ? "classic.0.relaxed" : "classic.0.stars") > 0, true)
        << "kept at the moment of the win";
    Roll(0);
    game().PressRestart();
    game().Frames(2);
    for (const char* key : {"level", "classic.relaxedLevel", "classic.0.relaxed", "classic.0.stars",
                            "classic.0.bestMs"}) {
      EXPECT_EQ(Stored(key), 0) << key;
    }
    ASSERT_TRUE(LeaveByLevelsIcon());
    game().Frames(2);
    EXPECT_TRUE(IsLocked("1"));
  }
}

// An old save, from before relaxed play, loads as it was: its progress, its records.
TEST_F(RelaxedTest, AnOldSaveLoadsUnchanged) {
  Start(1);
  PreferenceStore& prefs = game().engine().prefs();
  prefs.SetInts({{"level", 2}, {"classic.0.stars", 2}, {"classic.0.bestMs", 1500}});
  Restart();
  Start(1);
  game().Frames(1);
  EXPECT_FALSE(game().engine().settings().relaxed);
  EXPECT_FALSE(IsLocked("2"));
  EXPECT_EQ(game().Get("0").GetComponent<LevelStars>()->Shown(), 2);
  for (const char* level : {"0", "1"}) {
    EXPECT_FALSE(game().Get(std::string(level) + "/Relaxed").ActiveSelf()) << level;
  }
  EXPECT_TRUE(game().Get("1/Check").ActiveSelf()) << "won before records began";
  ASSERT_TRUE(game().Click("2"));
  EXPECT_EQ(TextOf("Clock"), "3");
}

}  // namespace
}  // namespace tw::e2e
