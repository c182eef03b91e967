// SPDX-License-Identifier: MIT
// Where a step of the gamepad (or the arrow keys) takes the focus on every screen of the
// game, read from the real screens as they are laid out: the rows and columns a player sees.
#include <string>
#include <vector>

#include "E2EKit.h"
#include "base/BuildInfo.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/UI.h"
#include "platform/backend/LocalServices.h"
#include "replay/RunRecording.h"

namespace tw::e2e {
namespace {

constexpr NavDirection kUp = NavDirection::UP;
constexpr NavDirection kDown = NavDirection::DOWN;
constexpr NavDirection kLeft = NavDirection::LEFT;
constexpr NavDirection kRight = NavDirection::RIGHT;

const char* Name(NavDirection d) {
  switch (d) {
    case NavDirection::UP:
      return "up";
    case NavDirection::DOWN:
      return "down";
    case NavDirection::LEFT:
      return "left";
    case NavDirection::RIGHT:
      return "right";
  }
  return "?";
}

// One step: from the focused button, a direction, the button focus lands on (the same one
// when nothing lies that way). Buttons are named as on screen; where a name repeats (the
// settings' toggles and steppers), by row: "Volume/More".
struct Step {
  const char* from;
  NavDirection direction;
  const char* to;
};

class MenuFocusTest : public E2ETest {
 protected:
  // Nine levels: the grid shows a full row of tiles and a part of the next.
  std::vector<AsciiLevel> ClassicPack() const override {
    std::vector<AsciiLevel> levels = ClassicLevels();
    while (levels.size() < 9) levels.push_back(ClassicLevels()[0]);
    return levels;
  }

  // Level `level`'s best run kept, with the record a win keeps beside it, for the next start.
  void KeepABestRun(int level) {
    GameView& levels = Controller();
    auto* menu = dynamic_cast<MenuView*>(levels.menu.Get());
    ASSERT_NE(menu, nullptr);
    RunRecording run;
    run.mapChecksum = MapChecksum(*levels.maps[static_cast<std::size_t>(level)]);
    run.timeMs = 50;
    run.balls = {{Vec2{1, 1}, Vec2{1, 1}}};
    menu->Runs().Put(Mode::ONE, level, std::make_shared<const RunRecording>(run));
    game().engine().prefs().SetInt(BestTimeKey(Mode::ONE, level), run.timeMs);
  }

  std::vector<FocusCandidate> Candidates() {
    const Camera& cam = game().engine().mainCamera();
    return FocusCandidates(LayoutUI(game().engine(), cam.pixelWidth, cam.pixelHeight));
  }
  std::string Id(const Button* button, const std::vector<FocusCandidate>& candidates) {
    if (!button) return "";
    const SceneObject& obj = button->gameObject();
    int same = 0;
    for (const FocusCandidate& c : candidates) same += c.button->gameObject().name == obj.name;
    if (same < 2 || !obj.Parent()) return obj.name;
    return obj.Parent()->name + "/" + obj.name;
  }

