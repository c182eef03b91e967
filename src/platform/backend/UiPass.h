// SPDX-License-Identifier: MIT
// The UI as the video backend draws it, over the world: LayoutUI's elements collected into a
// list of primitives - flat and rounded rectangles, pictures, labels - and that list drawn.
// The list (with its texts) is part of a frame's key, so an unchanged UI draws nothing.
//
// A button a press would reach now shows pressed; the focused one (gamepad and keyboard
// menus) gets a ring drawn under it, so the button itself looks as it always does.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/UI.h"
#include "platform/backend/VideoFrame.h"

namespace tw {
class Engine;
class SceneObject;
}  // namespace tw

namespace tw::video {

class TextCache;
class TextureCache;

class UiPass {
 public:
  UiPass(Engine& engine, TextureCache& textures, TextCache& texts)
      : engine_(engine), textures_(textures), texts_(texts) {}

  // Collects the UI laid out at `width` x `height` into `frame`'s commands and text (a
  // label's text is made on the way, so its size is known). The pointer is in the pixels of
  // the game's screen, `viewWidth` x `viewHeight`.
  void Collect(int width, int height, int viewWidth, int viewHeight, FrameKey& frame);
  // Draws `frame`'s commands into the bound target, only within its changed areas if any.
  void Draw(const PassTarget& t, const FrameKey& frame);
  // Labels of the last Collect wider than their rectangles.
  int TextsTooWide() const { return textsTooWide_; }
  // The font sizes of its labels added up, in pixels: how large the text is drawn.
  int TextPixels() const { return textPixels_; }

 private:
  // The element's rectangle in target pixels, SDL's top-left origin; false when it is not a
  // usable rectangle (not finite, absurdly far).
  static bool BoxOf(const ScreenRect& r, float targetHeight, SDL_Rect& out);
  // The button a press would reach now, as the dispatcher finds it.
  const SceneObject* PressedButton(int width, int height, int viewWidth, int viewHeight) const;
  void CollectFocusRing(const UIElement& el, float targetHeight, FrameKey& frame);
  void CollectImage(const UIElement& el, const SDL_Rect& box, bool pressed, FrameKey& frame);
  void CollectSlider(const UIElement& el, const SDL_Rect& box, FrameKey& frame);
  void CollectText(const UIElement& el, float targetHeight, FrameKey& frame);
  // `drawn` with `command`'s cache key before it, at the end of the frame's text.
  static void AppendTextKey(std::string_view drawn, UiCommand& command, FrameKey& frame);

  void DrawCommand(SDL_Renderer* renderer, const UiCommand& command, const FrameKey& frame);
  void DrawRoundedRect(SDL_Renderer* renderer, const SDL_Rect& r, int radius, Rgba c);

  Engine& engine_;
  TextureCache& textures_;
  TextCache& texts_;
  std::vector<UIElement> elements_;  // kept, so that a steady frame allocates nothing
  std::string drawn_;                // a label's text as drawn, broken onto two lines
  int textsTooWide_ = 0;
  int textPixels_ = 0;
};

}  // namespace tw::video
