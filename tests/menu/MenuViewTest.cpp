// SPDX-License-Identifier: MIT
// The level-select menu of both modes: stored progress, the grid, the panels, the adverts
// and the achievement reports, on the real mode UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "menu/LockedNudge.h"
#include "menu/MenuTestKit.h"
#include "menu/TiltwickResources.h"

namespace tw::testing {
namespace {

using Kind = RecordingServices::CallKind;

class MenuViewTest : public ::testing::TestWithParam<Mode>, public MenuEngine {
 public:
  // A mode scene with `levels` levels and, when given, a stored progress value.
  ModeRig& Open(int levels, const int* stored = nullptr) {
    if (stored) engine.prefs().SetInt(ProgressKey(), *stored);
    scene = std::make_unique<ModeRig>(engine, GetParam(), levels);
    engine.RunFrames(1);
    return *scene;
  }
  ModeRig& Open(int levels, int stored) { return Open(levels, &stored); }
  static const char* ProgressKey() { return MenuView::ProgressKey(GetParam()); }

  // Taps a grid button as the player would, and lets the frame finish.
  void Tap(int index) {
    SceneObject* button = scene->menu().LevelButton(index);
    ASSERT_NE(button, nullptr) << "no button " << index;
    auto* b = button->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << "button " << index << " takes no taps";
    b->Click();
    engine.RunFrames(1);
  }

  MenuView& menu() { return scene->menu(); }
  std::unique_ptr<ModeRig> scene;
};

INSTANTIATE_TEST_SUITE_P(BothModes, MenuViewTest, ::testing::Values(Mode::ONE, Mode::TWO),
                         ModeParamName);

TEST_P(MenuViewTest, FirstLaunchOpensLevelZeroOnlyAndReportsNothing) {
  this->engine.device().orientation = ScreenOrientation::LANDSCAPE;
  auto& rig = this->Open(8);

  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 0));
  EXPECT_TRUE(this->Reports().empty());
  EXPECT_FALSE(this->engine.prefs().HasKey(this->ProgressKey()));
  // Initialised once on creation, then the managed initialisation and the sign-in.
  EXPECT_EQ(this->services.calls,
            (std::vector<RecordingServices::Call>{RecordingServices::Of(Kind::INITIALISE),
                                                  RecordingServices::Of(Kind::MANAGED_INITIALISE),
                                                  RecordingServices::Of(Kind::SIGN_IN)}));
  EXPECT_EQ(this->engine.device().orientation, ScreenOrientation::PORTRAIT);
  EXPECT_TRUE(rig.Shown(this->menu().selectLevel));
  EXPECT_FALSE(rig.Shown(this->menu().levelComplete));
  EXPECT_FALSE(rig.Shown(this->menu().outOfTime));
  EXPECT_FALSE(rig.Shown(rig.ui.clock.Object()));
  EXPECT_FALSE(rig.Shown(rig.ui.returnMenu));
}

TEST_P(MenuViewTest, CompletingLevelZeroStoresOneAndOpensLevelOne) {
  const Mode kMode = GetParam();
  auto& rig = this->Open(8);
  this->Tap(0);
  EXPECT_TRUE(this->menu().LevelButtons().empty());
  EXPECT_TRUE(rig.Shown(rig.ui.clock.Object()));
  EXPECT_TRUE(rig.Shown(rig.ui.returnMenu));

  this->menu().EndOfLevel(0, true);

  EXPECT_EQ(this->engine.prefs().GetInt(kMode == Mode::ONE ? "level" : "levels"), 1);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 1));
  EXPECT_TRUE(rig.Shown(this->menu().levelComplete));
  EXPECT_FALSE(rig.Shown(this->menu().selectLevel));
  EXPECT_FALSE(rig.Shown(rig.ui.clock.Object()));
  EXPECT_FALSE(rig.Shown(rig.ui.returnMenu));
  EXPECT_EQ(this->Reports(), (std::vector<RecordingServices::Call>{
                                 RecordingServices::Report(AchievementIds(kMode)[0], 100.0)}));
}

