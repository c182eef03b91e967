// SPDX-License-Identifier: MIT
#include "scenes/SharedLevel.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "maps/MapLimits.h"
#include "maps/RealColor.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PngFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Quote.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "play/GameView.h"
#include "scenes/BoardDecoder.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/MyLevels.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

// The phone the game is drawn for: the fit the validator's screen checks assume.
constexpr int kDesignWidth = 1080;
constexpr int kDesignHeight = 1920;

// One matching pixel is enough, and the scan stops there. The comparison uses the rounded colour,
// not the raw pixel value. A map without pixels gives false.
bool HoldsKey(const Image& map) {
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      if (RealColor::GetRoundedPixelColor(map.GetPixel(x, y)) == RealColor::cyan) return true;
    }
  }
  return false;
}

// Depth first, with the object itself tested before its children, so the first match in tree order
// wins. Null when nothing in the subtree has the name.
SceneObject* FindIn(SceneObject& obj, const char* name) {
  if (obj.name == name) return &obj;
  for (const auto& child : obj.Children()) {
    if (SceneObject* hit = FindIn(*child, name)) return hit;
  }
  return nullptr;
}

// Unlike FindIn, this goes on after a match and also looks below it, so several objects with the
// same name are all handed to `f`.
template <class F>
void ForEachNamed(SceneObject& obj, const char* name, const F& f) {
  if (obj.name == name) f(obj);
  for (const auto& child : obj.Children()) ForEachNamed(*child, name, f);
}

// Looks at the root objects alone, not at their children. Null when no root carries a menu, which
// the callers here test for.
MenuView* FindMenu(Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (auto* menu = root->GetComponent<MenuView>()) return menu;
  }
  return nullptr;
}

}  // namespace

// Whatever does not look like a link is taken as a file path. On the file path the level is built
// in a local and moved to `out` at the end, so a failed read leaves `out` as it was.
bool ReadSharedLevel(const std::string& linkOrPath, SharedLevel& out, std::string& error) {
  if (LooksLikeLevelLink(linkOrPath)) return ReadLevelLink(linkOrPath, out, error);
  SharedLevel level;
  if (!LoadPng(linkOrPath, level.map, error)) return false;
  if (level.map.empty()) {
    error = Quoted(linkOrPath) + ": the map has no pixels";
    return false;
  }
  // The piece limit comes before the key scan and before any decoding, so an oversized map is
  // turned away with its reason early.
  if (!CheckPieceLimit(level.map, linkOrPath, error)) return false;
  level.mode = HoldsKey(level.map) ? Mode::TWO : Mode::ONE;
  out = std::move(level);
  return true;
}

// Stops at the first finding of severity ERROR and formats that one. `error` is left alone when
// the level passes, so callers must go by the return value.
bool CheckSharedLevel(Engine& engine, const SharedLevel& level, std::string& error) {
  const BoardDecoder decoder(engine, level.mode);
  const ValidationReport report = ValidateMap(decoder, level.map);
  for (const Finding& finding : report.findings) {
    if (finding.severity != Severity::ERROR) continue;
    const std::string name = level.map.name().empty() ? "the level" : level.map.name();
    error = FormatFinding(name, finding, level.map.height());
    return false;
  }
  return true;
}

bool CheckSharedLevelAlone(const SharedLevel& level, std::string& error) {
  Engine scratch;
  Camera& camera = scratch.mainCamera();
  camera.pixelWidth = kDesignWidth;
  camera.pixelHeight = kDesignHeight;
  // 1920 / 100 * 0.5 = 9.6, half the design height at 100 pixels to a unit. The camera has to be
  // set before the check, because the screen checks depend on its fit.
  camera.orthographicSize = static_cast<float>(kDesignHeight) / 100.0f * 0.5f;
  return CheckSharedLevel(scratch, level, error);
}

bool LoadSharedLevel(Engine& engine, const std::string& linkOrPath, SharedLevel& out,
                     std::string& error) {
  SharedLevel level;
  // The short circuit matters: a level that could not be read is not validated, and its read error
  // is the one reported. `out` is written only after both steps pass.
  if (!ReadSharedLevel(linkOrPath, level, error) || !CheckSharedLevel(engine, level, error)) {
    return false;
  }
  out = std::move(level);
  return true;
}

