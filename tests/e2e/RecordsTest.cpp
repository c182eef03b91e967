// SPDX-License-Identifier: MIT
// Records and stars played through the real scenes: a win's time, best time and stars on
// the level-complete panel, in the store and on the grid; a slower win keeping the record;
// pauses left out of the time; an old save without records; the out-of-time panel's word
// on how close the player came.
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "E2EKit.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/SaveNotice.h"
#include "platform/UI.h"
#include "replay/BestRuns.h"
#include "scenes/LevelStars.h"
#include "scenes/ResultCards.h"
#include "scenes/UiStyle.h"

namespace tw::e2e {
namespace {

class RecordsTest : public E2ETest {
 protected:
  // 0 rolls right into the exit; 1 has its exit 13 cells from the ball and a second to get
  // there; 2 is a plain level without a time limit; 3 is 0 again with a par of 2 s.
  std::vector<AsciiLevel> ClassicPack() const override {
    return {
        {{"........", "........", ".B..E...", "........", "........"}, 30},
        {{"................", "................", ".B............E.", "................"}, 1},
        {{"........", "........", ".B..E...", "........", "........"}, 0},
        {{"........", "........", ".B..E...", "........", "........"}, 30, 2},
    };
  }
  // 0: the key lies 5 cells from the ball, and a second to take it.
  std::vector<AsciiLevel> KeysPack() const override {
    return {{{"..........", "..........", ".B....K.E.", "..........", ".........."}, 1}};
  }

  std::string TextOf(const char* path) { return game().Get(path).GetComponent<Text>()->text; }
  // Stars shown lit on the level-complete panel.
  int PanelStars() {
    int lit = 0;
    for (int i = 0; i < kMaxStars; ++i) {
      SceneObject& star = game().Get("LevelComplete/Star" + std::to_string(i));
      lit += star.ActiveSelf() && star.GetComponent<UIImage>()->color == ui::kAccent ? 1 : 0;
    }
    return lit;
  }
  int WinLevelZero(int framesStill = 0) {
    EXPECT_TRUE(game().Click("0"));
    Roll(0);
    game().Frames(framesStill);
    Roll(1);
    EXPECT_TRUE(ShownWithin("LevelComplete", 40));
    Roll(0);
    return Stored("classic.0.bestMs");
  }
};

TEST_F(RecordsTest, AWinStoresAndShowsItsTimeItsBestAndItsStars) {
  Start(1);
  EXPECT_EQ(TextOf("SelectLevel/Stars/Count"), "0 of 12");
  const int best = WinLevelZero();
  const LevelRun& run = Controller().LastRun();
  ASSERT_TRUE(run.finished);
  EXPECT_GT(run.seconds, 0.2);
  EXPECT_LT(run.seconds, 3.0);
  EXPECT_EQ(best, static_cast<int>(std::lround(run.seconds * 1000)));
  EXPECT_EQ(Stored("classic.0.stars"), 3) << "well inside the limit";
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_EQ(TextOf("LevelComplete/Heading"), "Level 1 complete!");
  EXPECT_EQ(TextOf("LevelComplete/Time"), FormatLevelTime(best) + "   New best!");
  EXPECT_EQ(PanelStars(), 3);
  // The grid under the panel and the level list's header count them.
  game().Frames(1);
  EXPECT_EQ(game().Get("0").GetComponent<LevelStars>()->Shown(), 3);
  EXPECT_FALSE(game().Get("0/Check").ActiveSelf()) << "the stars take the check's place";
  Start(1);  // the game again, from its saved file
  EXPECT_EQ(TextOf("SelectLevel/Stars/Count"), "3 of 12");
  EXPECT_EQ(game().Get("0").GetComponent<LevelStars>()->Shown(), 3);
}

TEST_F(RecordsTest, ASlowerWinKeepsTheBetterRecordAndShowsItsOwnStars) {
  Start(1);
  const int best = WinLevelZero();
  Start(1);
  // 25 of the 30 seconds spent standing still: under a fifth of the limit is left.
  WinLevelZero(1250);
  const LevelRun& run = Controller().LastRun();
  EXPECT_GT(run.seconds, 25.0);
  EXPECT_EQ(StarsFor(run.seconds, run.SecondsLeft(), StarRule{30, 0}), 2);
  EXPECT_EQ(Stored("classic.0.bestMs"), best);
  EXPECT_EQ(Stored("classic.0.stars"), 3) << "stars won stay won";
  EXPECT_EQ(TextOf("LevelComplete/Time"),
            FormatLevelTime(static_cast<int>(std::lround(run.seconds * 1000))) + "   Best " +
                FormatLevelTime(best));
  EXPECT_EQ(PanelStars(), 2) << "this win's own stars";
  EXPECT_EQ(Stored("level"), 1) << "a replay leaves the progress alone";
}

TEST_F(RecordsTest, PausesDoNotCountInTheTime) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  game().Frames(10);
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  game().Frames(500);  // ten seconds of a paused game
  game().PressPause();
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_LT(Controller().LastRun().seconds, 3.0);
  EXPECT_LT(Stored("classic.0.bestMs"), 3000);
}

// With a par, three stars are for a quick run and two for a person's pace; the panel says
// the par, and the grid the best time.
TEST_F(RecordsTest, ALevelWithAParGivesThreeStarsOnlyAtOrUnderIt) {
  Start(1);
  game().engine().prefs().SetInt("level", 3);
  Restart();
  Start(1);
  struct Case {
    int framesStill;
    int stars;
  };
  // Straight in; then ten seconds standing still (two thirds of the limit left).
  for (const Case& c : {Case{0, 3}, Case{500, 2}}) {
    SCOPED_TRACE(c.framesStill);
    ASSERT_TRUE(game().Click("3"));
    Roll(0);
    game().Frames(c.framesStill);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 40));
    Roll(0);
    EXPECT_EQ(PanelStars(), c.stars);
    const std::string time = TextOf("LevelComplete/Time");
    EXPECT_EQ(time.substr(time.size() - 10), "   Par 2 s") << time;
    Start(1);
  }
  EXPECT_EQ(Stored("classic.3.stars"), 3) << "the quick win's stars stay";
  game().Frames(1);
  SceneObject& best = game().Get("3/Best");
  EXPECT_TRUE(best.ActiveSelf());
  EXPECT_EQ(best.GetComponent<Text>()->text, FormatShortTime(Stored("classic.3.bestMs")));
  EXPECT_FALSE(game().Get("1/Best").ActiveSelf()) << "no record, no time";
}