TEST_P(MenuViewTest, ReplayingACompletedLevelStoresNothingButStillShowsAnAdvert) {
  auto& rig = this->Open(8, 3);
  this->services.interstitialReady = true;
  this->Tap(1);

  this->menu().EndOfLevel(1, true);

  EXPECT_EQ(this->engine.prefs().GetInt(this->ProgressKey()), 3);
  EXPECT_EQ(this->menu().TopLevel(), 3);
  EXPECT_TRUE(rig.Shown(this->menu().levelComplete));
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 3));
  EXPECT_EQ(this->services.interstitialsShown, 1);
}

TEST_P(MenuViewTest, OutOfTimeStoresNothingAndAsksForNoAdvert) {
  auto& rig = this->Open(8, 2);
  this->services.interstitialReady = true;
  this->Tap(2);
  std::size_t reportsBefore = this->Reports().size();

  this->menu().EndOfLevel(2, false);

  EXPECT_EQ(this->engine.prefs().GetInt(this->ProgressKey()), 2);
  EXPECT_TRUE(rig.Shown(this->menu().outOfTime));
  EXPECT_FALSE(rig.Shown(this->menu().levelComplete));
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 2));
  EXPECT_EQ(this->services.interstitialsShown, 0);
  // The same reports as the display before: progress did not change.
  EXPECT_EQ(this->Reports().size(), 2 * reportsBefore);
}

TEST_P(MenuViewTest, CompletingAHigherLevelCompletesTheOnesBetween) {
  this->Open(8, 1);
  this->menu().EndOfLevel(4, true);
  EXPECT_EQ(this->engine.prefs().GetInt(this->ProgressKey()), 5);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 5));
}

TEST_P(MenuViewTest, StoredValueBeyondTheLevelCountShowsEveryLevelCompleted) {
  this->Open(8, 100);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 8));
}

TEST_P(MenuViewTest, CompletingTheLastLevelLeavesNoOpenButton) {
  this->Open(3, 2);
  this->menu().EndOfLevel(2, true);
  EXPECT_EQ(this->menu().TopLevel(), 3);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(3, 3));
}

TEST_P(MenuViewTest, NegativeStoredValueReadsAsAFreshStart) {
  this->Open(8, -4);
  EXPECT_EQ(this->menu().TopLevel(), 0);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 0));
  EXPECT_TRUE(this->Reports().empty());
  // Completing the first level then stores 1, as on a clean first launch.
  this->menu().EndOfLevel(0, true);
  EXPECT_EQ(this->engine.prefs().GetInt(this->ProgressKey()), 1);
}

TEST_P(MenuViewTest, GridRunsSixToARowOnePitchApart) {
  const Mode kMode = GetParam();
  // Build by hand to author a different scale on the completed template before the start.
  this->scene = std::make_unique<ModeRig>(this->engine, kMode, 13);
  SceneObject& first = *this->menu().completeLevelBtn;
  first.SetLocalScale({1.5f, 1.25f, 1});
  const float y0 = first.LocalPosition().y;
  this->engine.prefs().SetInt(this->ProgressKey(), 4);
  this->engine.RunFrames(1);

  // A thumb's width and a gap between neighbours, each way.
  const float xs = this->menu().columnStep;
  const float ys = this->menu().rowStep;
  EXPECT_GE(xs, 156.0f);
  EXPECT_GE(ys, 156.0f);
  EXPECT_FLOAT_EQ(this->menu().XSpacer(), xs);
  const auto& buttons = this->menu().LevelButtons();
  ASSERT_EQ(buttons.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    SceneObject& b = *buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.name, std::to_string(i));
    EXPECT_EQ(b.Parent(), this->menu().buttonContainer.Get());
    EXPECT_TRUE(b.ActiveSelf());  // thirteen levels fit on the first page
    Vec3 p = b.LocalPosition();
    EXPECT_NEAR(p.x, (static_cast<float>(i % 6) - 2.5f) * xs, 1e-3f);
    EXPECT_NEAR(p.y, y0 - ys * static_cast<float>(i / 6), 1e-3f);
    EXPECT_EQ(b.LocalScale(), (Vec3{1.5f, 1.25f, 1}));  // whichever template it came from
  }
  // Index 6 starts the second row at the left edge, index 12 the third.
  EXPECT_NEAR(buttons[6]->LocalPosition().x, -2.5f * xs, 1e-3f);
  EXPECT_NEAR(buttons[6]->LocalPosition().y, y0 - ys, 1e-3f);
  EXPECT_NEAR(buttons[12]->LocalPosition().y, y0 - 2 * ys, 1e-3f);
  EXPECT_EQ(this->menu().PageCount(), 1);
  EXPECT_FALSE(this->menu().pageBar->ActiveSelf()) << "one page has nothing to turn";
}

