// SPDX-License-Identifier: MIT
#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "platform/SceneLoader.h"
#include "scenes/EditorScene.h"
#include "scenes/FrontScene.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"

namespace tw {

namespace {

// Both mode scenes share this recipe: load steps chosen by mode prepare the assets, then the build
// step reads them as a LevelPack.
SceneDefinition ModeSceneDefinition(Mode mode, const char* name) {
  SceneDefinition def;
  def.name = name;
  def.loadSteps = ModeLoadSteps(mode);
  def.build = [mode](Engine& engine, const SceneAssets& assets) {
    // The cast is unchecked, so the mode's load steps must leave a LevelPack in the assets.
    BuildModeScene(engine, mode, *static_cast<const LevelPack*>(assets.get()));
  };
  return def;
}

}  // namespace

void RegisterScenes(Engine& engine) {
  SceneDefinition front;
  front.name = "front screen";
  front.build = [](Engine& e, const SceneAssets&) { BuildFrontScene(e); };
  // The settings panel reloads index 0 by its own constant after a language change, so the two
  // must agree.
  engine.scenes().Register(0, front);
  engine.scenes().Register(1, ModeSceneDefinition(Mode::ONE, "classic"));
  engine.scenes().Register(2, ModeSceneDefinition(Mode::TWO, "keys"));
  SceneDefinition editor;
  editor.name = "editor";
  editor.build = [](Engine& e, const SceneAssets&) { BuildEditorScene(e); };
  engine.scenes().Register(kEditorScene, editor);
}

}  // namespace tw
