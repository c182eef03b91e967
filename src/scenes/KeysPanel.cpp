// SPDX-License-Identifier: MIT
#include "scenes/KeysPanel.h"

#include <functional>
#include <string>

#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Runs a key change from button to saved setting. A key button calls Choose, which notes the slot
// and turns on key capture; Update then polls for the captured key and hands it to KeyPressed,
// which edits a copy of the settings and applies it only if the map changed. Refresh draws from
// the engine's settings, not from that copy, so it has to come after the apply. Refresh and Say
// find their objects by the names BuildKeysPanel gives them, so a name changed in one place must
// change in the other.
constexpr const char* kPanelName = "KeysPanel";
// Thumb-sized buttons a thumb's gap apart (UiStyle.h), on a card as narrow as the settings'.
constexpr float kFirstRowY = -230;
constexpr Vec2 kKeyButton{250, kThumbSide};
constexpr float kRowStep = kKeyButton.y + kThumbGap;
// Of the 920, the 380 label and two 250 buttons leave 40 for the label's inset and the gap between
// the keys.
constexpr Vec2 kRowSize{920, kKeyButton.y};
constexpr float kKeyGap = kThumbGap;

// Button handlers keep a handle and look the view up at each click; null means the panel or its
// view is gone, and the click does nothing.
KeysView* ViewOf(const ObjectHandle& panel) {
  SceneObject* p = panel.Get();
  return p ? p->GetComponent<KeysView>() : nullptr;
}

void Click(KeysView& view) {
  if (AudioSource* c = view.click.Get()) c->Play();
}

// Joins the filled slots only: two keys read "A / B", one key reads "B" whichever slot holds it,
// and no key gives an empty string.
std::string KeysOf(const KeyMap& map, KeyAction action) {
  std::string names;
  for (int key : map.keys[static_cast<std::size_t>(action)]) {
    if (key == keys::kNone) continue;
    names += (names.empty() ? "" : " / ") + KeyName(key);
  }
  return names;
}

// Takes null, so Refresh can pass a failed lookup straight in. A caption found also proves that
// the button exists, which Refresh relies on afterwards.
Text* CaptionOf(SceneObject* button) {
  SceneObject* caption = button ? button->FindChild("Caption") : nullptr;
  return caption ? caption->GetComponent<Text>() : nullptr;
}

}  // namespace

// Called during a wait, it moves the wait to the new slot. The wait is set before Refresh so that
// the button shows the prompt.
void KeysView::Choose(KeyAction action, int slot) {
  waiting_ = Wait{action, slot};
  gameObject().engine().input().SetKeyCapture(true);
  Refresh();
  Say(Tr("Press the new key for {1}, or Escape to cancel", ActionName(action)));
}

void KeysView::Update() {
  if (!waiting_) return;
  if (auto key = gameObject().engine().input().CapturedKey()) KeyPressed(*key);
}

void KeysView::KeyPressed(int key) {
  if (!waiting_) return;
  // Copied first, because StopWaiting empties waiting_. Capture ends before the key is judged, so
  // a cancelled or refused key also gives the keyboard back.
  const Wait wait = *waiting_;
  StopWaiting();
  if (key == keys::kEscape) {
    Say(Tr("No change"));
    Refresh();
    return;
  }
  Engine& engine = gameObject().engine();
  PlayerSettings s = engine.settings();
  // Read before AssignKey, which may overwrite the slot; the refusal below needs to know whether
  // it was empty.
  const int old =
      s.keys.keys[static_cast<std::size_t>(wait.action)][static_cast<std::size_t>(wait.slot)];
  const KeyAssignment result = AssignKey(s.keys, wait.action, wait.slot, key);
  Click(*this);
  switch (result.outcome) {
    case KeyAssignment::ASSIGNED:
      Say(Tr("{1}: {2}", ActionName(wait.action), KeysOf(s.keys, wait.action)));
      break;
    case KeyAssignment::SAME:
      Say(Tr("{1} already has {2}", ActionName(wait.action), KeyName(key)));
      break;
    case KeyAssignment::SWAPPED:
      // The names come from the edited copy, as the engine still holds the old map here. If up has
      // only W and pause only P, giving P to up's W slot reports P for up and W for pause.
      Say(Tr("{1}: {2}, and {3}: {4}", ActionName(wait.action), KeysOf(s.keys, wait.action),
             ActionName(result.other), KeysOf(s.keys, result.other)));
      break;
    case KeyAssignment::REFUSED:
      if (key == keys::kF11) {
        Say(Tr("F11 is kept for full screen: choose another key"));
      } else if (Assignable(key) && old == keys::kNone) {
        // A usable key refused for an empty slot: with P as pause's only key, choosing it for a
        // free slot of up would leave pause with nothing in return.
        Say(Tr("{1} is the only key of {2}: choose another", KeyName(key),
               ActionName(result.other)));
      } else {
        Say(Tr("That key cannot be used: choose another"));
      }
      break;
  }
  // On SAME and REFUSED the copy is simply dropped.
  if (result.outcome == KeyAssignment::ASSIGNED || result.outcome == KeyAssignment::SWAPPED) {
    ApplyPlayerSettings(engine, s);
  }
  Refresh();
}

// Ends a wait first, so the next key press is not written over the restored defaults. Only the key
// map is replaced; the other settings are carried over.
void KeysView::ResetKeys() {
  StopWaiting();
  Engine& engine = gameObject().engine();
  PlayerSettings s = engine.settings();
  s.keys = KeyMap::Defaults();
  ApplyPlayerSettings(engine, s);
  Say(Tr("The game's own keys are back"));
  Refresh();
}

