// SPDX-License-Identifier: MIT
#include "platform/BackKey.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

// Walks the laid-out UI elements from last to first and closes the first that carries
// ClosesOnBack, so one key press closes at most one panel. BackKey asks for this once per frame in
// which the key reads as pressed.
bool CloseTopmostPanel(Engine& engine) {
  const Camera& cam = engine.mainCamera();
  std::vector<UIElement> elements = LayoutUI(engine, cam.pixelWidth, cam.pixelHeight);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    SceneObject& panel = *it->object;
    ClosesOnBack* closer = panel.GetComponent<ClosesOnBack>();
    // A panel already waiting to be destroyed is passed over, so a second press can reach the one
    // beneath it.
    if (!closer || panel.IsDestroyPending()) continue;
    if (closer->close) {
      // A copy: closing may destroy the panel and the binding with it.
      std::function<void(SceneObject&)> close = closer->close;
      close(panel);
    } else {
      panel.SetActive(false);
    }
    return true;
  }
  return false;
}

void BackKey::Update() {
  Engine& engine = gameObject().engine();
  if (engine.input().PausePressed()) CloseTopmostPanel(engine);
}

}  // namespace tw
