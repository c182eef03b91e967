// SPDX-License-Identifier: MIT
// The UI layer: canvases drawn over the world, rect transforms, labels, images, buttons and
// a slider. Layout and pointer hits live here (pure geometry, testable headless); the
// render backend draws what Layout() reports.
//
// Units: a canvas lays its children out in canvas units. With SCALE_WITH_SCREEN_SIZE one
// canvas unit is `scale` screen pixels, where scale blends the width and height ratios of
// the screen to the reference resolution (matchWidthOrHeight 0 = width, 1 = height); with
// CONSTANT_PIXEL_SIZE a unit is a pixel times scaleFactor. y grows upward.
//
// (The UI picture component is UIImage: tw::Image is a picture in memory, platform/Image.h.)
// A UI element is a scene object under a canvas with a RectTransform. Its rect comes from
// its parent's rect, its anchors, pivot, anchoredPosition and sizeDelta; its local position
// adds to the anchored position and its local scale scales it (and its children) about its
// pivot. An object under a canvas without a RectTransform fills its parent's rect.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Systems.h"

namespace tw {

class Engine;

enum class CanvasScaleMode { SCALE_WITH_SCREEN_SIZE, CONSTANT_PIXEL_SIZE };

class Canvas : public Behaviour<Canvas> {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::SCALE_WITH_SCREEN_SIZE;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // CONSTANT_PIXEL_SIZE
  int sortingOrder = 0;   // higher draws later, on top

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(int screenWidth, int screenHeight) const;
};

class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Shorthands for authoring.
  void Stretch() {  // fill the parent
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
  }
  void Anchor(Vec2 anchor, Vec2 pos, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = pos;
    sizeDelta = size;
  }
};

enum class TextAlign { LEFT, CENTER, RIGHT };

class Text : public Behaviour<Text> {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 48;  // canvas units
  TextAlign alignment = TextAlign::CENTER;
  bool bold = false;
  bool shown = true;  // the label's own flag; hidden labels draw nothing
};

class UIImage : public Behaviour<UIImage> {
 public:
  Color color{1, 1, 1, 1};
  std::shared_ptr<const Sprite> sprite;  // empty: a solid rectangle
  float cornerRadius = 0;                // canvas units
  bool blocksPointer = true;             // catches presses meant for buttons below it
};

class Button : public Behaviour<Button> {
 public:
  // Called with the button's own object, so a binding made on a template passes each
  // clone itself. Refer to other objects by handle inside the binding.
  std::function<void(SceneObject&)> onClick;
  bool interactable = true;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  // Gamepad and keyboard menus (MenuNavigation.h): whether focus may land here, whether it
  // lands here first, and the ring drawn around the button while it has it.
  bool navigable = true;
  bool focusFirst = false;
  Color focusColor{0.94f, 0.96f, 1, 1};
  int clickCount() const { return clicks_; }
  void Click();  // what a press does; tests may call it too
  void ResetComputedState() override { clicks_ = 0; }

 private:
  int clicks_ = 0;
};

class Slider : public Behaviour<Slider> {
 public:
  float value = 0;  // 0..1
  Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
  Color fillColor{0.4f, 0.8f, 1, 1};
};

// An element's rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

// One active UI element in draw order.
struct UIElement {
  SceneObject* object = nullptr;
  const Canvas* canvas = nullptr;
  ScreenRect rect;
  float scale = 1;  // screen pixels per canvas unit, times the elements' local scales
};

// Every active element of every active canvas, in draw order: canvases by sortingOrder,
// then the hierarchy depth first (later draws on top).
std::vector<UIElement> LayoutUI(const Engine& engine, int screenWidth, int screenHeight);
// The same into `out` (cleared first), reusing its storage: the renderer's per-frame form.
void LayoutUI(const Engine& engine, int screenWidth, int screenHeight, std::vector<UIElement>& out);
// The screen rectangle of one element (zero when it is not under an active canvas).
ScreenRect RectOnScreen(const SceneObject& obj, int screenWidth, int screenHeight);

// The button a press at `point` reaches: the topmost element under it that is (or is inside)
// an interactable button, unless a pointer-blocking picture lies above it. nullptr otherwise.
Button* ButtonUnder(const std::vector<UIElement>& elements, Vec2 point);

// Delivers the frame's pointer presses to the topmost active button under each press.
class PointerDispatcher : public UISystem {
 public:
  void DeliverPointer(Engine& engine) override;
};

}  // namespace tw