TEST_P(MenuViewTest, WithoutAColumnStepTheSpacingFollowsTheCanvasReferenceWidth) {
  const Mode kMode = GetParam();
  this->scene = std::make_unique<ModeRig>(this->engine, kMode, 6);
  this->menu().columnStep = 0;
  this->scene->ui.canvas->GetComponent<Canvas>()->referenceResolution = {1400, 2000};
  this->engine.RunFrames(1);
  EXPECT_FLOAT_EQ(this->menu().XSpacer(), 200);
  EXPECT_NEAR(this->menu().LevelButton(0)->LocalPosition().x, -500, 1e-3f);
  EXPECT_NEAR(this->menu().LevelButton(5)->LocalPosition().x, 500, 1e-3f);
}

// Thirty levels a page: the grid opens on the page of the next level to play, shows only
// that page's buttons, and turns within the pages there are.
TEST_P(MenuViewTest, TheGridOpensOnThePageOfTheNextLevelAndTurnsWithinItsPages) {
  struct Case {
    int levels;
    int stored;
    int pages;
    int opensOn;
  };
  const Case cases[] = {
      {60, 0, 2, 0},  {60, 29, 2, 0}, {60, 30, 2, 1},
      {60, 60, 2, 1},  // every level done: the last one's page
      {31, 5, 2, 0},  {30, 29, 1, 0}, {13, 12, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.stored) + " done");
    this->Open(c.levels, c.stored);
    MenuView& menu = this->menu();
    EXPECT_EQ(menu.PageCount(), c.pages);
    EXPECT_EQ(menu.Page(), c.opensOn);
    EXPECT_EQ(menu.pageBar->ActiveSelf(), c.pages > 1);
    for (int turn : {-1, 1, 1, 5, -5}) {
      const int before = menu.Page();
      menu.TurnPage(turn);
      EXPECT_EQ(menu.Page(), std::max(0, std::min(before + turn, c.pages - 1)));
      // Each level has its button, shown on its own page only.
      for (int i = 0; i < c.levels; ++i) {
        SceneObject* button = menu.LevelButton(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->ActiveSelf(), i / 30 == menu.Page()) << i;
      }
      // The page's turns are faint where there is nothing to turn to.
      SceneObject& bar = *menu.pageBar;
      EXPECT_EQ(bar.FindChild("Previous")->GetComponent<UIImage>()->color.a == 1, menu.Page() > 0);
      EXPECT_EQ(bar.FindChild("Next")->GetComponent<UIImage>()->color.a == 1,
                menu.Page() + 1 < c.pages);
    }
  }
}