  // Every step of the table on the screen showing now.
  void Check(const char* screen, const std::vector<Step>& steps) {
    std::vector<FocusCandidate> candidates = Candidates();
    for (const Step& step : steps) {
      const FocusCandidate* from = nullptr;
      for (const FocusCandidate& c : candidates) {
        if (Id(c.button, candidates) == step.from) from = &c;
      }
      if (!from) {
        ADD_FAILURE() << screen << ": no button " << step.from << " takes focus";
        continue;
      }
      Button* next = NextFocus(candidates, *from, step.direction);
      EXPECT_EQ(next ? Id(next, candidates) : std::string(step.from), step.to)
          << screen << ": " << step.from << ", " << Name(step.direction);
    }
  }
  // The same steps pressed for real, one after the other from where focus starts.
  void Walk(const char* screen, const std::vector<NavDirection>& moves,
            const std::vector<const char*>& expected) {
    game().Navigate(kDown);  // the first move only shows the focus
    for (std::size_t i = 0; i < moves.size(); ++i) {
      game().Navigate(moves[i]);
      EXPECT_EQ(game().Focused(), expected[i]) << screen << ", step " << i + 1;
    }
  }
};

TEST_F(MenuFocusTest, TheFrontScreenAndItsPanels) {
  Start(0);
  std::vector<Step> front = {
      {"Play", kDown, "HowToPlay"},
      {"Play", kUp, "Play"},
      {"Play", kLeft, "Play"},
      {"Play", kRight, "Make"},
      {"Make", kLeft, "Play"},
      {"Make", kRight, "Make"},
      {"Make", kUp, "Make"},
      {"Make", kDown, "Achievements"},
      {"HowToPlay", kUp, "Play"},
      {"HowToPlay", kDown, "Settings"},
      {"HowToPlay", kRight, "Achievements"},
      {"HowToPlay", kLeft, "HowToPlay"},
      {"Achievements", kUp, "Make"},
      {"Achievements", kDown, "About"},
      {"Achievements", kLeft, "HowToPlay"},
      {"Achievements", kRight, "Achievements"},
      {"Settings", kUp, "HowToPlay"},
      {"Settings", kLeft, "Settings"},
      {"Settings", kRight, "About"},
      {"About", kUp, "Achievements"},
      {"About", kLeft, "Settings"},
      {"About", kRight, "About"},
  };
  // The store links, in a build that names store pages: under Settings and About.
  const bool moreGames = *DeveloperStoreUrl();
  const bool rateUs = *AppStoreUrl();
  if (!moreGames && !rateUs) {
    front.insert(front.end(), {{"Settings", kDown, "Settings"}, {"About", kDown, "About"}});
  }
  if (moreGames && rateUs) {
    front.insert(front.end(), {{"Settings", kDown, "MoreGames"},
                               {"About", kDown, "RateUs"},
                               {"MoreGames", kRight, "RateUs"},
                               {"RateUs", kLeft, "MoreGames"},
                               {"RateUs", kUp, "About"},
                               {"MoreGames", kUp, "Settings"}});
  } else if (moreGames || rateUs) {
    // A lone link sits in the middle, under both.
    const char* link = moreGames ? "MoreGames" : "RateUs";
    front.insert(front.end(), {{"Settings", kDown, link},
                               {"About", kDown, link},
                               {link, kUp, "Settings"},
                               {link, kLeft, link},
                               {link, kDown, link}});
  }
  Check("front screen", front);
  Walk("front screen", {kDown, kRight, kDown, kLeft, kUp, kUp},
       {"HowToPlay", "Achievements", "About", "Settings", "HowToPlay", "Play"});

  ASSERT_TRUE(game().Click("Play"));
  Check("modes", {{"Classic", kDown, "Keys"},
                  {"Classic", kUp, "Classic"},
                  {"Classic", kRight, "Classic"},
                  {"Keys", kUp, "Classic"},
                  {"Keys", kDown, "Close"},
                  {"Keys", kLeft, "Keys"},
                  {"Close", kUp, "Keys"},
                  {"Close", kDown, "Close"}});
  ASSERT_TRUE(game().Click("SelectAGame/Card/Close"));

  ASSERT_TRUE(game().Click("HowToPlay"));
  Check("how to play", {{"Close", kUp, "Close"},
                        {"Close", kDown, "Close"},
                        {"Close", kLeft, "Close"},
                        {"Close", kRight, "Close"}});
  ASSERT_TRUE(game().Click("Info/Card/Close"));

  ASSERT_TRUE(game().Click("About"));
  Check("about", {{"Close", kUp, "Close"},
                  {"Close", kDown, "Close"},
                  {"Close", kLeft, "Close"},
                  {"Close", kRight, "Close"}});
  ASSERT_TRUE(game().Click("AboutPanel/Card/Close"));

  // The game's own achievements list (the desktop's local game service).
  game().platform().desktopServices().Games().ShowAchievements();
  game().Frames(1);
  Check("achievements", {{"Close", kUp, "Close"},
                         {"Close", kDown, "Close"},
                         {"Close", kLeft, "Close"},
                         {"Close", kRight, "Close"}});
}

// The settings go row by row within the section shown, and up from its first row to the
// tabs, which go sideways; pressing a tab by the gamepad shows its section.
TEST_F(MenuFocusTest, SettingsGoRowByRowAndTabByTab) {
  Start(0);
  ASSERT_TRUE(game().Click("Settings"));
  ASSERT_TRUE(game().IsShown("SettingsPanel"));
  Check("settings, general", {
                                 {"General", kUp, "General"},
                                 {"General", kLeft, "General"},
                                 {"General", kRight, "Controls"},
                                 {"General", kDown, "Sound/Toggle"},
                                 {"Controls", kLeft, "General"},
                                 {"Controls", kRight, "Comfort"},
                                 {"Controls", kDown, "Sound/Toggle"},
                                 {"Comfort", kLeft, "Controls"},
                                 {"Comfort", kRight, "Comfort"},
                                 {"Comfort", kDown, "Sound/Toggle"},
                                 {"Sound/Toggle", kUp, "Comfort"},
                                 {"Sound/Toggle", kLeft, "Sound/Toggle"},
                                 {"Sound/Toggle", kDown, "More"},
                                 {"Less", kUp, "Sound/Toggle"},
                                 {"Less", kRight, "More"},
                                 {"Less", kLeft, "Less"},
                                 {"Less", kDown, "Vibration/Toggle"},
                                 {"More", kLeft, "Less"},
                                 {"More", kRight, "More"},
                                 {"More", kDown, "Vibration/Toggle"},
                                 {"Vibration/Toggle", kUp, "More"},
                                 {"Vibration/Toggle", kDown, "ShowAgain"},
                                 {"ShowAgain", kUp, "Vibration/Toggle"},
                                 {"ShowAgain", kDown, "Next"},
                                 {"Next", kUp, "ShowAgain"},
                                 {"Next", kDown, "Ghost/Toggle"},
                                 {"Ghost/Toggle", kUp, "Next"},
                                 {"Ghost/Toggle", kDown, "Close"},
                                 {"Close", kUp, "Ghost/Toggle"},
                                 {"Close", kLeft, "Close"},
                                 {"Close", kRight, "Close"},
                                 {"Close", kDown, "Close"},
                             });
  // From the first row up to the tabs, over to the next one, and pressed.
  Walk("settings", {kDown, kUp, kLeft}, {"Toggle", "Comfort", "Controls"});
  game().PressSubmit();
  ASSERT_TRUE(game().IsShown("SettingsPanel/Card/Keyboard"));
  EXPECT_FALSE(game().IsShown("SettingsPanel/Card/Sound"));
  EXPECT_EQ(game().Focused(), "Controls") << "focus stays on the tab pressed";
  // On a desktop without tilt: how to steer, then the keyboard's and the gamepad's rows,
  // and the way to the keys.
  Check("settings, controls", {
                                  {"Controls", kDown, "Choice"},
                                  {"General", kDown, "Choice"},
                                  {"Choice", kUp, "Comfort"},
                                  {"Choice", kLeft, "Choice"},
                                  {"Choice", kDown, "Keyboard/More"},
                                  {"Keyboard/Less", kUp, "Choice"},
                                  {"Keyboard/Less", kDown, "Gamepad/Less"},
                                  {"Keyboard/More", kDown, "Gamepad/More"},
                                  {"Gamepad/Less", kUp, "Keyboard/Less"},
                                  {"Gamepad/Less", kDown, "Change"},
                                  {"Gamepad/More", kDown, "Change"},
                                  {"Change", kUp, "Gamepad/More"},
                                  {"Change", kDown, "Close"},
                                  {"Close", kUp, "Change"},
                              });
  // Where tilt steers, the tilt's rows follow them (in the keys' place: keys steer nothing).
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
  game().engine().input().SetDesktopDevelopment(false);
  ASSERT_TRUE(game().Click("Settings"));
  Check("settings, controls with tilt", {
                                            {"Gamepad/Less", kDown, "Sensitivity/Less"},
                                            {"Gamepad/More", kDown, "Sensitivity/More"},
                                            {"Sensitivity/Less", kUp, "Gamepad/Less"},
                                            {"Sensitivity/Less", kDown, "InvertX/Toggle"},
                                            {"Sensitivity/More", kDown, "InvertX/Toggle"},
                                            {"InvertX/Toggle", kUp, "Sensitivity/More"},
                                            {"InvertX/Toggle", kDown, "InvertY/Toggle"},
                                            {"InvertY/Toggle", kDown, "Reset"},
                                            {"Reset", kUp, "InvertY/Toggle"},
                                            {"Reset", kLeft, "SetLevel"},
                                            {"Reset", kDown, "Close"},
                                            {"SetLevel", kRight, "Reset"},
                                            {"SetLevel", kLeft, "SetLevel"},
                                            {"SetLevel", kUp, "InvertY/Toggle"},
                                            {"SetLevel", kDown, "Close"},
                                        });
}

TEST_F(MenuFocusTest, TheLevelGridsGoByRowAndColumn) {
  Start(1);
  // With no best run to watch there is no Watch switch: Home is alone above the tiles.
  Check("classic grid, nothing to watch", {{"Home", kRight, "Home"}, {"5", kUp, "Home"}});
  KeepABestRun(0);
  Start(1);
  // Nine tiles: 0-5 in the first row, 6-8 under 0-2; down from a tile with none under it
  // goes to the nearest of the row below.
  // Watch sits across from Home: up from the right of the first row reaches it.
  Check("classic grid", {{"Home", kDown, "0"},     {"Home", kRight, "Watch"},
                         {"Watch", kLeft, "Home"}, {"Watch", kRight, "Watch"},
                         {"0", kUp, "Home"},       {"1", kUp, "Home"},
                         {"5", kUp, "Watch"},      {"0", kLeft, "0"},
                         {"0", kRight, "1"},       {"4", kRight, "5"},
                         {"5", kRight, "5"},       {"5", kLeft, "4"},
                         {"0", kDown, "6"},        {"2", kDown, "8"},
                         {"4", kDown, "8"},        {"6", kUp, "0"},
                         {"8", kUp, "2"},          {"8", kRight, "8"},
                         {"7", kLeft, "6"},        {"6", kDown, "6"}});
  Walk("classic grid", {kRight, kDown, kRight, kUp, kUp}, {"1", "7", "8", "2", "Home"});

  Start(2);
  Check("keys grid", {{"Home", kDown, "0"},
                      {"0", kUp, "Home"},
                      {"0", kRight, "1"},
                      {"1", kRight, "2"},
                      {"2", kRight, "2"},
                      {"2", kLeft, "1"},
                      {"2", kUp, "Home"},
                      {"1", kDown, "1"}});
}

TEST_F(MenuFocusTest, ThePauseCardIsOneColumn) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  game().PressPause();
  ASSERT_TRUE(game().IsShown("UI/Pause"));
  const char* column[] = {"Settings", "Home", "Levels", "Restart", "Resume"};
  std::vector<Step> steps;
  for (std::size_t i = 0; i < 5; ++i) {
    steps.push_back({column[i], kDown, column[i == 4 ? 4 : i + 1]});
    steps.push_back({column[i], kUp, column[i == 0 ? 0 : i - 1]});
    steps.push_back({column[i], kLeft, column[i]});
    steps.push_back({column[i], kRight, column[i]});
  }
  Check("pause", steps);
}

TEST_F(MenuFocusTest, TheEndOfLevelCardsSitOverTheGrid) {
  Start(1);
  ASSERT_TRUE(game().Click("0"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  game().Frames(2);
  // The win has a best run now: Watch sits over Home, on the stars' row.
  Check("level complete", {{"Next", kRight, "Home"},
                           {"Next", kLeft, "Next"},
                           {"Next", kUp, "WatchBest"},
                           {"Home", kUp, "WatchBest"},
                           {"WatchBest", kUp, "WatchBest"},
                           {"WatchBest", kDown, "Home"},
                           {"Home", kLeft, "Next"},
                           {"Home", kRight, "Home"},
                           {"Next", kDown, "1"},
                           {"Home", kDown, "4"},
                           {"0", kUp, "Next"},
                           {"2", kUp, "Next"},
                           {"4", kUp, "Home"}});

  Start(1);
  ASSERT_TRUE(game().Click("1"));  // no exit: the time runs out
  ASSERT_TRUE(ShownWithin("OutOfTime", 5));
  game().Frames(2);
  Check("out of time", {{"Retry", kRight, "Home"},
                        {"Retry", kLeft, "Retry"},
                        {"Home", kLeft, "Retry"},
                        {"Home", kUp, "Home"},
                        {"Retry", kDown, "1"},
                        {"3", kUp, "Home"}});
}

}  // namespace
}  // namespace tw::e2e
