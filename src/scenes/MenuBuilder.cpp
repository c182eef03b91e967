// SPDX-License-Identifier: MIT
#include "scenes/MenuBuilder.h"

#include "front/ButtonClick.h"
#include "menu/LockedNudge.h"
#include "menu/MenuView.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/UiStyle.h"

namespace tw {

using namespace ui;

// Makes the shared parts of a mode scene's UI and the actions its buttons run. Panel lays down a
// backdrop, heading and legend, and the panel builders add their own content, wrapping each tap
// action through Button. The actions hold handles and look the menu up through MenuOn only when
// tapped, because BuildModeUI adds the MenuView to the canvas after the panels and their buttons
// exist. A handle that has gone empty by then skips the step that needs it.
MenuView* MenuOn(const ObjectHandle& canvas) {
  SceneObject* c = canvas.Get();
  return c ? c->GetComponent<MenuView>() : nullptr;
}

void ClickSound(SceneObject& button) {
  if (auto* click = button.GetComponent<ButtonClick>()) click->ButtonClickSound();
}

SceneObject& MenuBuilder::Button(SceneObject& parent, std::string name, std::string caption,
                                 Color fill, Color ink, Vec2 anchor, Vec2 pos, Vec2 size,
                                 Action action) {
  // The click comes before the action, which may hide the panel the button sits on. An empty
  // action is allowed: calling an empty std::function would throw, hence the test.
  auto onClick = [action = std::move(action)](SceneObject& self) {
    ClickSound(self);
    if (action) action(self);
  };
  SceneObject& obj = MakeButton(engine, parent, std::move(name), std::move(caption), fill, ink,
                                anchor, pos, size, onClick);
  obj.AddComponent<ButtonClick>().click = click;
  return obj;
}

MenuBuilder::Action MenuBuilder::Home() {
  // Copied to a local so that the lambda holds the handle itself and not `this`: the builder is a
  // local of BuildModeUI and is gone by the first tap.
  auto g = gameHandle;
  return [g](SceneObject&) {
    if (g) g->MainScreen();
  };
}

MenuBuilder::Action MenuBuilder::ToLevels() {
  return [c = canvasHandle](SceneObject& panel) {
    panel.SetActive(false);
    if (MenuView* menu = MenuOn(c)) {
      if (SceneObject* levels = menu->selectLevel.Get()) levels->SetActive(true);
    }
  };
}

MenuBuilder::Action MenuBuilder::PlayFromGrid(int step, bool fallBackToLevels) {
  auto c = canvasHandle;
  return [c, step, fallBackToLevels](SceneObject& self) {
    MenuView* menu = MenuOn(c);
    if (!menu) return;
    // After level 4, step 1 asks for button 5 and step 0 for button 4 again. A negative LastLevel
    // means there is no level to count from.
    SceneObject* button =
        menu->LastLevel() < 0 ? nullptr : menu->LevelButton(menu->LastLevel() + step);
    // Only a level the grid offers to play: a locked one is not started from here either.
    if (button && button->GetComponent<LockedNudge>()) button = nullptr;
    if (button) {
      menu->PlayLevel(*button);
    } else if (fallBackToLevels && self.Parent()) {
      // Nothing left to play next: show the level list instead of this panel.
      self.Parent()->SetActive(false);
      if (SceneObject* levels = menu->selectLevel.Get()) levels->SetActive(true);
    }
  };
}

SceneObject& MenuBuilder::Panel(std::string name, std::string heading, Color headingColor) {
  SceneObject& panel = Fill(engine, canvas, std::move(name));
  Paint(panel, kBackdrop);
  // Added without a `close`: the panel's builder sets it, as BuildLevelSelectPanel does with Home.
  panel.AddComponent<ClosesOnBack>();
  Label(engine, panel, "Heading", std::move(heading), kHeadingSize, headingColor, kTopCentre,
        {0, -150}, {1040, 130}, true);
  Legend(panel);
  return panel;
}

void MenuBuilder::GridHeading(SceneObject& panel) {
  Label(engine, panel, "GridHeading", Tr("Levels"), kSmallSize, kInkSoft, kTopCentre,
        {0, -(kGridTop - 70)}, {600, 56});
}

void MenuBuilder::Legend(SceneObject& panel) {
  SceneObject& legend = Element(engine, panel, "Legend", kBottomCentre, {0, 150}, {1000, 90});
  const float x[3] = {-330, -20, 290};
  // Object names use the untranslated words, so they stay the same in every language; Tr is
  // applied only to the caption.
  const char* words[3] = {TrMark("Done"), TrMark("Next"), TrMark("Locked")};
  for (int i = 0; i < 3; ++i) {
    SceneObject& chip =
        Shape(engine, legend, std::string("Key") + words[i], kCentre, {x[i] - 60, 0}, {64, 52},
              i == 0 ? kAccent : (i == 1 ? kOpenDeep : kLocked), 14);
    if (i == 0) Check(chip, {0, 0}, kSmallSize, kInkDark);
    if (i == 2) Lock(chip, {0, 0}, 0.75f);
    Text& word = Label(engine, legend, std::string("Word") + words[i], Tr(words[i]), kSmallSize,
                       kInkSoft, kCentre, {x[i] + 87, 0}, {200, 60});
    word.alignment = TextAlign::LEFT;
  }
}

void MenuBuilder::Check(SceneObject& parent, Vec2 pos, float size, Color color) {
  Label(engine, parent, "Check", "\u2714", size, color, kCentre, pos, {size * 1.2f, size * 1.2f},
        true);
}

// The order matters, as later shapes draw over earlier ones. At s = 1 the body reaches up to y = 5
// and covers the lower ends of the shackle (-6) and its hole (-2). The hole is painted kLocked, so
// the padlock needs a background of that colour.
void MenuBuilder::Lock(SceneObject& parent, Vec2 pos, float s) {
  Shape(engine, parent, "Shackle", kCentre, {pos.x, pos.y + 9 * s}, {26 * s, 30 * s}, kLockedInk,
        13 * s);
  Shape(engine, parent, "ShackleHole", kCentre, {pos.x, pos.y + 8 * s}, {13 * s, 20 * s}, kLocked,
        6.5f * s);
  Shape(engine, parent, "Body", kCentre, {pos.x, pos.y - 8 * s}, {36 * s, 26 * s}, kLockedInk,
        6 * s);
}

}  // namespace tw
