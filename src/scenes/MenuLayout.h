// SPDX-License-Identifier: MIT
// The UI of a mode scene, built by code: the canvas with the menu controller, the title,
// level-select, level-complete and out-of-time panels, the level grid and its three button
// templates, the clock's label, the in-play controls, the pause panel and (mode one) the
// floating out-of-time text. It wires the menu and the level controller to each other.
#pragma once

#include <string>

#include "platform/Handle.h"

namespace tw {

class Engine;
class GameView;
class MenuView;
class TimeCounter;

struct ModeUI {
  ObjectHandle canvas;
  ComponentHandle<MenuView> menu;
  ComponentHandle<TimeCounter> clock;
  ObjectHandle returnMenu;  // the in-play controls: back to the levels, pause
  ObjectHandle pauseMenu;
};

// Builds the UI for `game`'s scene, in its mode, and sets game.menu, game.timeCounter,
// game.returnMenu and game.pauseMenu. The menu is added last so that its first-frame setup, which
// hides the clock and the in-play controls, runs after theirs. A `packError` (why the level pack
// could not be read) is shown where the level grid would be.
ModeUI BuildModeUI(Engine& engine, GameView& game, const std::string& packError = {});

}  // namespace tw
