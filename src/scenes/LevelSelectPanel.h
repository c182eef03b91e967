// SPDX-License-Identifier: MIT
// The level-select panel over the grid: the mode's name, how far the player has come and
// the stars won, the way home, and, for a pack that could not be read, why.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/UI.h"
#include "scenes/MenuBuilder.h"

namespace tw {

// "12 of 60 complete" under the level-select heading, kept up to date from the menu.
class ProgressLabel : public Behaviour<ProgressLabel> {
 public:
  ComponentHandle<MenuView> menu;
  ComponentHandle<GameView> game;
  ComponentHandle<Text> starsLabel;  // the stars won, beside a star

  void Update() override;
};

struct LevelSelectPanel {
  SceneObject& panel;
  ProgressLabel& progress;  // for the menu, once there is one
};

// The panel, named "SelectLevel"; `packError` (may be empty) is shown where the grid would be.
LevelSelectPanel BuildLevelSelectPanel(MenuBuilder& b, const std::string& packError);

}  // namespace tw
