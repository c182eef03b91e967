// SPDX-License-Identifier: MIT
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace tw {

// Turns canvases and the objects under them into screen rectangles, and finds the button a press
// lands on. LayoutUI collects the outermost active canvases, sorts them and walks each tree from a
// screen-sized frame, with ChildFrame deriving a child's rectangle and scale from its parent's.
// RectOnScreen follows the same derivation for a single object. The resulting list is in draw
// order, so ButtonUnder reads it backwards to meet the topmost element first.
float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (scaleMode == CanvasScaleMode::CONSTANT_PIXEL_SIZE) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 become 1 and -1, which at a match
  // of 0.5 give a scale of 1, where a plain average would give 1.25.
  return std::exp2(w + (h - w) * Clamp01(matchWidthOrHeight));
}

void Button::Click() {
  ++clicks_;
  if (onClick) {
    // Copy first: the binding may replace itself (or destroy this button's scene).
    auto action = onClick;
    // The binding may destroy this button, so no member is touched after the call.
    action(gameObject());
  }
}

namespace {

struct Frame {
  ScreenRect rect;
  float scale;
};

Frame ChildFrame(const SceneObject& obj, const Frame& parent) {
  const RectTransform* rt = obj.GetComponent<RectTransform>();
  Vec3 local = obj.LocalPosition();
  Vec3 ls = obj.LocalScale();
  float s = parent.scale;
  if (!rt) {
    // No rect: fill the parent, offset by the local position.
    return {{parent.rect.x + local.x * s, parent.rect.y + local.y * s, parent.rect.width,
             parent.rect.height},
            s};
  }
  float ax0 = parent.rect.x + rt->anchorMin.x * parent.rect.width;
  float ay0 = parent.rect.y + rt->anchorMin.y * parent.rect.height;
  float ax1 = parent.rect.x + rt->anchorMax.x * parent.rect.width;
  float ay1 = parent.rect.y + rt->anchorMax.y * parent.rect.height;
  // The anchors' span is already in pixels; only sizeDelta needs the scale. In a parent 1000 wide
  // at x 0, with centred anchors and pivot, sizeDelta 100 and scale 2, the width is 200 and x is
  // 400; a local scale of 0.5 then makes them 100 and 450, the pivot staying at 500.
  float width = (ax1 - ax0) + rt->sizeDelta.x * s;
  float height = (ay1 - ay0) + rt->sizeDelta.y * s;
  float pivotX = ax0 + (ax1 - ax0) * rt->pivot.x + (rt->anchoredPosition.x + local.x) * s;
  float pivotY = ay0 + (ay1 - ay0) * rt->pivot.y + (rt->anchoredPosition.y + local.y) * s;
  // A negative, mirroring scale must not produce a negative width or height.
  float sx = std::fabs(ls.x);
  float sy = std::fabs(ls.y);
  width *= sx;
  height *= sy;
  // Children inherit one scale, so the smaller axis is used: local scales 2 and 0.5 pass on 0.5.
  return {{pivotX - rt->pivot.x * width, pivotY - rt->pivot.y * height, width, height},
          s * std::min(sx, sy)};
}

void Walk(const SceneObject& obj, const Canvas* canvas, const Frame& frame,
          std::vector<UIElement>& out) {
  // An inactive object hides its whole subtree.
  if (!obj.ActiveSelf()) return;
  out.push_back({const_cast<SceneObject*>(&obj), canvas, frame.rect, frame.scale});
  for (const auto& child : obj.Children()) Walk(*child, canvas, ChildFrame(*child, frame), out);
}

void CollectCanvases(const SceneObject& obj,
                     std::vector<std::pair<const Canvas*, const SceneObject*>>& out) {
  if (!obj.ActiveSelf()) return;
  if (const Canvas* c = obj.GetComponent<Canvas>()) {
    out.emplace_back(c, &obj);
    return;  // nested canvases draw as part of their parent
  }
  for (const auto& child : obj.Children()) CollectCanvases(*child, out);
}

}  // namespace

std::vector<UIElement> LayoutUI(const Engine& engine, int screenWidth, int screenHeight) {
  std::vector<UIElement> out;
  LayoutUI(engine, screenWidth, screenHeight, out);
  return out;
}

void LayoutUI(const Engine& engine, int screenWidth, int screenHeight,
              std::vector<UIElement>& out) {
  out.clear();
  // Kept between calls (the main thread's only), so a steady frame allocates nothing.
  thread_local std::vector<std::pair<const Canvas*, const SceneObject*>> canvases;
  canvases.clear();
  for (const auto& root : engine.Roots()) CollectCanvases(*root, canvases);
  // A handful of canvases: a stable insertion sort, without stable_sort's heap buffer.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    // The strict comparison leaves canvases of equal sortingOrder in hierarchy order.
    for (std::size_t j = i;
         j > 0 && canvases[j].first->sortingOrder < canvases[j - 1].first->sortingOrder; --j) {
      std::swap(canvases[j], canvases[j - 1]);
    }
  }
  for (const auto& [canvas, obj] : canvases) {
    if (!obj->ActiveInHierarchy()) continue;
    float scale = canvas->ScaleFor(screenWidth, screenHeight);
    // The canvas object itself takes the whole screen; a RectTransform on it is not consulted.
    Frame root{{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, scale};
    Walk(*obj, canvas, root, out);
  }
}

ScreenRect RectOnScreen(const SceneObject& obj, int screenWidth, int screenHeight) {
  std::vector<const SceneObject*> chain;
  const Canvas* canvas = nullptr;
  for (const SceneObject* o = &obj; o; o = o->Parent()) {
    chain.push_back(o);
    if ((canvas = o->GetComponent<Canvas>())) break;
  }
  if (!canvas) return {};
  float scale = canvas->ScaleFor(screenWidth, screenHeight);
  Frame frame{{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, scale};
  // The chain's last entry is the canvas, whose frame is already set, so the walk starts one below
  // it.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) frame = ChildFrame(**it, frame);
  return frame.rect;
}

Button* ButtonUnder(const std::vector<UIElement>& elements, Vec2 point) {
  // Topmost first: the last element drawn that catches the point takes it. A picture or
  // label inside a button is part of that button.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.Contains(point)) continue;
    for (SceneObject* o = it->object; o; o = o->Parent()) {
      if (Button* button = o->GetComponent<Button>()) {
        // A button that is not interactable still absorbs the press, so nothing beneath it is
        // reached.
        return button->interactable ? button : nullptr;
      }
      // The climb ends at the canvas: a button further up does not claim its elements.
      if (o->GetComponent<Canvas>()) break;
    }
    const UIImage* image = it->object->GetComponent<UIImage>();
    if (image && image->blocksPointer) return nullptr;
  }
  return nullptr;
}

void PointerDispatcher::DeliverPointer(Engine& engine) {
  const auto& presses = engine.input().PointerPresses();
  if (presses.empty()) return;
  const Camera& cam = engine.mainCamera();
  for (Vec2 press : presses) {
    // Laid out afresh for each press, because an earlier click may have moved or destroyed objects
    // the previous list points to.
    std::vector<UIElement> elements = LayoutUI(engine, cam.pixelWidth, cam.pixelHeight);
    if (Button* button = ButtonUnder(elements, press)) button->Click();
  }
}

}  // namespace tw