namespace {

// "Keep in My levels" on the panels shown after a level from outside, under its grid's one
// button; once kept, it says so, and the time of a win before it is the level's best.
void OfferToKeep(Engine& engine, Mode mode, const Image& map, int timeLimit) {
  // The three buttons' handlers share this one string and one copy of the map. The name set when
  // the level is kept is therefore common to them, and the map lives as long as the handlers do.
  auto kept = std::make_shared<std::string>();
  auto image = std::make_shared<const Image>(map);
  for (const char* name : {"LevelComplete", "OutOfTime", "SelectLevel"}) {
    SceneObject* panel = nullptr;
    for (const auto& root : engine.Roots()) {
      if ((panel = FindIn(*root, name))) break;
    }
    // A scene without one of these panels simply gets no button for it.
    if (!panel) continue;
    ui::MakeButton(
        engine, *panel, "KeepShared", Tr("Keep in My levels"), ui::kOpen, ui::kInkDark,
        ui::kTopCentre, {0, -1010}, {640, 130},
        [mode, timeLimit, kept, image](SceneObject& button) {
          Engine& e = Engine::Current();
          std::string error;
          const bool done = PlayerLevels(e).Keep(*image, mode, timeLimit, *kept, error);
          if (!done) std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
          // The win that came before keeping it is the player's first best time on it.
          MenuView* menu = FindMenu(e);
          // The level is the single one of its pack, so its record is under index 0. A value of 0
          // means no win yet, and then nothing is recorded below.
          const int best = menu ? menu->Records().GetInt(BestTimeKey(mode, 0)) : 0;
          std::string unsaved;
          if (done && best > 0 && !PlayerLevels(e).RecordWin(mode, *kept, best, unsaved)) {
            std::fprintf(stderr, "tiltwick: %s\n", unsaved.c_str());
          }
          // Every panel's button says what happened.
          for (const auto& root : e.Roots()) {
            ForEachNamed(*root, "KeepShared", [&](SceneObject& b) {
              if (SceneObject* caption = b.FindChild("Caption")) {
                caption->GetComponent<Text>()->text = done ? Tr("Kept in My levels") : error;
              }
              // After a failure the button stays active, so the player can press again. After
              // success the buttons on all the panels go inactive together, which prevents keeping
              // the level twice.
              b.GetComponent<Button>()->interactable = !done;
            });
          }
          (void)button;
        },
        ui::kBodySize);
  }
}

// Opens the pack's one level on the scene's first frame, once the menu has built its grid,
// as a tap on its button would; then it is done.
class OpensTheLevel : public Behaviour<OpensTheLevel> {
 public:
  // Destroys its object whether or not a menu and button were found, so there is one attempt and a
  // later frame does not reopen the level.
  void Update() override {
    Engine& engine = Engine::Current();
    if (MenuView* menu = FindMenu(engine)) {
      if (SceneObject* button = menu->LevelButton(0)) menu->PlayLevel(*button);
    }
    engine.Destroy(gameObject());
  }
};

void LoadSharedScene(Engine& engine, Mode mode, std::shared_ptr<LevelPack> pack, int homeScene = 0,
                     bool openAtOnce = false, std::shared_ptr<PreferenceStore> records = nullptr) {
  SceneDefinition def;
  def.name = "shared level";
  // The mode's own steps, with this pack in place of the mode's.
  def.loadSteps = ModeLoadSteps(mode);
  // The first step is the one that supplies the pack, so replacing it relies on that order in
  // ModeLoadSteps. The captured pointer keeps the pack alive for as long as the scene definition
  // holds this step.
  def.loadSteps.front() = [pack](SceneAssets& assets) { assets = pack; };
  def.build = [mode, homeScene, openAtOnce, records](Engine& e, const SceneAssets& assets) {
    BuildModeScene(e, mode, *static_cast<const LevelPack*>(assets.get()));
    if (MenuView* menu = FindMenu(e)) menu->KeepRecordsApart(records);
    for (const auto& root : e.Roots()) {
      if (auto* game = root->GetComponent<GameView>()) game->homeScene = homeScene;
    }
    if (openAtOnce) e.CreateObject("OpensTheLevel").AddComponent<OpensTheLevel>();
    // A level from outside (not the editor's own): the panels after it offer to keep it.
    const auto& shared = *static_cast<const LevelPack*>(assets.get());
    // A problem pack has no maps and fails the size test, so its screen makes no offer. `levels`
    // and `maps` run in parallel, so the front entry holds the time limit of map 0.
    if (homeScene == 0 && shared.maps.size() == 1 && shared.maps[0]) {
      OfferToKeep(e, mode, *shared.maps[0], shared.levels.front().timeLimit);
    }
  };
  // The definition must be registered before the load, which finds it by this index.
  engine.scenes().Register(kSharedLevelScene, std::move(def));
  engine.scenes().Load(kSharedLevelScene);
}

}  // namespace

// The map is copied into the pack, so the caller's level need not outlive the call. The scene is
// loaded without `openAtOnce`, because the level is opened here directly and the result returned.
bool OpenSharedLevel(Engine& engine, const SharedLevel& level) {
  auto pack = std::make_shared<LevelPack>();
  pack->levels.push_back(
      {level.map.name().empty() ? "shared.png" : level.map.name(), level.timeLimit});
  pack->maps.push_back(std::make_shared<Image>(level.map));
  LoadSharedScene(engine, level.mode, std::move(pack));
  return OpenLevel(engine, 0);
}

// The scene has not changed yet when this returns, so the level cannot be opened here. Passing
// true for `openAtOnce` leaves that to OpensTheLevel, and no success is reported back.
void PlaySharedLevelNow(Engine& engine, const SharedLevel& level, int homeScene,
                        std::shared_ptr<PreferenceStore> records) {
  auto pack = std::make_shared<LevelPack>();
  pack->levels.push_back(
      {level.map.name().empty() ? "shared.png" : level.map.name(), level.timeLimit});
  pack->maps.push_back(std::make_shared<Image>(level.map));
  LoadSharedScene(engine, level.mode, std::move(pack), homeScene, true, std::move(records));
}

// The pack carries a reason and no levels, so there is nothing to open after the load.
void ShowSharedLevelProblem(Engine& engine, Mode mode, const std::string& reason) {
  auto pack = std::make_shared<LevelPack>();
  pack->error = reason;
  LoadSharedScene(engine, mode, std::move(pack));
}

void OpenDropped(Engine& engine) {
  const std::vector<std::string> dropped = engine.input().TakeDropped();
  if (dropped.empty()) return;
  SharedLevel level;
  std::string error;
  if (LoadSharedLevel(engine, dropped.back(), level, error) && OpenSharedLevel(engine, level)) {
    return;
  }
  // OpenSharedLevel returns false without a reason, unlike LoadSharedLevel, so one is supplied
  // here.
  if (error.empty()) error = "the level scene did not open the level";
  std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
  // If loading failed, `level` was never written and its mode is still the default one. If only
  // opening failed, it is the mode of the dropped level.
  ShowSharedLevelProblem(engine, level.mode, error);
}

}  // namespace tw
