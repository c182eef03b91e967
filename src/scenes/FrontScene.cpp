// SPDX-License-Identifier: MIT
#include "scenes/FrontScene.h"

#include <string>
#include <tuple>

#include "base/BuildInfo.h"
#include "front/LevelLoader.h"
#include "platform/Audio.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/AboutPanel.h"
#include "scenes/AssetWarmUp.h"
#include "scenes/EditorScene.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/Palette.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Sounds.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

struct FrontBuilder {
  Engine& engine;
  ComponentHandle<LevelLoader> loader;

  // Every front-screen button clicks through the loader, then does its own thing.
  SceneObject& Button(SceneObject& parent, std::string name, std::string caption, Color fill,
                      Color ink, Vec2 anchor, Vec2 pos, Vec2 size,
                      void (*action)(LevelLoader&, int), int argument = 0,
                      float textSize = kButtonTextSize) {
    auto l = loader;
    return MakeButton(
        engine, parent, std::move(name), std::move(caption), fill, ink, anchor, pos, size,
        [l, action, argument](SceneObject&) {
          LevelLoader* front = l.Get();
          if (!front) return;
          front->ButtonClick();
          if (action) action(*front, argument);
        },
        textSize);
  }

  // A dimmed overlay with a centred card; hidden until its button opens it.
  SceneObject& Overlay(SceneObject& canvas, std::string name, Vec2 cardSize, SceneObject*& card) {
    SceneObject& overlay = Fill(engine, canvas, std::move(name));
    Paint(overlay, kShade);
    overlay.AddComponent<ClosesOnBack>();  // the back key closes it, as its Close button does
    card = &Element(engine, overlay, "Card", kCentre, {0, 0}, cardSize);
    Paint(*card, kCard, kCardRadius);
    overlay.SetActive(false);
    return overlay;
  }

  // A little board: walls, a ball and its exit, as on the first level.
  void Illustration(SceneObject& parent, Vec2 pos) {
    SceneObject& board = Element(engine, parent, "Board", kTopCentre, pos, {500, 500});
    Paint(board, kBackdrop, 40).blocksPointer = false;
    const Color wall = Color::White();
    struct Bar {
      Vec2 pos, size;
    };
    const Bar bars[] = {
        {{0, 226}, {460, 22}},    {{0, -226}, {460, 22}},  {{-226, 0}, {22, 474}},
        {{226, 0}, {22, 474}},    {{-70, 110}, {290, 22}}, {{86, 12}, {22, 218}},
        {{-120, -92}, {22, 250}}, {{60, -130}, {230, 22}},
    };
    int n = 0;
    for (const Bar& bar : bars) {
      Shape(engine, board, "Wall" + std::to_string(n++), kCentre, bar.pos, bar.size, wall, 11);
    }
    Shape(engine, board, "ExitRing", kCentre, {160, 160}, {86, 86}, palette::kExit, 43);
    Shape(engine, board, "ExitHole", kCentre, {160, 160}, {50, 50}, palette::kExitDark, 25);
    Shape(engine, board, "Ball", kCentre, {-160, -165}, {70, 70}, palette::kBall, 35);
  }
};

// The store links are real buttons: the same fill and ink as the others, with a rim so
// they read as pressable and not as greyed out. A build that names no store page has no
// button for it, and a lone one sits in the middle.
void BuildStoreLinks(FrontBuilder& b, SceneObject& screen) {
  const bool bothStores = *DeveloperStoreUrl() && *AppStoreUrl();
  for (auto [name, caption, url, x, action] :
       {std::tuple{"MoreGames", Tr("More games"), DeveloperStoreUrl(), -192.0f,
                   +[](LevelLoader&l, int) { l.MoreGames(); }},
        std::tuple{"RateUs", Tr("Rate us"), AppStoreUrl(), 192.0f,
                   +[](LevelLoader&l, int) { l.RateUs(); }}}) {
    if (!*url) continue;
    if (!bothStores) x = 0;
    Shape(b.engine, screen, std::string(name) + "Rim", kTopCentre, {x, -1646}, {368, 144},
          kCardEdge, kButtonRadius + 4);
    b.Button(screen, name, caption, kSecondary, kInk, kTopCentre, {x, -1650}, {360, 136}, action, 0,
             kBodySize);
  }
}

// The screen itself: the title over a little board, Play, the buttons of the other panels
// and the store links.
void BuildFrontScreen(FrontBuilder& b, SceneObject& canvas) {
  Engine& engine = b.engine;
  SceneObject& screen = Fill(engine, canvas, "Front");
  Paint(screen, kBackdrop);
  Label(engine, screen, "Title", "Tiltwick", kTitleSize, kInk, kTopCentre, {0, -220}, {1000, 200},
        true);
  Label(engine, screen, "Tagline", Tr("Tilt the maze. Roll the ball home."), kBodySize, kInkSoft,
        kTopCentre, {0, -430}, {1000, 70});
  b.Illustration(screen, {0, -560});
  b.Button(
      screen, "Play", Tr("Play"), kAccent, kInkDark, kTopCentre, {-162, -1140}, {460, 150},
      [](LevelLoader& l, int) { l.SelectAGameBtn(); }, 0, 72);
  // Making a level of one's own: the editor.
  b.Button(
      screen, "Make", Tr("Make"), kOpen, kInkDark, kTopCentre, {240, -1140}, {280, 150},
      [](LevelLoader& l, int index) { l.LoadLevel(index); }, kEditorScene, 64);
  b.Button(
      screen, "HowToPlay", Tr("How to play"), kSecondary, kInk, kTopCentre, {-192, -1330},
      {360, 136}, [](LevelLoader& l, int) { l.InfoButton(); }, 0, kBodySize);
  b.Button(
      screen, "Achievements", Tr("Achievements"), kSecondary, kInk, kTopCentre, {192, -1330},
      {360, 136}, [](LevelLoader& l, int) { l.ToAchievement(); }, 0, kBodySize);
  // Settings and About open panels of their own, built outside the loader.
  for (auto [name, caption, x, open] :
       {std::tuple{"Settings", Tr("Settings"), -192.0f, &OpenSettings},
        std::tuple{"About", Tr("About"), 192.0f, &OpenAbout}}) {
    MakeButton(
        engine, screen, name, caption, kSecondary, kInk, kTopCentre, {x, -1490}, {360, 136},
        [l = b.loader, c = ObjectHandle(canvas), open = open](SceneObject&) {
          if (LevelLoader* front = l.Get()) front->ButtonClick();
          if (SceneObject* canvasObj = c.Get()) open(*canvasObj);
        },
        kBodySize);
  }
  BuildStoreLinks(b, screen);
}

