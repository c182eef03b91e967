// SPDX-License-Identifier: MIT
#include "scenes/ResultCards.h"

#include "menu/MenuView.h"
#include "platform/Catalogue.h"
#include "platform/SaveNotice.h"
#include "platform/SceneObject.h"
#include "play/GameView.h"

namespace tw {

namespace {
// A ball this near the exit when the time ran out hears it was close.
constexpr int kSoCloseCells = 2;
}  // namespace

std::string LevelCompleteCard::TimeLine(const LevelResult& result) {
  std::string line = FormatLevelTime(result.timeMs);
  // A record the save could not keep is no record: the line says so, and nothing more (a
  // relaxed win has no time to give).
  if (!result.kept) {
    return result.relaxed || result.level < 0 ? Tr("This result could not be kept")
                                              : line + "   " + Tr("This result could not be kept");
  }
  line = result.newBest ? line + "   " + Tr("New best!")
                        : line + "   " + Tr("Best {1}", FormatLevelTime(result.bestMs));
  return result.par > 0 ? line + "   " + Tr("Par {1} s", result.par) : line;
}

void LevelCompleteCard::Refresh() {
  const MenuView* m = menu.Get();
  if (!m || m->ResultVersion() == shownVersion_) return;
  shownVersion_ = m->ResultVersion();
  const LevelResult& result = m->LastResult();
  const bool measured = result.level >= 0;
  if (Text* h = heading.Get()) {
    h->text = measured ? Tr("Level {1} complete!", result.level + 1) : Tr("Level complete!");
  }
  if (Text* t = time.Get()) {
    // A win not kept says so whether it was timed or relaxed: it opened nothing for good.
    if (!result.kept) {
      t->text = TimeLine(result);
    } else {
      t->text = result.relaxed ? Tr("Relaxed: no time or stars")
                               : (measured ? TimeLine(result) : std::string());
    }
    TellResultLine(t->text);
  }
  for (int i = 0; i < kMaxStars; ++i) {
    UIImage* star = stars[i].Get();
    if (!star) continue;
    star->gameObject().SetActive(measured && !result.relaxed);
    star->color = i < result.stars ? won : missing;
  }
}

std::string OutOfTimeCard::Closeness(int cellsLeft, bool keyLeft) {
  if (cellsLeft < 0) return {};
  std::string line =
      keyLeft ? TrN("The key was {n} cell away", "The key was {n} cells away", cellsLeft)
              : TrN("The exit was {n} cell away", "The exit was {n} cells away", cellsLeft);
  return cellsLeft <= kSoCloseCells ? Tr("So close! {1}", line) : line;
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
