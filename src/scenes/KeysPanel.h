// SPDX-License-Identifier: MIT
// The keys panel, opened from Settings, Controls ("Change keys"): each keyboard action with
// its two keys, a button each. Usable by the keyboard alone: move to a key, confirm, press
// the new key. Escape cancels the wait; a key that another action has is swapped (that
// action takes the old key) or, when it is that action's only key and there is none to give
// back, refused with a word why; "Reset keys" brings the game's own keys back. Every change
// applies at once and is kept with the settings.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/KeyMap.h"

namespace tw {

class Engine;
class SceneObject;

// On the panel's root ("KeysPanel"): rows "Card/<action>" (ActionKeyName: "up", "pause")
// with buttons "Key0" and "Key1", the line "Card/Message", "Card/Reset" and "Card/Close".
class KeysView : public Behaviour<KeysView> {
 public:
  ComponentHandle<AudioSource> click;

  // Waits for the key that `action`'s `slot` gets next (the input stops acting on keys).
  void Choose(KeyAction action, int slot);
  // Back to the game's own keys.
  void ResetKeys();
  void Close();
  bool Waiting() const { return waiting_.has_value(); }
  // The key pressed while waiting (Input::CapturedKey, read every frame): it goes to the
  // slot chosen, or cancels the wait when it is Escape.
  void KeyPressed(int key);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void ResetComputedState() override { waiting_.reset(); }

 private:
  struct Wait {
    KeyAction action;
    int slot;
  };
  void StopWaiting();
  void Refresh();
  void Say(const std::string& message);
  std::optional<Wait> waiting_;
};

// Built hidden under `canvas`, above everything built before it; `eachButton` as for the
// settings panel.
SceneObject& BuildKeysPanel(Engine& engine, SceneObject& canvas, ComponentHandle<AudioSource> click,
                            const std::function<void(SceneObject&)>& eachButton);
// Shows the panel under `canvas` (nothing when there is none).
void OpenKeys(SceneObject& canvas);

}  // namespace tw