// ResetKeys and Close call this without checking for a wait: emptying an empty optional does
// nothing, and capture is just switched off again.
void KeysView::StopWaiting() {
  waiting_.reset();
  gameObject().engine().input().SetKeyCapture(false);
}

void KeysView::Close() {
  StopWaiting();
  gameObject().SetActive(false);
}

// Keys are read again at each showing, since the settings may have changed while the panel was
// hidden.
void KeysView::OnEnable() {
  Say("");
  Refresh();
}

// Covers a panel hidden by some way other than Close, which would otherwise leave the input
// capturing keys for a wait nobody sees.
void KeysView::OnDisable() {
  if (waiting_) StopWaiting();
}

void KeysView::Refresh() {
  SceneObject* card = gameObject().FindChild("Card");
  if (!card) return;
  const KeyMap& map = gameObject().engine().settings().keys;
  for (int a = 0; a < kKeyActionCount; ++a) {
    const auto action = static_cast<KeyAction>(a);
    SceneObject* row = card->FindChild(std::string(ActionKeyName(action)));
    if (!row) continue;
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      SceneObject* button = row->FindChild("Key" + std::to_string(slot));
      Text* caption = CaptionOf(button);
      if (!caption) continue;
      // True for one slot at most; the others are drawn in their normal colours, which also clears
      // the prompt from a slot no longer waited for.
      const bool waiting = waiting_ && waiting_->action == action && waiting_->slot == slot;
      const int key = map.keys[static_cast<std::size_t>(a)][static_cast<std::size_t>(slot)];
      caption->text = waiting ? Tr("Press a key") : (key == keys::kNone ? "+" : KeyName(key));
      caption->color = waiting ? kInkDark : kInk;
      if (UIImage* fill = button->GetComponent<UIImage>()) {
        fill->color = waiting ? kAccent : kSecondary;
      }
    }
  }
}

void KeysView::Say(const std::string& message) {
  SceneObject* card = gameObject().FindChild("Card");
  SceneObject* line = card ? card->FindChild("Message") : nullptr;
  if (Text* text = line ? line->GetComponent<Text>() : nullptr) text->text = message;
}

SceneObject& BuildKeysPanel(Engine& engine, SceneObject& canvas, ComponentHandle<AudioSource> click,
                            const std::function<void(SceneObject&)>& eachButton) {
  SceneObject& card = ShadedCard(engine, canvas, kPanelName);
  SceneObject& panel = *card.Parent();
  CardHeading(engine, card, Tr("Keyboard keys"));
  KeysView& view = panel.AddComponent<KeysView>();
  view.click = click;
  // While a key is awaited Escape is that key (it cancels); otherwise it closes the panel.
  panel.AddComponent<ClosesOnBack>().close = [](SceneObject& self) {
    if (auto* v = self.GetComponent<KeysView>()) v->Close();
  };
  ObjectHandle handle(panel);
  // Captures by reference, so it may be used only while building; the click handlers outlive this
  // call and therefore capture their handle, action and slot by value.
  auto button = [&](SceneObject& parent, std::string name, std::string caption, Color fill,
                    Color ink, Vec2 anchor, Vec2 pos, Vec2 size,
                    std::function<void(SceneObject&)> onClick, float textSize) -> SceneObject& {
    SceneObject& b = MakeButton(engine, parent, std::move(name), std::move(caption), fill, ink,
                                anchor, pos, size, std::move(onClick), textSize);
    if (eachButton) eachButton(b);
    return b;
  };

  float y = kFirstRowY;
  for (int a = 0; a < kKeyActionCount; ++a) {
    const auto action = static_cast<KeyAction>(a);
    SceneObject& row =
        Element(engine, card, std::string(ActionKeyName(action)), kTopCentre, {0, y}, kRowSize);
    y -= kRowStep;
    Text& label = Label(engine, row, "Label", ActionName(action), kBodySize, kInk, {0, 0.5f},
                        {10, 0}, {380, kKeyButton.y});
    label.alignment = TextAlign::LEFT;
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      // Measured from the row's right edge: slot 1 sits at the edge, slot 0 one button and one gap
      // to its left.
      const float x = slot == 0 ? -(kKeyButton.x + kKeyGap) : 0.0f;
      button(
          // A caption to write the key's name in (MakeButton makes none for "").
          row, "Key" + std::to_string(slot), "+", kSecondary, kInk, {1, 0.5f}, {x, 0}, kKeyButton,
          [handle, action, slot](SceneObject&) {
            if (KeysView* v = ViewOf(handle)) {
              Click(*v);
              v->Choose(action, slot);
            }
          },
          kSmallSize);
    }
  }
  // The loop leaves y one step below the last row, so the message moves down by itself when an
  // action is added.
  Text& message =
      Label(engine, card, "Message", "", kSmallSize, kInkSoft, kTopCentre, {0, y - 10}, {940, 80});
  message.alignment = TextAlign::CENTER;
  button(
      card, "Reset", Tr("Reset keys"), kSecondary, kInk, kBottomCentre, {-220, 60},
      {460, kThumbSide},
      [handle](SceneObject&) {
        if (KeysView* v = ViewOf(handle)) {
          Click(*v);
          v->ResetKeys();
        }
      },
      kButtonTextSize);
  button(
      card, "Close", Tr("Close"), kAccent, kInkDark, kBottomCentre, {242, 60}, {396, kThumbSide},
      [handle](SceneObject&) {
        if (KeysView* v = ViewOf(handle)) {
          Click(*v);
          v->Close();
        }
      },
      kButtonTextSize);
  panel.SetActive(false);
  return panel;
}

void OpenKeys(SceneObject& canvas) {
  if (SceneObject* panel = canvas.FindChild(kPanelName)) panel->SetActive(true);
}

}  // namespace tw
