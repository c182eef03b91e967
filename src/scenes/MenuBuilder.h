// SPDX-License-Identifier: MIT
// What every builder of a mode scene's UI shares: the engine, the level controller, the
// canvas and its sounds, and the pieces the panels are made of (buttons that click through
// the mode's click sound, the full-screen menu panel with its legend, the check mark and
// the padlock). The panels themselves each have their builder (LevelSelectPanel.h,
// ResultPanels.h, LevelGridPanel.h, InPlayHud.h, PausePanel.h), called from BuildModeUI.
#pragma once

#include <functional>
#include <string>

#include "platform/Audio.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace tw {

class Engine;
class SceneObject;
class GameView;
class MenuView;

// Where the level grid starts, measured down from the top of the screen; each panel's
// header stays above it so the grid is usable in every menu style.
inline constexpr float kGridTop = 600;
inline constexpr float kGridHeight = 930;

// The menu on `canvas`, or nothing once the canvas is gone.
MenuView* MenuOn(const ObjectHandle& canvas);

// Plays a button's click, through the ButtonClick every mode button carries.
void ClickSound(SceneObject& button);

struct MenuBuilder {
  using Action = std::function<void(SceneObject&)>;

  Engine& engine;
  GameView& game;
  ComponentHandle<GameView> gameHandle;
  SceneObject& canvas;
  ObjectHandle canvasHandle;
  ComponentHandle<AudioSource> click;
  ComponentHandle<AudioSource> lockedKnock;  // a tap on a locked level

  // A button that plays the click, then does `action`.
  SceneObject& Button(SceneObject& parent, std::string name, std::string caption, Color fill,
                      Color ink, Vec2 anchor, Vec2 pos, Vec2 size, Action action);

  // Back to the front screen.
  Action Home();
  // Closes the panel it is given and shows the level list.
  Action ToLevels();
  // Plays a level through its grid button, as a tap on that button would: `step` levels on
  // from the one just played (Retry 0, Next 1).
  Action PlayFromGrid(int step, bool fallBackToLevels);

  // A full-screen menu panel: the backdrop, the heading and, under it, the legend of the
  // grid at the bottom of the screen.
  SceneObject& Panel(std::string name, std::string heading, Color headingColor);
  // The "Levels" line over the grid, under a panel's own content.
  void GridHeading(SceneObject& panel);

  void Check(SceneObject& parent, Vec2 pos, float size, Color color);
  // A padlock drawn from three rounded shapes: shackle, the hole in it, and the body.
  void Lock(SceneObject& parent, Vec2 pos, float s);

 private:
  void Legend(SceneObject& panel);
};

}  // namespace tw
