// SPDX-License-Identifier: MIT
#include "scenes/LevelGridPanel.h"

#include <string>
#include <tuple>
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

// The first row's centre, below the grid's top edge; a page holds five rows of six.
constexpr float kFirstRowY = -(kLevelButtonSize.y * 0.5f + 10);
constexpr int kRowsPerPage = 5;
// The page bar's top, a gap under a page's last row.
constexpr float kPageBarY =
    kFirstRowY - kLevelButtonStep * (kRowsPerPage - 1) - kLevelButtonSize.y * 0.5f - kThumbGap;
constexpr Vec2 kTurnSize{200, 136};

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
  // Completed and locked buttons carry their mark under the number; the open one shows its
  // number alone, in the middle.
  Vec2 numberAt = mark == Mark::NONE ? Vec2{0, 0} : LevelStars::kNumberWithCheck;
  Label(engine, tpl, "Number", "", mark == Mark::NONE ? 54 : 46, ink, kCentre, numberAt, {124, 64},
        true);
  if (mark == Mark::DONE) {
    // With a record the stars won take the check's place, under the number.
    b.Check(tpl, {0, -30}, 40, ink);
    // Won only in relaxed play: a plain ring where the check would be, for a win that set
    // no time.
    SceneObject& ring = Shape(engine, tpl, "Relaxed", kCentre, {0, -30}, {36, 36}, ink, 18);
    Shape(engine, ring, "Hole", kCentre, {0, 0}, {20, 20}, fill, 10);
    ring.SetActive(false);
    for (int i = 0; i < kMaxStars; ++i) {
      SceneObject& star =
          Element(engine, tpl, "Star" + std::to_string(i), kCentre,
                  {static_cast<float>(i - 1) * 34.0f, LevelStars::kStarsY}, {30, 30});
      UIImage& picture = Paint(star, ink);
      picture.sprite = StarSprite();
      picture.blocksPointer = false;
      star.SetActive(false);
    }
    // The best time under the stars.
    Label(engine, tpl, "Best", "", kSmallSize, ink, kCentre, LevelStars::kBestTime, {130, 44})
        .gameObject()
        .SetActive(false);
    auto& stars = tpl.AddComponent<LevelStars>();
    stars.mode = b.game.mode();
    stars.won = ink;
    // Faint beside the stars won, yet plain to see on the gold (3.8:1).
    stars.missing = Color{ink.r, ink.g, ink.b, 0.6f};
  }
  if (mark == Mark::LOCKED) b.Lock(tpl, {0, -30}, 0.9f);
  tpl.AddComponent<LevelNumber>();
  return tpl;
}

// Turns the grid's pages: the previous and the next page beside the page's number.
// Beside the grid rather than in it: the grid's container holds the level buttons alone.
SceneObject& BuildPageBar(MenuBuilder& b) {
  SceneObject& bar = Element(b.engine, b.canvas, "LevelPages", kTopCentre,
                             {0, kPageBarY - kGridTop}, {kReference.x, kTurnSize.y});
  auto c = b.canvasHandle;
  for (auto [name, caption, x, by] :
       {std::tuple{"Previous", "<", -250.0f, -1}, std::tuple{"Next", ">", 250.0f, 1}}) {
    b.Button(bar, name, caption, kSecondary, kInk, kCentre, {x, 0}, kTurnSize,
             [c, by = by](SceneObject&) {
               if (MenuView* menu = MenuOn(c)) menu->TurnPage(by);
             });
  }
  Label(b.engine, bar, "Page", "", kBodySize, kInkSoft, kCentre, {0, 0}, {280, 80}, true);
  bar.SetActive(false);
  return bar;
}

}  // namespace

LevelGrid BuildLevelGrid(MenuBuilder& b) {
  SceneObject& grid = Element(b.engine, b.canvas, "LevelGrid", kTopCentre, {0, -kGridTop},
                              {kReference.x, kGridHeight});
  SceneObject& completed = LevelTemplate(b, "CompleteLevel", kAccent, kInkDark, true, Mark::DONE);
  SceneObject& open = LevelTemplate(b, "IncompleteLevel", kOpenDeep, kInk, true, Mark::NONE);
  open.GetComponent<Button>()->focusFirst = true;  // a gamepad starts at the next level
  SceneObject& locked = LevelTemplate(b, "LockedLevel", kLocked, kLockedInk, false, Mark::LOCKED);
  SceneObject& pages = BuildPageBar(b);
  return {grid, completed, open, locked, pages, kLevelButtonStep, kLevelButtonStep, kRowsPerPage};
}

}  // namespace tw
