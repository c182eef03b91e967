// SPDX-License-Identifier: MIT
#include "menu/WatchOffer.h"

#include "menu/MenuView.h"
#include "platform/Catalogue.h"
#include "platform/SceneObject.h"

namespace tw {

// Keeps the replay and show-the-way offers in step with the menu's state. The two offers redo
// their work when the menu's result version differs from the one they last showed, while the
// picker rewrites its objects at every update. A canvas without a MenuView gives nullptr, which
// callers check.
MenuView* MenuOnCanvas(const ObjectHandle& canvas) {
  SceneObject* c = canvas.Get();
  return c ? c->GetComponent<MenuView>() : nullptr;
}

void WatchOffer::Refresh() {
  MenuView* m = MenuOnCanvas(canvas);
  SceneObject* b = button.Get();
  // The version is recorded after this check, so a missing menu or button is tried again next
  // frame.
  if (!m || !b || m->ResultVersion() == shownVersion_) return;
  shownVersion_ = m->ResultVersion();
  const LevelResult& result = m->LastResult();
  b->SetActive(result.level >= 0 && m->HasBestRun(m->LastLevel()));
  if (Text* line = against.Get()) {
    line->text = result.level >= 0 && result.previousBestMs > 0
                     ? FormatTimeAgainst(result.timeMs, result.previousBestMs)
                     : std::string();
  }
}

void WayOffer::Refresh() {
  MenuView* m = MenuOnCanvas(canvas);
  SceneObject* b = button.Get();
  if (!m || !b || m->ResultVersion() == shownVersion_) return;
  shownVersion_ = m->ResultVersion();
  b->SetActive(m->LastLevel() >= 0 && m->OffersWay(m->LastLevel()));
}

void WatchPicker::Toggle() {
  if (MenuView* m = MenuOnCanvas(canvas)) m->SetWatchPicking(!m->WatchPicking());
}

void WatchPicker::Update() {
  const MenuView* m = MenuOnCanvas(canvas);
  if (!m) return;
  const bool picking = m->WatchPicking();
  // Stays up while picking, so that a press can still cancel.
  if (SceneObject* b = button.Get()) b->SetActive(picking || m->AnyBestRun());
  if (Text* c = caption.Get()) c->text = picking ? Tr("Cancel") : Tr("Watch");
  if (SceneObject* h = playHint.Get()) h->SetActive(!picking);
  if (Text* h = hint.Get()) {
    h->gameObject().SetActive(picking);
    // Levels count from 0: a refused 4 reads as Level 5, and a negative value means no refusal.
    h->text = m->WatchRefused() >= 0 ? Tr("Level {1} has no best run yet", m->WatchRefused() + 1)
                                     : Tr("Tap a level to watch its best run");
  }
}

}  // namespace tw
