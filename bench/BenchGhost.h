// SPDX-License-Identifier: MIT
// A ghost for the benchmarks of play: the way through the level in play (replay/WayRun.h)
// kept as its best run, so that from the level's next start a ghost follows it, as one
// follows a player's best run. The way is a run the game could have recorded: places at
// the recorder's rate along the corridors, the whole length of the level.
#pragma once

#include <vector>

#include "maps/MapDecoder.h"
#include "menu/MenuView.h"
#include "pieces/Ball.h"
#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "play/GameView.h"
#include "replay/RunRecording.h"
#include "replay/WayRun.h"
#include "solver/BoardReader.h"

namespace tw {

inline GameView* LevelInPlay(Engine& engine) {
  SceneObject* root = engine.FindRoot("Level");
  return root ? root->GetComponent<GameView>() : nullptr;
}

// Keeps the way through the level in play as its best run (in the menu's store: memory,
// for a benchmark's platform without a data directory). False when there is no level in
// play or it has no way.
inline bool KeepWayAsBestRun(Engine& engine) {
  GameView* game = LevelInPlay(engine);
  auto* menu = game ? dynamic_cast<MenuView*>(game->menu.Get()) : nullptr;
  const auto* decoder = game ? game->GetComponent<MapDecoder>() : nullptr;
  if (!menu || !decoder) return false;
  const int level = game->CurrentLevel();
  const auto& map = game->maps[static_cast<std::size_t>(level)];
  if (!map) return false;
  const BoardGeometry geometry = GeometryOf(*decoder);
  std::vector<Vec2> places;
  SceneObject& root = game->gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (child.IsDestroyPending() || !child.GetComponent<Ball>()) continue;
    places.push_back(geometry.ToCell(child.Position().XY()));
  }
  auto run = WayRun(ReadBoard(root, *decoder), places, game->mode(), MapChecksum(*map));
  if (!run || run->events.empty()) return false;
  return menu->Runs().Put(game->mode(), level, run) || menu->BestRun(level) != nullptr;
}

// The ghost setting on or off; from the level's next start.
inline void SetGhost(Engine& engine, bool on) {
  PlayerSettings settings = engine.settings();
  settings.ghost = on;
  ApplyPlayerSettings(engine, settings);
}

}  // namespace tw
