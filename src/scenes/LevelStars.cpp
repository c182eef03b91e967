// SPDX-License-Identifier: MIT
#include "scenes/LevelStars.h"

#include <charconv>
#include <system_error>

#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

namespace {

// The menu's records: a shared level's are kept apart from the player's (MenuView).
PreferenceStore& Records(Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (auto* menu = root->GetComponent<MenuView>()) return menu->Records();
  }
  return engine.prefs();
}

}  // namespace

void LevelStars::Refresh() {
  SceneObject& button = gameObject();
  // The menu names a button after cloning it, so the name is watched rather than read once.
  if (written_ && button.name == shownFor_) return;
  written_ = true;
  shownFor_ = button.name;
  int index = -1;
  const char* first = shownFor_.data();
  const char* last = first + shownFor_.size();
  auto [end, error] = std::from_chars(first, last, index);
  bool named = !shownFor_.empty() && error == std::errc() && end == last && index >= 0;
  const LevelRecord record =
      named ? ReadRecord(Records(button.engine()), mode, index) : LevelRecord{};
  stars_ = record.stars;
  bestMs_ = stars_ > 0 ? record.bestMs : 0;
  // A level past the timed progress with no record was opened by relaxed wins alone.
  PreferenceStore& prefs = Records(button.engine());
  relaxedOnly_ = named && stars_ == 0 && ReadRelaxedWins(prefs, mode, index) > 0 &&
                 index >= prefs.GetInt(MenuView::ProgressKey(mode));

  if (SceneObject* number = button.FindChild("Number")) {
    if (auto* rect = number->GetComponent<RectTransform>()) {
      rect->anchoredPosition = stars_ > 0 ? kNumberWithStars : kNumberWithCheck;
    }
  }
  if (SceneObject* check = button.FindChild("Check"))
    check->SetActive(stars_ == 0 && !relaxedOnly_);
  if (SceneObject* ring = button.FindChild("Relaxed")) ring->SetActive(relaxedOnly_);
  if (SceneObject* best = button.FindChild("Best")) {
    best->SetActive(bestMs_ > 0);
    if (auto* text = best->GetComponent<Text>())
      text->text = bestMs_ > 0 ? FormatShortTime(bestMs_) : "";
  }
  for (int i = 0; i < kMaxStars; ++i) {
    SceneObject* star = button.FindChild("Star" + std::to_string(i));
    if (!star) continue;
    star->SetActive(stars_ > 0);
    if (auto* image = star->GetComponent<UIImage>()) image->color = i < stars_ ? won : missing;
  }
}

}  // namespace tw