TEST_F(RecordsTest, ALevelWithoutALimitGivesThreeStars) {
  Start(1);
  game().engine().prefs().SetInt("level", 2);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("2"));
  Roll(0);
  game().Frames(2000);  // forty seconds: slow, but there is no clock to beat
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  EXPECT_EQ(Stored("classic.2.stars"), 3);
  EXPECT_EQ(PanelStars(), 3);
}

// The save is written when the last ball enters the exit, not a second later with the card:
// a tab closed or a game killed during that second keeps the win. Leaving for the list or
// the front screen, or restarting, within it still does not count (the rules of play), and
// puts back what was there.
TEST_F(RecordsTest, AWinIsOnDiskTheMomentTheBallEntersTheExit) {
  auto onDisk = [&] {
    std::ifstream in(root_ / "data" / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(game().RunUntil([&] { return Controller().LastRun().finished; }, 20));
  Roll(0);
  EXPECT_FALSE(game().IsShown("LevelComplete")) << "the card comes later";
  EXPECT_NE(onDisk().find("\"level\": 1"), std::string::npos) << onDisk();
  EXPECT_NE(onDisk().find("\"classic.0.stars\": 3"), std::string::npos) << onDisk();
  const fs::path run = root_ / "data" / BestRuns::FileName(Mode::ONE, 0);
  EXPECT_TRUE(fs::exists(run)) << "the run goes with the record, at the same moment";

  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ASSERT_TRUE(game().Click("UI/Pause/Card/Restart"));
  EXPECT_EQ(Stored("level"), 0) << "a restart within the second takes the win back";
  EXPECT_EQ(Stored("classic.0.bestMs"), 0);
  EXPECT_NE(onDisk().find("\"level\": 0"), std::string::npos) << onDisk();
  EXPECT_FALSE(fs::exists(run)) << "and its run, the level's first";

  // Won again and left to play out: it stands.
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  EXPECT_EQ(Stored("level"), 1);
  EXPECT_GT(Stored("classic.0.bestMs"), 0);
  EXPECT_TRUE(fs::exists(run));
}

// A win whose save did not go through is not a record: the panel says it could not be kept,
// in its one line, and never "New best!". The data folder gone from under the game (a drive
// unplugged: a file stands where it was) and the browser refusing its storage after the
// save, as it says within milliseconds, before the card shows.
TEST_F(RecordsTest, AWinThatCouldNotBeKeptIsNeverCalledANewBest) {
  const struct {
    const char* what;
    std::function<void(const fs::path& root)> before;  // once the grid is up
    std::function<void()> atTheExit;                   // the moment the ball is in
    bool kept;
  } cases[] = {
      {"kept", [](const fs::path&) {}, [] {}, true},
      {"the data folder cannot be written",
       [](const fs::path& root) {
         fs::rename(root / "data", root / "data-unplugged");
         std::ofstream(root / "data") << "not a folder";
       },
       [] {}, false},
      {"the browser refuses its storage", [](const fs::path&) {},
       [] {
         NoteSaveTrouble(kBrowserSaveKey, save_text::BrowserRefused("\"QuotaExceededError\""));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver_.reset();
    fs::remove_all(root_ / "data");
    fs::remove_all(root_ / "data-unplugged");
    Start(1);
    c.before(root_);
    ASSERT_TRUE(game().Click("0"));
    Roll(1);
    ASSERT_TRUE(game().RunUntil([&] { return Controller().LastRun().finished; }, 20));
    Roll(0);
    c.atTheExit();
    ASSERT_TRUE(ShownWithin("LevelComplete", 20));
    const std::string line = TextOf("LevelComplete/Time");
    const std::string time =
        FormatLevelTime(static_cast<int>(std::lround(Controller().LastRun().seconds * 1000)));
    EXPECT_EQ(line, time + (c.kept ? "   New best!" : "   This result could not be kept"));
    EXPECT_EQ(SaveTroubles().empty(), c.kept) << "the strip at the bottom says why";
    ForgetAllSaveTrouble();
  }
}

TEST_F(RecordsTest, AnOldSaveWithoutRecordsLoadsAndPlays) {
  fs::create_directories(root_ / "data");
  std::ofstream(root_ / "data" / "prefs.json") << "{\n  \"level\": 2,\n  \"levels\": 1\n}\n";
  Start(1);
  EXPECT_EQ(Stored("level"), 2);
  // Levels 1 and 2 done before records began: checked, starless; level 3 open.
  for (const char* done : {"0", "1"}) {
    EXPECT_FALSE(IsLocked(done)) << done;
    EXPECT_EQ(game().Get(done).GetComponent<LevelStars>()->Shown(), 0) << done;
    EXPECT_TRUE(game().Get(std::string(done) + "/Check").ActiveSelf()) << done;
  }
  EXPECT_NE(game().Get("2").GetComponent<Button>(), nullptr);
  EXPECT_FALSE(IsLocked("2"));
  EXPECT_EQ(TextOf("SelectLevel/Stars/Count"), "0 of 12");
  // A replay of a level done before records gets its first record.
  WinLevelZero();
  EXPECT_GT(Stored("classic.0.bestMs"), 0);
  EXPECT_EQ(Stored("classic.0.stars"), 3);
  EXPECT_EQ(Stored("level"), 2);
  EXPECT_EQ(Stored("levels"), 1);
  std::ifstream in(root_ / "data" / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"level\": 2"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"classic.0.stars\": 3"), std::string::npos) << text.str();
  // The other mode's progress is read as it was.
  game().engine().scenes().Load(2);
  game().Frames(2);
  EXPECT_FALSE(IsLocked("0"));
  EXPECT_EQ(Stored("levels"), 1);
}

TEST_F(RecordsTest, OutOfTimeSaysHowFarTheExitOrTheKeyStillWas) {
  Start(1);
  game().engine().prefs().SetInt("level", 1);
  Restart();
  Start(1);
  ASSERT_TRUE(game().Click("1"));
  ASSERT_TRUE(ShownWithin("OutOfTime", 4));
  EXPECT_EQ(Controller().LastRun().cellsLeft, 13);
  EXPECT_EQ(TextOf("OutOfTime/Closeness"), "The exit was 13 cells away");
  EXPECT_EQ(Stored("classic.1.bestMs"), 0) << "no record for a lost level";

  game().engine().scenes().Load(2);
  game().Frames(2);
  ASSERT_TRUE(game().Click("0"));
  ASSERT_TRUE(ShownWithin("OutOfTime", 4));
  EXPECT_EQ(TextOf("OutOfTime/Closeness"), "The key was 5 cells away");
  EXPECT_EQ(OutOfTimeCard::Closeness(2, false), "So close! The exit was 2 cells away");
  EXPECT_EQ(OutOfTimeCard::Closeness(1, true), "So close! The key was 1 cell away");
  EXPECT_EQ(OutOfTimeCard::Closeness(-1, false), "");
}

}  // namespace
}  // namespace tw::e2e
