// SPDX-License-Identifier: MIT
// The front screen on its real layout: sign-in, the panels, the achievements list, the store
// pages, and loading a mode behind the loading bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/BuildInfo.h"
#include "front/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/AssetWarmUp.h"
#include "scenes/FrontScene.h"
#include "scenes/Pictures.h"
#include "support/RecordingServices.h"

namespace tw::testing {
namespace {

using Kind = RecordingServices::CallKind;

// Finds an object by name anywhere under the scene's roots.
SceneObject* Find(const SceneObject& under, const std::string& name) {
  for (const auto& child : under.Children()) {
    if (child->name == name) return child.get();
    if (SceneObject* found = Find(*child, name)) return found;
  }
  return nullptr;
}

// A load the test moves along by hand.
struct ScriptedLoad {
  float progressValue = 0;
  bool done = false;
  float progress() const { return progressValue; }
  bool isDone() const { return done; }
};

class LevelLoaderTest : public ::testing::Test {
 protected:
  LevelLoaderTest() {
    engine.systems().services = &services;
    engine.device().echoLog = false;
    SceneDefinition front;
    front.build = [](Engine& e, const SceneAssets&) { BuildFrontScene(e); };
    engine.scenes().Register(0, front);
    for (int index : {kClassicSceneIndex, kKeysSceneIndex}) {
      SceneDefinition mode;
      mode.build = [index](Engine& e, const SceneAssets&) {
        e.CreateObject("Mode" + std::to_string(index));
      };
      engine.scenes().Register(index, mode);
    }
    engine.scenes().Load(0);
  }

  void Started() {
    engine.RunFrames(1);
    ui = engine.FindRoot("FrontUI");
    ASSERT_NE(ui, nullptr);
    loader = ui->GetComponentInChildren<LevelLoader>();
    ASSERT_NE(loader, nullptr);
  }
  SceneObject& Object(const std::string& name) {
    SceneObject* obj = Find(*ui, name);
    EXPECT_NE(obj, nullptr) << name;
    return *obj;
  }
  // Presses a button of the front screen by its path of names, e.g. {"SelectAGame", "Keys"}.
  void Press(const std::string& panel, const std::string& button) {
    SceneObject* b = Find(Object(panel), button);
    ASSERT_NE(b, nullptr) << panel << "/" << button;
    b->GetComponent<Button>()->Click();
  }
  static bool Shown(const ObjectHandle& h) { return h && h->ActiveSelf(); }

