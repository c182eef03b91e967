// SPDX-License-Identifier: MIT
#include "scenes/ResultPanels.h"

#include <string>
#include <utility>

#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/Pictures.h"
#include "scenes/UiStyle.h"
#include "scenes/WatchControls.h"

namespace tw {

namespace {

using namespace ui;

// The two buttons under the heading: `primary` on the left, Home beside it.
void HeaderButtons(MenuBuilder& b, SceneObject& panel, const char* primary,
                   MenuBuilder::Action primaryAction, float y = -320) {
  b.Button(panel, primary, Tr(primary), kAccent, kInkDark, kTopCentre, {-230, y}, kButtonSize,
           std::move(primaryAction));
  b.Button(panel, "Home", Tr("Home"), kSecondary, kInk, kTopCentre, {230, y}, kButtonSize,
           b.Home());
}

// Moves a panel's heading up, to make room under it.
void RaiseHeading(SceneObject& panel, float y) {
  if (SceneObject* heading = panel.FindChild("Heading")) {
    heading->GetComponent<RectTransform>()->anchoredPosition.y = y;
  }
}

}  // namespace

// Straight on to the next level, or home; the grid below offers the rest.
LevelCompleteCard& BuildLevelCompletePanel(MenuBuilder& b) {
  SceneObject& complete = b.Panel("LevelComplete", Tr("Level complete!"), kAccent);
  RaiseHeading(complete, -36);
  auto& card = complete.AddComponent<LevelCompleteCard>();
  card.heading = complete.FindChild("Heading")->GetComponent<Text>();
  card.won = kAccent;
  card.missing = kLocked;
  for (int i = 0; i < kMaxStars; ++i) {
    // The middle star a little higher and larger, as on a podium.
    float x = static_cast<float>(i - 1) * 128.0f;
    float size = i == 1 ? 112.0f : 96.0f;
    SceneObject& star = Element(b.engine, complete, "Star" + std::to_string(i), kTopCentre,
                                {x, i == 1 ? -168.0f : -180.0f}, {size, size});
    UIImage& picture = Paint(star, kLocked);
    picture.sprite = StarSprite();
    picture.blocksPointer = false;
    card.stars[i] = &picture;
  }
  card.time = &Label(b.engine, complete, "Time", "", kBodySize, kInk, kTopCentre, {0, -290},
                     {1000, 60}, true);
  HeaderButtons(b, complete, TrMark("Next"), b.PlayFromGrid(1, true), -362);
  AddWatchBestButton(b, complete);
  b.GridHeading(complete);
  complete.GetComponent<ClosesOnBack>()->close = b.ToLevels();
  return card;
}

// The same level again, or home.
OutOfTimeCard& BuildOutOfTimePanel(MenuBuilder& b) {
  SceneObject& timeUp = b.Panel("OutOfTime", Tr("Out of time"), kWarning);
  RaiseHeading(timeUp, -40);
  auto& card = timeUp.AddComponent<OutOfTimeCard>();
  card.game = &b.game;
  card.closeness =
      &Label(b.engine, timeUp, "Closeness", "", kBodySize, kInk, kTopCentre, {0, -160}, {1000, 64});
  // A little higher than on the other panel: "Show me the way" may come under them.
  HeaderButtons(b, timeUp, TrMark("Retry"), b.PlayFromGrid(0, false), -232);
  AddShowWayButton(b, timeUp);
  b.GridHeading(timeUp);
  timeUp.GetComponent<ClosesOnBack>()->close = b.ToLevels();
  return card;
}

}  // namespace tw
