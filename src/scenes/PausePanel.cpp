// SPDX-License-Identifier: MIT
#include "scenes/PausePanel.h"

#include "front/ButtonClick.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/LeavePanel.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiStyle.h"

namespace tw {

using namespace ui;

// Builds the pause overlay and the mode's settings panel from one MenuBuilder. The overlay is
// returned hidden, for the caller to show. Resume and the back key both end in ResumeGame and
// Restart acts at once, while Home and Levels go through AskingFirst. The handlers written here
// test their game or canvas handle before using it, so one that outlives its target does nothing.
SceneObject& BuildPausePanel(MenuBuilder& b) {
  Engine& engine = b.engine;
  auto g = b.gameHandle;
  SceneObject& pause = Fill(engine, b.canvas, "Pause");
  Paint(pause, kShade);
  pause.AddComponent<ClosesOnBack>().close = [g](SceneObject&) {
    if (g) g->ResumeGame();
  };
  // Low on the screen, where a thumb holding the phone reaches: Resume at the bottom, Restart
  // over it, the ways out (which ask first) and Settings above them.
  SceneObject& card = Element(engine, pause, "Card", kBottomCentre, {0, 60}, {800, 1172});
  Paint(card, kCard, kCardRadius);
  Label(engine, card, "Heading", Tr("Paused"), kHeadingSize, kInk, kTopCentre, {0, -70}, {700, 130},
        true);
  // The rows step down by 176, a button of 136 and a gap of 40, from -250 to -954. Another row
  // needs the card that much taller.
  b.Button(card, "Settings", Tr("Settings"), kSecondary, kInk, kTopCentre, {0, -250}, {600, 136},
           [c = b.canvasHandle](SceneObject&) {
             if (SceneObject* canvas = c.Get()) OpenSettings(*canvas);
           });
  b.Button(card, "Home", Tr("Home"), kSecondary, kInk, kTopCentre, {0, -426}, {600, 136},
           AskingFirst(b.canvasHandle, b.Home()));
  b.Button(card, "Levels", Tr("Levels"), kSecondary, kInk, kTopCentre, {0, -602}, {600, 136},
           AskingFirst(b.canvasHandle, [g](SceneObject&) {
             if (g) g->ReturnMenu();
           }));
  b.Button(card, "Restart", Tr("Restart"), kSecondary, kInk, kTopCentre, {0, -778}, {600, 136},
           [g](SceneObject&) {
             if (g) g->RestartLevel();
           });
  SceneObject& resume = b.Button(card, "Resume", Tr("Resume"), kAccent, kInkDark, kTopCentre,
                                 {0, -954}, {600, 136}, [g](SceneObject&) {
                                   if (g) g->ResumeGame();
                                 });
  resume.GetComponent<Button>()->focusFirst = true;
  pause.SetActive(false);
  return pause;
}

// The hook gives each button passed to it the menu's click sound. It copies the handle, so it
// doesn't depend on `b` when it runs.
void BuildModeSettings(MenuBuilder& b) {
  BuildSettingsPanel(b.engine, b.canvas, b.click, [click = b.click](SceneObject& button) {
    button.AddComponent<ButtonClick>().click = click;
  });
}

}  // namespace tw