  RecordingServices services;
  Engine engine;
  SceneObject* ui = nullptr;
  LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, SignsInBeforeTheFirstFrameAndLogsSuccess) {
  Started();
  EXPECT_EQ(services.calls,
            (std::vector<RecordingServices::Call>{RecordingServices::Of(Kind::MANAGED_INITIALISE),
                                                  RecordingServices::Of(Kind::SIGN_IN)}));
  EXPECT_EQ(engine.device().LogLines(), std::vector<std::string>{"You've successfully logged in"});
}

TEST_F(LevelLoaderTest, ALocalProfileIsNeverLoggedAsASignIn) {
  services.localProfile = true;
  Started();
  EXPECT_EQ(services.calls,
            (std::vector<RecordingServices::Call>{RecordingServices::Of(Kind::MANAGED_INITIALISE),
                                                  RecordingServices::Of(Kind::SIGN_IN)}));
  EXPECT_EQ(
      engine.device().LogLines(),
      std::vector<std::string>{"Playing on the local profile: there is no account to sign in to"});
}

TEST_F(LevelLoaderTest, FailedSignInLogsAndChangesNothingOnScreen) {
  services.signInSucceeds = false;
  services.deferCallbacks = true;
  Started();
  services.DeliverCallbacks();
  EXPECT_EQ(engine.device().LogLines(), std::vector<std::string>{"Login failed"});
  EXPECT_FALSE(Shown(loader->infoPanel));
  EXPECT_FALSE(Shown(loader->selectAGamePanel));
  EXPECT_FALSE(Shown(loader->loadingScreen));
  EXPECT_TRUE(Object("Front").ActiveSelf());
}

TEST_F(LevelLoaderTest, AchievementsButtonInitialisesFirstAndShowsOnALaterTap) {
  Started();
  services.gamesInitialised = false;  // the managed initialisation has not come through
  services.calls.clear();

  Press("Front", "Achievements");
  EXPECT_EQ(services.calls,
            std::vector<RecordingServices::Call>{RecordingServices::Of(Kind::GAMES_INITIALISE)});
  Press("Front", "Achievements");
  EXPECT_EQ(services.calls,
            (std::vector<RecordingServices::Call>{RecordingServices::Of(Kind::GAMES_INITIALISE),
                                                  RecordingServices::Of(Kind::SHOW_ACHIEVEMENTS)}));
}

TEST_F(LevelLoaderTest, PanelsOpenAndCloseIndependently) {
  Started();
  Press("Front", "Play");
  EXPECT_TRUE(Shown(loader->selectAGamePanel));
  Press("Front", "HowToPlay");
  EXPECT_TRUE(Shown(loader->infoPanel));
  Press("Info", "Close");
  EXPECT_FALSE(Shown(loader->infoPanel));
  EXPECT_TRUE(Shown(loader->selectAGamePanel));
  loader->CloseInfoPanal();  // already hidden: stays hidden
  EXPECT_FALSE(Shown(loader->infoPanel));
  Press("SelectAGame", "Close");
  EXPECT_FALSE(Shown(loader->selectAGamePanel));
}

// While the front screen waits for taps it makes what the modes' boards share, one picture or
// sound a frame once its first frames are drawn, so the tap into a mode finds them made.
TEST_F(LevelLoaderTest, TheFrontScreenMakesTheModesPicturesAndSoundsOneAFrame) {
  Started();  // its first frame
  AssetWarmUp* warmUp = ui->GetComponent<AssetWarmUp>();
  ASSERT_NE(warmUp, nullptr);
  engine.RunFrames(AssetWarmUp::kFramesFirst - 1);
  EXPECT_EQ(warmUp->Made(), 0u) << "nothing in the screen's first frames";
  for (std::size_t made = 1; made <= SharedAssetMakers().size(); ++made) {
    EXPECT_EQ(engine.SecondsUntilDue(), 0) << "the frames keep coming for the next one";
    engine.RunFrames(1);
    EXPECT_EQ(warmUp->Made(), made);
  }
  EXPECT_TRUE(warmUp->Done());
  engine.RunFrames(3);
  EXPECT_EQ(warmUp->Made(), SharedAssetMakers().size()) << "and then nothing more";
  EXPECT_GT(engine.SecondsUntilDue(), 0) << "the screen may rest now";
}

// How to play draws its pieces the first time it shows, not with the front screen (most of
// the start-up went on them): each row then has its board picture.
TEST_F(LevelLoaderTest, HowToPlayDrawsItsPiecesWhenItFirstShows) {
  Started();
  auto picture = [&](const char* piece) {
    SceneObject* row = Find(*loader->infoPanel.Get(), piece);
    SceneObject* obj = row ? row->FindChild("Picture") : nullptr;
    UIImage* image = obj ? obj->GetComponent<UIImage>() : nullptr;
    EXPECT_NE(image, nullptr) << piece;
    return image ? image->sprite : nullptr;
  };
  const char* pieces[] = {"Ball", "Exit", "TimeBoost", "Teleport", "TeleportExit", "Key"};
  for (const char* piece : pieces) EXPECT_EQ(picture(piece), nullptr) << piece;
  Press("Front", "HowToPlay");
  ASSERT_TRUE(Shown(loader->infoPanel));
  for (const char* piece : pieces) EXPECT_NE(picture(piece), nullptr) << piece;
  EXPECT_EQ(picture("Ball"), BallSprite()) << "the board's own picture, drawn once for the run";
}

// Each store page the build names has its button, which opens it; one it leaves empty has
// none. The presets build both ways (dev names neither page, clang only the game's own).
TEST_F(LevelLoaderTest, StoreButtonsAreThereForTheStorePagesTheBuildNames) {
  Started();
  struct Case {
    const char* button;
    std::string url;
  };
  const Case cases[] = {{"MoreGames", DeveloperStoreUrl()}, {"RateUs", AppStoreUrl()}};
  std::vector<std::string> opened;
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SceneObject* button = Find(Object("Front"), c.button);
    if (c.url.empty()) {
      EXPECT_EQ(button, nullptr);
      EXPECT_EQ(Find(Object("Front"), std::string(c.button) + "Rim"), nullptr);
      continue;
    }
    ASSERT_NE(button, nullptr);
    ++shown;
    button->GetComponent<Button>()->Click();
    opened.push_back(c.url);
    EXPECT_EQ(engine.device().OpenedUrls(), opened);
  }
  // A lone store button is centred under Settings and About.
  if (shown == 1) {
    for (const Case& c : cases) {
      if (SceneObject* button = Find(Object("Front"), c.button)) {
        EXPECT_EQ(button->GetComponent<RectTransform>()->anchoredPosition.x, 0.0f) << c.button;
      }
    }
  }
}

TEST_F(LevelLoaderTest, EveryButtonClicks) {
  Started();
  auto* click = loader->bClick.Get();
  ASSERT_NE(click, nullptr);
  ASSERT_NE(click->clip, nullptr);
  // All but the mode buttons, which would leave the scene, and the language's, which builds
  // it again.
  std::vector<SceneObject*> buttons;
  std::vector<SceneObject*> stack{ui};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    bool rebuilds = o->Parent() && o->Parent()->name == "Language";
    if (o->GetComponent<Button>() && o->name != "Classic" && o->name != "Keys" && !rebuilds)
      buttons.push_back(o);
    for (const auto& c : o->Children()) stack.push_back(c.get());
  }
  ASSERT_GE(buttons.size(), 7u);
  for (SceneObject* b : buttons) {
    int before = click->playCount();
    b->GetComponent<Button>()->Click();
    EXPECT_EQ(click->playCount(), before + 1) << b->name;
  }
}