// After a level, the grid comes back on that level's page, and Next plays the level after
// it even across a page's end.
TEST_P(MenuViewTest, TheGridComesBackOnThePageOfTheLevelPlayed) {
  auto& rig = this->Open(60, 45);
  ASSERT_EQ(this->menu().Page(), 1);
  this->menu().TurnPage(-1);
  this->Tap(29);
  EXPECT_EQ(rig.game->CurrentLevel(), 29);
  this->menu().EndOfLevel(29, true);
  EXPECT_EQ(this->menu().Page(), 0);
  SceneObject* next = this->menu().LevelButton(30);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->ActiveSelf()) << "on the page after";
  this->menu().PlayLevel(*next);
  EXPECT_EQ(rig.game->CurrentLevel(), 30);
  this->menu().EndOfLevel(30, false);
  EXPECT_EQ(this->menu().Page(), 1);
}

TEST_P(MenuViewTest, PlayLevelStartsTheLevelItsButtonNames) {
  auto& rig = this->Open(8, 5);
  SceneObject* button = this->menu().LevelButton(3);
  ASSERT_NE(button, nullptr);
  ObjectHandle tapped = button;

  this->menu().PlayLevel(*button);

  EXPECT_EQ(rig.game->CurrentLevel(), 3);
  EXPECT_TRUE(rig.game->gameObject().ActiveSelf());  // the level is in play
  EXPECT_TRUE(this->menu().LevelButtons().empty());
  EXPECT_FALSE(rig.Shown(this->menu().selectLevel));
  EXPECT_TRUE(rig.Shown(rig.ui.clock.Object()));
  EXPECT_TRUE(rig.Shown(rig.ui.returnMenu));
  EXPECT_TRUE(tapped);  // destroyed at the end of the frame, not during the tap
  this->engine.RunFrames(1);
  EXPECT_FALSE(tapped);
  EXPECT_EQ(this->menu().buttonContainer->ChildCount(), 0u);
}

TEST_P(MenuViewTest, AMapThatCannotBeReadLeavesTheGridUpAndSaysWhy) {
  auto& rig = this->Open(2, 1);
  // The second level's map file is gone since the pack was read.
  LevelMaps maps;
  maps.push_back(rig.game->maps[0]);
  maps.AddFile("/nonexistent/tiltwick/gone.png");
  rig.game->maps = maps;
  SceneObject* button = this->menu().LevelButton(1);
  ASSERT_NE(button, nullptr);

  this->menu().PlayLevel(*button);

  EXPECT_FALSE(rig.game->gameObject().ActiveSelf()) << "no level in play";
  EXPECT_EQ(this->menu().LevelButtons().size(), 2u) << "the grid stays";
  ASSERT_FALSE(this->engine.device().LogLines().empty());
  EXPECT_NE(this->engine.device().LogLines().back().find("level 2: "), std::string::npos);
  EXPECT_NE(this->engine.device().LogLines().back().find("gone.png"), std::string::npos);
}

TEST_P(MenuViewTest, LockedButtonsDoNotStartALevel) {
  auto& rig = this->Open(8, 2);
  SceneObject* locked = this->menu().LevelButton(5);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(StatusOf(*locked), Status::LOCKED);
  // A press on it only shakes it: nothing starts.
  Camera& cam = this->engine.mainCamera();
  ScreenRect r = RectOnScreen(*locked, cam.pixelWidth, cam.pixelHeight);
  this->engine.input().AddPointerPress({r.x + r.width / 2, r.y + r.height / 2});
  PointerDispatcher{}.DeliverPointer(this->engine);
  ASSERT_NE(locked->GetComponent<LockedNudge>(), nullptr);
  EXPECT_TRUE(locked->GetComponent<LockedNudge>()->Shaking());
  EXPECT_FALSE(rig.game->gameObject().ActiveSelf());
  EXPECT_EQ(this->menu().LevelButtons().size(), 8u);
}

TEST_P(MenuViewTest, ShowingTheMenuTwiceInARowLeavesOneGrid) {
  // The pause panel's way back to the levels can run while the menu is already up.
  auto& rig = this->Open(8, 1);
  rig.game->ReturnMenu();
  this->engine.RunFrames(1);
  EXPECT_EQ(this->menu().buttonContainer->ChildCount(), 8u);
  EXPECT_EQ(Grid(this->menu()), ExpectedGrid(8, 1));
}

