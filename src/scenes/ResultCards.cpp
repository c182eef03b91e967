// SPDX-License-Identifier: MIT
#include "scenes/ResultCards.h"

#include "menu/MenuView.h"
#include "platform/SceneObject.h"
#include "play/GameView.h"

namespace tw {

namespace {
// A ball this near the exit when the time ran out hears it was close.
constexpr int kSoCloseCells = 2;
}  // namespace

std::string LevelCompleteCard::TimeLine(const LevelResult& result) {
  std::string line = FormatLevelTime(result.timeMs);
  line =
      result.newBest ? line + "   New best!" : line + "   Best " + FormatLevelTime(result.bestMs);
  return result.par > 0 ? line + "   Par " + std::to_string(result.par) + " s" : line;
}

void LevelCompleteCard::Refresh() {
  const MenuView* m = menu.Get();
  if (!m || m->ResultVersion() == shownVersion_) return;
  shownVersion_ = m->ResultVersion();
  const LevelResult& result = m->LastResult();
  const bool measured = result.level >= 0;
  if (Text* h = heading.Get()) {
    h->text = measured ? "Level " + std::to_string(result.level + 1) + " complete!"
                       : std::string("Level complete!");
  }
  if (Text* t = time.Get()) t->text = measured ? TimeLine(result) : std::string();
  for (int i = 0; i < kMaxStars; ++i) {
    UIImage* star = stars[i].Get();
    if (!star) continue;
    star->gameObject().SetActive(measured);
    star->color = i < result.stars ? won : missing;
  }
}

std::string OutOfTimeCard::Closeness(int cellsLeft, bool keyLeft) {
  if (cellsLeft < 0) return {};
  std::string distance = std::to_string(cellsLeft) + (cellsLeft == 1 ? " cell" : " cells");
  std::string line = std::string(keyLeft ? "The key" : "The exit") + " was " + distance + " away";
  return cellsLeft <= kSoCloseCells ? "So close! " + line : line;
}

void OutOfTimeCard::Refresh() {
  const MenuView* m = menu.Get();
  const GameView* g = game.Get();
  if (!m || !g || m->ResultVersion() == shownVersion_) return;
  shownVersion_ = m->ResultVersion();
  const LevelRun& run = g->LastRun();
  if (Text* line = closeness.Get()) line->text = Closeness(run.cellsLeft, run.keyLeft);
}

}  // namespace tw
