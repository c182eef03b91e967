// SPDX-License-Identifier: MIT
#include "scenes/WatchControls.h"

#include "menu/MenuView.h"
#include "menu/WatchOffer.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "play/GhostBall.h"
#include "scenes/MenuBuilder.h"
#include "scenes/Pictures.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Under the ball (3) and its spots, over the pieces (1) and with the glow bursts (2): the
// ghost never hides the real ball, and a piece never hides the ghost.
constexpr int kGhostOrder = 2;
// An alpha of 0.55 lets the board show through the ghost.
constexpr Color kGhostTint{0.78f, 0.86f, 1.0f, 0.55f};

// The banner's time line, "Best run  12.34 s", written when a watch starts.
class WatchBannerText : public Behaviour<WatchBannerText> {
 public:
  ComponentHandle<GameView> game;
  ObjectHandle canvas;
  // The line is written once per showing, when the banner is switched on, and is not refreshed
  // while it stays up. The script reads the Text on its own object, so it has to be on the same
  // object as the label.
  void OnEnable() override {
    Text* text = GetComponent<Text>();
    MenuView* m = MenuOnCanvas(canvas);
    const GameView* g = game.Get();
    // With the label, menu or game missing, the line keeps whatever text it had.
    if (!text || !m || !g) return;
    // This case comes first because a way shown is not the player's best run: the line then names
    // the goal instead of a time. In a mode with a key that is the key first, then the exit.
    if (g->ShowingWay()) {
      text->text = ModeHasKey(g->mode()) ? Tr("The key, then the exit") : Tr("The way to the exit");
      return;
    }
    // A level may have no stored run; the line then reads "Best run" without a time.
    auto run = m->BestRun(g->CurrentLevel());
    text->text = run ? Tr("Best run  {1}", FormatLevelTime(run->timeMs)) : Tr("Best run");
  }
};

}  // namespace

SceneObject& MakeGhostTemplate(Engine& engine) {
  SceneObject& ghost = engine.CreateTemplate("Ghost");
  auto& renderer = ghost.AddComponent<SpriteRenderer>();
  renderer.sprite = BallSprite();
  renderer.sortingOrder = kGhostOrder;
  renderer.color = kGhostTint;
  ghost.AddComponent<GhostBall>();
  return ghost;
}

SceneObject& BuildWatchBanner(MenuBuilder& b) {
  SceneObject& banner =
      Element(b.engine, b.canvas, "WatchBanner", kTopCentre, {0, -200}, {760, 84});
  // The radius of 42 is half the banner's height of 84, which makes its ends half circles. Presses
  // pass through it.
  Paint(banner, Color{0, 0, 0, 0.45f}, 42).blocksPointer = false;
  Text& line =
      Label(b.engine, banner, "Line", "", kBodySize, kInk, kCentre, {0, 0}, {720, 70}, true);
  auto& text = line.gameObject().AddComponent<WatchBannerText>();
  text.game = b.gameHandle;
  text.canvas = b.canvasHandle;
  // Starting hidden matters for the text too: it is switching the banner on that makes the line
  // write itself.
  banner.SetActive(false);
  return banner;
}

void AddWatchBestButton(MenuBuilder& b, SceneObject& completePanel) {
  // The handle is copied into the press handler, which outlives this call; capturing `b` by
  // reference could leave it dangling.
  auto c = b.canvasHandle;
  // Beside the stars: the word on the best before on their left, the button on their right.
  SceneObject& button = b.Button(completePanel, "WatchBest", Tr("Watch"), kSecondary, kInk,
                                 kTopCentre, {370, -150}, {260, 136}, [c](SceneObject&) {
                                   // The menu is looked up at the press, not at build time, and a
                                   // press with no menu found does nothing. The level is also read
                                   // then, so one button serves whichever level was last played.
                                   if (MenuView* menu = MenuOn(c))
                                     menu->WatchBestRun(menu->LastLevel());
                                 });
  auto& offer = completePanel.AddComponent<WatchOffer>();
  offer.canvas = b.canvasHandle;
  // Centred at -330 and 310 wide, the word spans -485 to -175 from the middle; the button spans
  // 240 to 500. The stars' space lies between.
  offer.against = &Label(b.engine, completePanel, "Against", "", kSmallSize, kAccent, kTopCentre,
                         {-330, -192}, {310, 100}, true);
  offer.button = button;
  button.SetActive(false);
}

void AddShowWayButton(MenuBuilder& b, SceneObject& outOfTimePanel) {
  auto c = b.canvasHandle;
  SceneObject& button = b.Button(outOfTimePanel, "ShowWay", Tr("Show me the way"), kSecondary, kInk,
                                 kTopCentre, {0, -392}, {880, 136}, [c](SceneObject&) {
                                   if (MenuView* menu = MenuOn(c)) menu->ShowWay(menu->LastLevel());
                                 });
  // WayOffer sits on the panel rather than on the button, so it stays enabled with the panel while
  // the button is hidden.
  auto& offer = outOfTimePanel.AddComponent<WayOffer>();
  offer.canvas = b.canvasHandle;
  offer.button = button;
  button.SetActive(false);
}

void AddWatchSwitch(MenuBuilder& b, SceneObject& selectPanel) {
  SceneObject& button = b.Button(selectPanel, "Watch", Tr("Watch"), kSecondary, kInk, kTopRight,
                                 {-36, -36}, {260, 136}, [](SceneObject& self) {
                                   // The handler captures nothing: it finds the picker through the
                                   // button's parent, the panel, because the picker is only added
                                   // after the button exists.
                                   if (!self.Parent()) return;
                                   if (auto* picker = self.Parent()->GetComponent<WatchPicker>()) {
                                     picker->Toggle();
                                   }
                                 });
  auto& picker = selectPanel.AddComponent<WatchPicker>();
  picker.canvas = b.canvasHandle;
  picker.button = button;
  if (auto* caption = button.FindChild("Caption")) picker.caption = caption->GetComponent<Text>();
  // The panel's "Hint" is found by name, so it must already be in the panel when this runs.
  picker.playHint = selectPanel.FindChild("Hint");
  Text& hint = Label(b.engine, selectPanel, "WatchHint", "", kSmallSize, kAccent, kTopCentre,
                     {0, -446}, {960, 84});
  hint.gameObject().SetActive(false);
  // The picker holds both hints, the list's usual one and this one, which starts hidden.
  picker.hint = &hint;
}

}  // namespace tw
