// SPDX-License-Identifier: MIT
// The level-select menu of both modes: stored progress, the grid, the panels, the adverts
// and the achievement reports, on the real mode UI.
#include <gtest/gtest.h>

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

TEST_P(MenuViewTest, GridRunsSixToARowNinetyApart) {
  const Mode kMode = GetParam();
  // Build by hand to author a different scale on the completed template before the start.
  this->scene = std::make_unique<ModeRig>(this->engine, kMode, 13);
  SceneObject& first = *this->menu().completeLevelBtn;
  first.SetLocalScale({1.5f, 1.25f, 1});
  const float y0 = first.LocalPosition().y;
  this->engine.prefs().SetInt(this->ProgressKey(), 4);
  this->engine.RunFrames(1);

  const float xs = 1080.0f / 7.0f;
  EXPECT_FLOAT_EQ(this->menu().XSpacer(), xs);
  const auto& buttons = this->menu().LevelButtons();
  ASSERT_EQ(buttons.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    SceneObject& b = *buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.name, std::to_string(i));
    EXPECT_EQ(b.Parent(), this->menu().buttonContainer.Get());
    EXPECT_TRUE(b.ActiveSelf());
    Vec3 p = b.LocalPosition();
    EXPECT_NEAR(p.x, (static_cast<float>(i % 6) - 2.5f) * xs, 1e-3f);
    EXPECT_NEAR(p.y, y0 - 90.0f * static_cast<float>(i / 6), 1e-3f);
    EXPECT_EQ(b.LocalScale(), (Vec3{1.5f, 1.25f, 1}));  // whichever template it came from
  }
  // Index 6 starts the second row at the left edge, index 12 the third.
  EXPECT_NEAR(buttons[6]->LocalPosition().x, -2.5f * xs, 1e-3f);
  EXPECT_NEAR(buttons[6]->LocalPosition().y, y0 - 90, 1e-3f);
  EXPECT_NEAR(buttons[12]->LocalPosition().y, y0 - 180, 1e-3f);
}

TEST_P(MenuViewTest, SpacingFollowsTheCanvasReferenceWidth) {
  const Mode kMode = GetParam();
  this->scene = std::make_unique<ModeRig>(this->engine, kMode, 6);
  this->scene->ui.canvas->GetComponent<Canvas>()->referenceResolution = {1400, 2000};
  this->engine.RunFrames(1);
  EXPECT_FLOAT_EQ(this->menu().XSpacer(), 200);
  EXPECT_NEAR(this->menu().LevelButton(0)->LocalPosition().x, -500, 1e-3f);
  EXPECT_NEAR(this->menu().LevelButton(5)->LocalPosition().x, 500, 1e-3f);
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