TEST_P(MenuViewTest, WithNoLevelsThePanelAndReportsStillCome) {
  auto& rig = this->Open(0, 7);
  EXPECT_TRUE(this->menu().LevelButtons().empty());
  EXPECT_TRUE(rig.Shown(this->menu().selectLevel));
  EXPECT_EQ(this->Reports().size(), 2u);
}

// --- achievements ---

struct ThresholdCase {
  int stored;
  std::size_t reports;
};

class AchievementThresholds : public ::testing::TestWithParam<ThresholdCase>, public MenuEngine {
 protected:
  void Check(Mode mode) {
    engine.prefs().SetInt(MenuView::ProgressKey(mode), GetParam().stored);
    ModeRig rig(engine, mode, 60);
    engine.RunFrames(1);
    std::vector<RecordingServices::Call> expected;
    const auto ids = AchievementIds(mode);
    for (std::size_t i = 0; i < GetParam().reports; ++i) {
      expected.push_back(RecordingServices::Report(ids[i], 100.0));
    }
    EXPECT_EQ(Reports(), expected);
  }
};

TEST_P(AchievementThresholds, ModeOneReportsItsOwnKeysInOrder) { Check(Mode::ONE); }
TEST_P(AchievementThresholds, ModeTwoReportsItsOwnKeysInOrder) { Check(Mode::TWO); }

INSTANTIATE_TEST_SUITE_P(Progress, AchievementThresholds,
                         ::testing::Values(ThresholdCase{0, 0}, ThresholdCase{1, 1},
                                           ThresholdCase{4, 1}, ThresholdCase{5, 2},
                                           ThresholdCase{10, 3}, ThresholdCase{59, 12},
                                           ThresholdCase{60, 13}, ThresholdCase{75, 13}));

TEST(AchievementIdsTest, ModeTwoKeysAreTheUnderscoreIiOnes) {
  EXPECT_STREQ(AchievementIds(Mode::ONE)[0], TiltwickResources::achievement_first);
  EXPECT_STREQ(AchievementIds(Mode::ONE)[12], TiltwickResources::achievement_tiltwicks);
  EXPECT_STREQ(AchievementIds(Mode::TWO)[0], TiltwickResources::achievement_first_ii);
  EXPECT_STREQ(AchievementIds(Mode::TWO)[12], TiltwickResources::achievement_tiltwicks_ii);
  // 26 distinct identifiers: a copy-paste slip would merge two achievements.
  std::set<std::string> ids;
  for (const AchievementInfo& a : AllAchievements()) ids.insert(a.id);
  EXPECT_EQ(ids.size(), 26u);
  EXPECT_EQ(FindAchievement(TiltwickResources::achievement_fifty_five_ii)->levels, 55);
}

// --- both modes in one run ---

TEST(MenuModesTest, ProgressOfOneModeNeverTouchesTheOther) {
  MenuEngine e;
  ModeRig one(e.engine, Mode::ONE, 6);
  ModeRig two(e.engine, Mode::TWO, 6);
  e.engine.RunFrames(1);

  one.menu().EndOfLevel(0, true);
  EXPECT_EQ(e.engine.prefs().GetInt("level"), 1);
  EXPECT_FALSE(e.engine.prefs().HasKey("levels"));
  EXPECT_EQ(Grid(two.menu()), ExpectedGrid(6, 0));

  two.menu().EndOfLevel(0, true);
  two.menu().EndOfLevel(1, true);
  EXPECT_EQ(e.engine.prefs().GetInt("levels"), 2);
  EXPECT_EQ(e.engine.prefs().GetInt("level"), 1);
  EXPECT_EQ(Grid(one.menu()), ExpectedGrid(6, 1));
  EXPECT_EQ(Grid(two.menu()), ExpectedGrid(6, 2));
}

}  // namespace
}  // namespace tw::testing
