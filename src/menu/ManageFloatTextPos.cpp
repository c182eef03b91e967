// SPDX-License-Identifier: MIT
#include "menu/ManageFloatTextPos.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

void ManageFloatTextPos::TextFloat() {
  SceneObject* original = floatUpText.Get();
  if (!original) return;
  Engine& engine = gameObject().engine();
  Vec3 screen = engine.mainCamera().WorldToScreenPoint(gameObject().Position());
  SceneObject& clone = engine.Instantiate(*original);
  // Parented before it is placed, so the position written below is the last word;
  // MenuView::TextFloat instead passes false to keep the template's local placement.
  clone.SetParent(&gameObject());
  // A clone without a RectTransform stays in the scene, only unplaced.
  if (RectTransform* rect = clone.GetComponent<RectTransform>()) {
    rect->anchoredPosition = {screen.x, screen.y};
  }
}

}  // namespace tw
