// SPDX-License-Identifier: MIT
#include "scenes/LevelGridPanel.h"

#include <string>
#include <utility>

#include "front/ButtonClick.h"
#include "menu/LockedNudge.h"
#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/LevelNumber.h"
#include "scenes/LevelStars.h"
#include "scenes/Pictures.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

constexpr float kFirstRowY = -48;  // the first row's centre, below the grid's top edge

enum class Mark { NONE, DONE, LOCKED };

// A level-button template: the shape and colour of its status, its number (LevelNumber
// writes it from the clone's name), and for playable levels the binding to PlayLevel.
SceneObject& LevelTemplate(MenuBuilder& b, std::string name, Color fill, Color ink, bool playable,
                           Mark mark) {
  Engine& engine = b.engine;
  SceneObject& tpl = engine.CreateTemplate(std::move(name));
  auto& rect = tpl.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = kTopCentre;
  rect.pivot = kCentre;
  rect.sizeDelta = kLevelButtonSize;
  tpl.SetLocalPosition({0, kFirstRowY, 0});
  Paint(tpl, fill, kLevelButtonRadius);
  if (playable) {
    auto c = b.canvasHandle;
    tpl.AddComponent<Button>().onClick = [c](SceneObject& self) {
      ClickSound(self);
      if (MenuView* menu = MenuOn(c)) menu->PlayLevel(self);
    };
    tpl.AddComponent<ButtonClick>().click = b.click;
  } else {
    // Never bound to PlayLevel: a tap only says "not yet".
    tpl.AddComponent<LockedNudge>().sound = b.lockedKnock;
    tpl.AddComponent<Button>().onClick = [](SceneObject& self) {
      if (auto* nudge = self.GetComponent<LockedNudge>()) nudge->Nudge();
    };
  }
  // Completed and locked buttons carry their mark on the right, the number on the left;
  // the open one shows its number alone, in the middle.
  float numberX = mark == Mark::NONE ? 0.0f : -18.0f;
  Label(engine, tpl, "Number", "", 42, ink, kCentre, {numberX, 0}, {90, 70}, true);
  if (mark == Mark::DONE) {
    // With a record the stars won take the check's place, under the number.
    b.Check(tpl, {36, 1}, 34, ink);
    // Won only in relaxed play: a plain ring where the check would be, for a win that set
    // no time.
    SceneObject& ring = Shape(engine, tpl, "Relaxed", kCentre, {36, 1}, {30, 30}, ink, 15);
    Shape(engine, ring, "Hole", kCentre, {0, 0}, {16, 16}, fill, 8);
    ring.SetActive(false);
    for (int i = 0; i < kMaxStars; ++i) {
      SceneObject& star = Element(engine, tpl, "Star" + std::to_string(i), kCentre,
                                  {static_cast<float>(i - 1) * 30.0f, -21}, {28, 28});
      UIImage& picture = Paint(star, ink);
      picture.sprite = StarSprite();
      picture.blocksPointer = false;
      star.SetActive(false);
    }
    // The best time beside the number, over the stars.
    Label(engine, tpl, "Best", "", 22, ink, kCentre, LevelStars::kBestTime, {76, 34})
        .gameObject()
        .SetActive(false);
    auto& stars = tpl.AddComponent<LevelStars>();
    stars.mode = b.game.mode();
    stars.won = ink;
    // Faint beside the stars won, yet plain to see on the gold (3.8:1).
    stars.missing = Color{ink.r, ink.g, ink.b, 0.6f};
  }
  if (mark == Mark::LOCKED) b.Lock(tpl, {36, 0}, 0.8f);
  tpl.AddComponent<LevelNumber>();
  return tpl;
}

}  // namespace

LevelGrid BuildLevelGrid(MenuBuilder& b) {
  SceneObject& grid = Element(b.engine, b.canvas, "LevelGrid", kTopCentre, {0, -kGridTop},
                              {kReference.x, kGridHeight});
  SceneObject& completed = LevelTemplate(b, "CompleteLevel", kAccent, kInkDark, true, Mark::DONE);
  SceneObject& open = LevelTemplate(b, "IncompleteLevel", kOpenDeep, kInk, true, Mark::NONE);
  open.GetComponent<Button>()->focusFirst = true;  // a gamepad starts at the next level
  SceneObject& locked = LevelTemplate(b, "LockedLevel", kLocked, kLockedInk, false, Mark::LOCKED);
  return {grid, completed, open, locked};
}

}  // namespace tw
