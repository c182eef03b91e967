// SPDX-License-Identifier: MIT
#include "scenes/ModeScene.h"

#include <cstdio>

#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "play/GameView.h"
#include "play/PauseControl.h"
#include "scenes/AssetWarmUp.h"
#include "scenes/BoardLevel.h"
#include "scenes/LevelPack.h"
#include "scenes/MenuLayout.h"
#include "scenes/Palette.h"
#include "scenes/Pictures.h"
#include "scenes/Sounds.h"
#include "scenes/Templates.h"
#include "scenes/TouchSteerLayout.h"
#include "scenes/WatchControls.h"

namespace tw {

std::vector<LoadStep> ModeLoadSteps(Mode mode) {
  std::vector<LoadStep> steps;
  steps.push_back([mode](SceneAssets& assets) {
    auto pack = std::make_shared<LevelPack>();
    std::string error;
    if (!LoadLevelPack(PackDirectory(mode == Mode::TWO), *pack, error)) {
      std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
      *pack = LevelPack{};
      pack->error = error;
    }
    assets = pack;
  });
  // Pictures and sounds are made once and shared: making them during the load, one a step,
  // keeps the scene's build short and the loading bar moving (the front screen has usually
  // made them already).
  for (auto make : SharedAssetMakers()) steps.push_back([make](SceneAssets&) { make(); });
  return steps;
}

void BuildModeScene(Engine& engine, Mode mode, const LevelPack& pack) {
  engine.mainCamera().backgroundColor = palette::kBackground;
  BoardTemplates templates = CreateBoardTemplates(engine, mode);

  // The level controller sits beside the decoder it builds its levels with.
  SceneObject& levelRoot = CreateBoardLevel(engine, mode, templates).root;
  auto& game = levelRoot.AddComponent<GameView>(mode);
  game.maps = pack.maps;
  game.timeLimits = pack.TimeLimits();
  game.parTimes = pack.ParTimes();
  game.timeBoostAmount = pack.timeBoostAmount;
  game.ghostTemplate = MakeGhostTemplate(engine);

  BuildModeUI(engine, game, pack.error);
  BuildTouchSteer(engine, game);

  SceneObject& keys = engine.CreateObject("Pause keys");
  keys.AddComponent<PauseControl>().game = ComponentHandle<GameView>(game);
}

bool OpenLevel(Engine& engine, int index) {
  // The menu builds its grid before its first frame; a frame of no game time gets there.
  engine.Frame(0);
  for (const auto& root : engine.Roots()) {
    auto* menu = root->GetComponent<MenuView>();
    if (!menu) continue;
    SceneObject* button = menu->LevelButton(index);
    if (!button) return false;
    menu->PlayLevel(*button);
    return true;
  }
  return false;
}

}  // namespace tw