struct BarCase {
  float progress;
  float bar;
};

class LoadingBarTest : public LevelLoaderTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarTest, ShowsProgressOverNineTenthsClamped) {
  Started();
  auto load = std::make_shared<ScriptedLoad>();
  loader->StartTask(loader->LoadAsynchronously(load));
  EXPECT_TRUE(Shown(loader->loadingScreen));
  load->progressValue = GetParam().progress;
  engine.RunFrames(1);
  EXPECT_NEAR(loader->slider->value, GetParam().bar, 1e-6f);
  EXPECT_FLOAT_EQ(LevelLoader::BarValue(GetParam().progress), GetParam().bar);
}

INSTANTIATE_TEST_SUITE_P(Progress, LoadingBarTest,
                         ::testing::Values(BarCase{0, 0}, BarCase{0.45f, 0.5f}, BarCase{0.9f, 1},
                                           BarCase{1, 1}, BarCase{-0.2f, 0}));

TEST_F(LevelLoaderTest, ALoadDoneAtTheFirstCheckNeverSetsTheBar) {
  Started();
  loader->slider->value = 0.37f;
  auto load = std::make_shared<ScriptedLoad>();
  load->progressValue = 0.5f;
  load->done = true;
  loader->StartTask(loader->LoadAsynchronously(load));
  engine.RunFrames(2);
  EXPECT_TRUE(Shown(loader->loadingScreen));
  EXPECT_FLOAT_EQ(loader->slider->value, 0.37f);
  EXPECT_EQ(loader->TaskCount(), 0);
}

struct ModeCase {
  const char* button;
  int sceneIndex;
};

class ModeSelectTest : public LevelLoaderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSelectTest, LoadsItsModeBehindTheLoadingScreen) {
  Started();
  Press("Front", "Play");
  Press("SelectAGame", GetParam().button);
  // In the same frame: the panel is gone and the loading screen up.
  EXPECT_FALSE(Shown(loader->selectAGamePanel));
  EXPECT_TRUE(Shown(loader->loadingScreen));
  EXPECT_EQ(engine.scenes().ActiveIndex(), 0);

  // The worker has nothing to load; the scene changes once it reports done.
  engine.scenes().FinishBackgroundWork();
  ASSERT_TRUE(engine.RunUntil([&] { return engine.scenes().ActiveIndex() != 0; }, 600.0f));
  EXPECT_EQ(engine.scenes().ActiveIndex(), GetParam().sceneIndex);
  EXPECT_EQ(engine.FindRoot("FrontUI"), nullptr);
  EXPECT_NE(engine.FindRoot("Mode" + std::to_string(GetParam().sceneIndex)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSelectTest,
                         ::testing::Values(ModeCase{"Classic", kClassicSceneIndex},
                                           ModeCase{"Keys", kKeysSceneIndex}));

}  // namespace
}  // namespace tw::testing