// Mode select: one button per mode, each loading its scene.
SceneObject& BuildModeSelect(FrontBuilder& b, SceneObject& canvas) {
  Engine& engine = b.engine;
  SceneObject* card = nullptr;
  SceneObject& modes = b.Overlay(canvas, "SelectAGame", {900, 1060}, card);
  Label(engine, *card, "Heading", Tr("Choose a mode"), kHeadingSize, kInk, kTopCentre, {0, -70},
        {820, 130}, true);
  b.Button(
      *card, "Classic", Tr("Classic"), kAccent, kInkDark, kTopCentre, {0, -250}, {720, 150},
      [](LevelLoader& l, int index) { l.LoadLevel(index); }, kClassicSceneIndex, 64);
  Label(engine, *card, "ClassicInfo", Tr("Reach the exit before time runs out"), kSmallSize,
        kInkSoft, kTopCentre, {0, -412}, {880, 56});
  b.Button(
      *card, "Keys", Tr("Keys"), kKeysMode, kInkDark, kTopCentre, {0, -520}, {720, 150},
      [](LevelLoader& l, int index) { l.LoadLevel(index); }, kKeysSceneIndex, 64);
  Label(engine, *card, "KeysInfo", Tr("Take the key to open the exit"), kSmallSize, kInkSoft,
        kTopCentre, {0, -682}, {880, 56});
  b.Button(*card, "Close", Tr("Close"), kSecondary, kInk, kBottomCentre, {0, 60}, {420, 136},
           [](LevelLoader& l, int) { l.CloseSelectAGBtn(); });
  return modes;
}

// How to play: the pieces as the board draws them, the controls of this device, the modes.
SceneObject& BuildHowToPlay(FrontBuilder& b, SceneObject& canvas) {
  SceneObject* card = nullptr;
  SceneObject& info = b.Overlay(canvas, "Info", {980, 1720}, card);
  FillHowToPlay(b.engine, *card);
  b.Button(*card, "Close", Tr("Close"), kSecondary, kInk, kBottomCentre, {0, 60}, {420, 136},
           [](LevelLoader& l, int) { l.CloseInfoPanal(); });
  return info;
}

struct LoadingScreen {
  SceneObject& screen;
  Slider& bar;
};

// Loading: covers everything until the new scene replaces this one; hidden until then.
LoadingScreen BuildLoadingScreen(Engine& engine, SceneObject& canvas) {
  SceneObject& loading = Fill(engine, canvas, "Loading");
  Paint(loading, kBackdrop);
  Label(engine, loading, "Title", "Tiltwick", kHeadingSize, kInk, kCentre, {0, 160}, {1000, 130},
        true);
  Label(engine, loading, "Text", Tr("Loading..."), kBodySize, kInkSoft, kCentre, {0, 40},
        {1000, 70});
  SceneObject& bar = Element(engine, loading, "Bar", kCentre, {0, -60}, {720, 40});
  Slider& slider = bar.AddComponent<Slider>();
  slider.backgroundColor = kCard;
  slider.fillColor = kAccent;
  loading.SetActive(false);
  return {loading, slider};
}

}  // namespace

void BuildFrontScene(Engine& engine) {
  // As in the modes: it also fills whatever of a taller or wider screen the game does not.
  engine.mainCamera().backgroundColor = palette::kBackground;
  UICanvas ui = MakeUICanvas(engine, "FrontUI");
  SceneObject& canvas = ui.object;

  SceneObject& loaderObj = engine.CreateObject("LevelLoader");
  loaderObj.SetParent(&canvas, false);
  LevelLoader& loader = loaderObj.AddComponent<LevelLoader>();
  loader.bClick = &ui.click;
  FrontBuilder b{engine, &loader};

  // Bottom to top: what is built later draws over what came before.
  BuildFrontScreen(b, canvas);
  loader.selectAGamePanel = BuildModeSelect(b, canvas);
  loader.infoPanel = BuildHowToPlay(b, canvas);
  // Settings and About, over everything but the loading screen.
  BuildSettingsPanel(engine, canvas, ComponentHandle<AudioSource>(&ui.click));
  BuildAboutPanel(engine, canvas, ComponentHandle<AudioSource>(&ui.click));
  LoadingScreen loading = BuildLoadingScreen(engine, canvas);
  loader.loadingScreen = loading.screen;
  loader.slider = &loading.bar;

  // Escape or a phone's back closes the open panel; on the bare front screen it does nothing.
  canvas.AddComponent<BackKey>();
  // What a mode's board and sounds need, made while the player looks at this screen.
  canvas.AddComponent<AssetWarmUp>();
}

}  // namespace tw
