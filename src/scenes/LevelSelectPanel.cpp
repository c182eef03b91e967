// SPDX-License-Identifier: MIT
#include "scenes/LevelSelectPanel.h"

#include <algorithm>
#include <vector>

#include "menu/MenuView.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "play/GameView.h"
#include "scenes/Pictures.h"
#include "scenes/UiStyle.h"
#include "scenes/WatchControls.h"

namespace tw {

namespace {

using namespace ui;

std::string ModeName(Mode mode) { return mode == Mode::ONE ? Tr("Classic") : Tr("Keys"); }

// A pack's error in lines of at most `width` characters, broken at spaces and, inside a
// long path, after its slashes.
constexpr std::size_t kPackErrorLineChars = 44;
constexpr std::size_t kPackErrorLines = 6;
std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == ' ' || c == '/') {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  std::vector<std::string> lines(1);
  for (std::string& p : pieces) {
    while (p.size() > width) {  // a piece too long for any line is cut where it must be
      if (!lines.back().empty()) lines.emplace_back();
      lines.back() = p.substr(0, width);
      p = p.substr(width);
      lines.emplace_back();
    }
    if (lines.back().size() + p.size() > width && !lines.back().empty()) lines.emplace_back();
    lines.back() += p;
  }
  for (std::string& l : lines) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
  }
  return lines;
}

// A pack that could not be read: say why where the grid would be, so that the author of
// the pack (or a player with a damaged install) sees more than an empty screen.
void PackError(Engine& engine, SceneObject& panel, const std::string& packError) {
  Label(engine, panel, "PackError", Tr("These levels cannot be read:"), kBodySize, kWarning,
        kTopCentre, {0, -(kGridTop + 40)}, {1000, 64}, true);
  const std::vector<std::string> lines = WrapWords(packError, kPackErrorLineChars);
  for (std::size_t i = 0; i < lines.size() && i < kPackErrorLines; ++i) {
    Label(engine, panel, "PackErrorLine" + std::to_string(i), lines[i], kSmallSize, kInkSoft,
          kTopCentre, {0, -(kGridTop + 120 + 56 * static_cast<float>(i))}, {1040, 56});
  }
}

}  // namespace

void ProgressLabel::Update() {
  Text* label = GetComponent<Text>();
  if (!label || !menu || !game) return;
  int count = game->LevelCount();
  int done = std::min(std::max(menu->TopLevel(), 0), count);
  label->text = done >= count && count > 0
                    ? TrN("All {n} level complete!", "All {n} levels complete!", count)
                    : TrN("{1} of {n} complete", "{1} of {n} complete", count, done);
  if (Text* stars = starsLabel.Get()) {
    stars->text = Tr("{1} of {2}", menu->StarsWon(), menu->StarsThereAre());
  }
}

LevelSelectPanel BuildLevelSelectPanel(MenuBuilder& b, const std::string& packError) {
  Engine& engine = b.engine;
  const Mode mode = b.game.mode();
  SceneObject& select =
      b.Panel("SelectLevel", ModeName(mode), mode == Mode::ONE ? kAccent : kKeysMode);
  Text& progress =
      Label(engine, select, "Progress", "", kBodySize, kInkSoft, kTopCentre, {0, -290}, {1000, 70});
  auto& progressLabel = progress.gameObject().AddComponent<ProgressLabel>();
  progressLabel.game = &b.game;
  // The stars won out of the stars there are, beside a star.
  SceneObject& starsRow = Element(engine, select, "Stars", kTopCentre, {0, -368}, {420, 64});
  SceneObject& starIcon = Element(engine, starsRow, "Star", kCentre, {-130, 0}, {52, 52});
  Paint(starIcon, kAccent).sprite = StarSprite();
  Text& starsText =
      Label(engine, starsRow, "Count", "", kBodySize, kInk, kCentre, {40, 0}, {280, 64}, true);
  starsText.alignment = TextAlign::LEFT;
  progressLabel.starsLabel = &starsText;
  Label(engine, select, "Hint", packError.empty() ? Tr("Tap a level to play") : "", kSmallSize,
        kInkSoft, kTopCentre, {0, -446}, {1000, 60});
  b.Button(select, "Home", Tr("Home"), kSecondary, kInk, kTopLeft, {36, -36}, {220, 136}, b.Home());
  AddWatchSwitch(b, select);
  b.GridHeading(select);
  // The back key goes home from the level list.
  select.GetComponent<ClosesOnBack>()->close = b.Home();
  if (!packError.empty()) PackError(engine, select, packError);
  return {select, progressLabel};
}

}  // namespace tw
