// SPDX-License-Identifier: MIT
#include "platform/backend/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"
#include "platform/TextFit.h"
#include "platform/backend/TextCache.h"
#include "platform/backend/TextureCache.h"

namespace tw::video {

namespace {
// A corner disc is twice its radius across, as DrawRoundedRect cuts it, so this cap holds the
// largest one to 1024 pixels a side.
constexpr int kMaxCornerRadius = 512;

// A NaN or infinite radius becomes 0, which draws square corners. The 1e6 cap keeps a huge one
// within int range when rounded; DrawRoundedRect cuts it down to the box later.
int SaneRadius(float radius) { return std::isfinite(radius) ? Round(std::min(radius, 1e6f)) : 0; }
}  // namespace

// ---------------------------------------------------------------- collecting

void UiPass::Collect(int width, int height, int viewWidth, int viewHeight, FrameKey& frame) {
  // Just the UI half of the key is rebuilt; the frame's sprites and background stay as they were.
  // The text buffer has to empty together with the list, since commands point into it by offset.
  frame.ui.clear();
  frame.text.clear();
  textsTooWide_ = 0;
  textPixels_ = 0;
  LayoutUI(engine_, width, height, elements_);
  if (elements_.empty()) return;
  // Hit-tests elements_, so it has to come after LayoutUI has filled them.
  const SceneObject* pressed = PressedButton(width, height, viewWidth, viewHeight);
  const SceneObject* focused =
      engine_.systems().ui ? engine_.systems().ui->FocusedButton() : nullptr;
  const float vh = static_cast<float>(height);
  for (const UIElement& el : elements_) {
    const SceneObject& obj = *el.object;
    // Comes before the component check below, so a focused button with no image, slider or text of
    // its own still gets its ring. Commands are drawn in list order, which puts the ring under its
    // button but over earlier elements.
    if (&obj == focused) CollectFocusRing(el, vh, frame);
    const bool image = obj.GetComponent<UIImage>() != nullptr;
    const bool slider = obj.GetComponent<Slider>() != nullptr;
    const bool text = obj.GetComponent<Text>() != nullptr;
    if (!image && !slider && !text) continue;
    SDL_Rect box;
    if (!BoxOf(el.rect, vh, box)) continue;
    // An object may carry several of these: the order of the three calls puts the slider over the
    // image and the text over both.
    if (image) CollectImage(el, box, &obj == pressed, frame);
    if (slider) CollectSlider(el, box, frame);
    if (text) CollectText(el, vh, frame);
  }
}

// Rounds the edges, not the size, so that rectangles sharing an edge meet without a gap or an
// overlap: x 10.25 and width 20.5 give edges 10 and 31, 21 pixels wide, and a neighbour starting
// at 30.75 starts at 31. The y axis is flipped: with vh 100, y 10 and height 20, the box runs from
// 70 to 90. `out` is left untouched on false.
bool UiPass::BoxOf(const ScreenRect& r, float vh, SDL_Rect& out) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
      !std::isfinite(r.height) || std::fabs(r.x) > 1e6f || std::fabs(r.y) > 1e6f ||
      std::fabs(r.width) > 1e6f || std::fabs(r.height) > 1e6f) {
    return false;
  }
  int x0 = Round(r.x);
  int x1 = Round(r.x + r.width);
  int y0 = Round(vh - (r.y + r.height));
  int y1 = Round(vh - r.y);
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

const SceneObject* UiPass::PressedButton(int width, int height, int viewWidth,
                                         int viewHeight) const {
  // The pointer is in the game's screen pixels; this target may be drawn at another size.
  Input& input = engine_.input();
  if (!input.PointerDown()) return nullptr;
  Vec2 p = input.PointerPosition();
  // Pointer at 100 in a view 640 wide, target 1280 wide: 200 in the layout's pixels. The view's
  // sizes must not be zero.
  p.x *= static_cast<float>(width) / static_cast<float>(viewWidth);
  p.y *= static_cast<float>(height) / static_cast<float>(viewHeight);
  const Button* b = ButtonUnder(elements_, p);
  return b ? &b->gameObject() : nullptr;
}

void UiPass::CollectFocusRing(const UIElement& el, float vh, FrameKey& frame) {
  // A band around the button, drawn under it, so the button itself looks as it always does.
  constexpr float kRing = 12;  // canvas units
  const Button* button = el.object->GetComponent<Button>();
  const UIImage* image = el.object->GetComponent<UIImage>();
  float ring = kRing * el.scale;
  const ScreenRect& r = el.rect;
  if (!button || !std::isfinite(ring) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
      std::fabs(r.width) > 1e6f || std::fabs(r.height) > 1e6f || std::fabs(r.x) > 1e6f ||
      std::fabs(r.y) > 1e6f) {
    return;
  }
  int x0 = Round(r.x - ring);
  int x1 = Round(r.x + r.width + ring);
  // The layout's y grows upwards, so the box's top comes from the rect's upper edge. With vh 600,
  // y 100, height 50 and a ring of 12, it runs from 438 to 512: 74 pixels, the button and a ring
  // on both sides.
  int y0 = Round(vh - (r.y + r.height + ring));
  int y1 = Round(vh - (r.y - ring));
  // Widening the radius by the ring keeps its curve parallel to the button's: a corner of 20 gets
  // 32 around it at scale 1.
  float radius = (image ? image->cornerRadius * el.scale : 0) + ring;
  UiCommand command;
  command.kind = UiCommand::ROUNDED;
  command.box = {x0, y0, x1 - x0, y1 - y0};
  command.colour = ToRgba(button->focusColor);
  command.radius = SaneRadius(radius);
  frame.ui.push_back(command);
}

void UiPass::CollectImage(const UIElement& el, const SDL_Rect& box, bool pressed, FrameKey& frame) {
  const SceneObject& obj = *el.object;
  const UIImage& image = *obj.GetComponent<UIImage>();
  Color colour = image.color;
  // `pressed` is true just for the object PressedButton took from a Button, so the component is
  // there.
  if (pressed) colour = colour * obj.GetComponent<Button>()->pressedTint;
  UiCommand command;
  command.box = box;
  command.colour = ToRgba(colour);
  if (command.colour.a == 0 || box.w <= 0 || box.h <= 0) return;
  const Texture* tex =
      image.sprite && image.sprite->texture ? image.sprite->texture.get() : nullptr;
  if (tex) {
    // The texture is made while collecting, because DrawCommand merely looks it up by id. A
    // picture that cannot be drawn adds no command.
    if (!textures_.TextureFor(*tex)) return;
    command.kind = UiCommand::PICTURE;
    command.textureId = tex->id;
  } else if (image.cornerRadius > 0) {
    command.kind = UiCommand::ROUNDED;
    command.radius = SaneRadius(image.cornerRadius * el.scale);
  }
  frame.ui.push_back(command);
}

void UiPass::CollectSlider(const UIElement& el, const SDL_Rect& box, FrameKey& frame) {
  const Slider& slider = *el.object->GetComponent<Slider>();
  const ScreenRect& r = el.rect;
  UiCommand back;
  back.box = box;
  back.colour = ToRgba(slider.backgroundColor);
  frame.ui.push_back(back);
  float value = Clamp01(std::isfinite(slider.value) ? slider.value : 0);
  // Rounds the bar's right edge from the unrounded rect, as BoxOf does, so a full slider ends
  // exactly on the box. For x 10.25 and width 50.5 the box is 51 wide; a value of 0.5 ends at
  // 35.75 less a quarter, 35.5, rounds to 36 and fills 26.
  int fill = Round(r.x + r.width * value) - box.x;
  UiCommand bar;
  bar.box = {box.x, box.y, std::min(fill, box.w), box.h};
  bar.colour = ToRgba(slider.fillColor);
  frame.ui.push_back(bar);
}

void UiPass::CollectText(const UIElement& el, float vh, FrameKey& frame) {
  const Text& text = *el.object->GetComponent<Text>();
  if (!text.shown || text.text.empty() || texts_.FontsMissing()) return;
  const ScreenRect& r = el.rect;
  UiCommand command;
  command.kind = UiCommand::TEXT;
  command.colour = ToRgba(text.color);
  // The larger text setting: every label grows, as far as its rectangle lets it (a label
  // that would run out of it is fitted as any label is, TextFit.h).
  const TextSizes sizes = TextSizesFor(text.fontSize, el.scale, engine_.settings().largerText);
  if (command.colour.a == 0 || sizes.pixels < 1) return;
  command.pixels = sizes.pixels;
  command.bold = text.bold;
  command.multiline = text.text.find('\n') != std::string::npos;
  command.alignment = text.alignment;
  command.x = r.x;
  command.y = r.y;
  command.width = r.width;
  command.height = r.height;
  // The key must be in the frame's text before TextFor, which reads it back through TextOf.
  AppendTextKey(text.text, command, frame);
  const TextEntry* entry = texts_.TextFor(TextOf(frame, command), command);
  // A text wider than its label (a longer translation): smaller, down to the floor, then on
  // two lines where the label is tall enough. Most labels fit and never get here.
  if (entry && static_cast<float>(entry->width) > r.width) {
    const TextFit& fit = texts_.Fit(text.text, sizes, r.width, r.height, text.bold);
    if (fit.pixels != command.pixels || fit.Broken()) {
      command.pixels = fit.pixels;
      command.multiline = command.multiline || fit.Broken();
      // Takes the first attempt's key back out, so the buffer holds just the keys of labels that
      // are drawn. The size and the multiline flag are part of the key, so they are set before it
      // is written again.
      frame.text.resize(command.textStart);
      drawn_.clear();
      fit.AppendDrawn(text.text, drawn_);
      AppendTextKey(drawn_, command, frame);
      entry = texts_.TextFor(TextOf(frame, command), command);
    }
  }
  if (!entry) {
    // A label that could not be made leaves neither a command nor stray text in the frame's key.
    frame.text.resize(command.textStart);
    return;
  }
  // Judged on the final entry, after any fitting, with one pixel of tolerance.
  if (static_cast<float>(entry->width) > r.width + 1) ++textsTooWide_;
  textPixels_ += command.pixels;
  // Where the text lands: aligned within the label's rect, centred on it vertically.
  float x = r.x;
  if (command.alignment == TextAlign::CENTER) {
    x = r.x + (r.width - static_cast<float>(entry->width)) * 0.5f;
  } else if (command.alignment == TextAlign::RIGHT) {
    x = r.x + r.width - static_cast<float>(entry->width);
  }
  float centreY = vh - (r.y + r.height * 0.5f);
  // The box takes the entry's own size, so the text is copied unscaled. A 50 by 20 text centred in
  // a label at x 100, y 100, 80 by 40, with vh 600, lands at 115, 470.
  command.box = {Round(x), Round(centreY - static_cast<float>(entry->height) * 0.5f), entry->width,
                 entry->height};
  frame.ui.push_back(command);
}

void UiPass::AppendTextKey(std::string_view drawn, UiCommand& command, FrameKey& frame) {
  // The cache key: size, weight, alignment (it matters only for several lines), text. A
  // label broken onto two lines is keyed by its text as drawn, line break and all.
  char prefix[24];
  // Bold 24-pixel "Play" on one line gives "24b-", the separator and the text: keyLength 5,
  // textLength 9. The longest int leaves room to spare in `prefix`, so `n` is the length really
  // written.
  const int n = std::snprintf(
      prefix, sizeof prefix, "%d%c%c\x1f", command.pixels, command.bold ? 'b' : 'r',
      command.multiline ? static_cast<char>('0' + static_cast<int>(command.alignment)) : '-');
  command.textStart = static_cast<std::uint32_t>(frame.text.size());
  command.keyLength = static_cast<std::uint32_t>(n);
  frame.text.append(prefix, static_cast<std::size_t>(n));
  frame.text.append(drawn);
  command.textLength = static_cast<std::uint32_t>(frame.text.size() - command.textStart);
}

// ---------------------------------------------------------------- drawing

void UiPass::Draw(const PassTarget& t, const FrameKey& frame) {
  if (t.Dirty().empty()) {
    for (const UiCommand& command : frame.ui) DrawCommand(t.renderer, command, frame);
    return;
  }
  for (const SDL_Rect& area : t.Dirty()) {
    SDL_RenderSetClipRect(t.renderer, &area);
    for (const UiCommand& command : frame.ui) {
      // A command crossing several areas is drawn once in each. The areas are disjoint, so a
      // translucent one is still blended once per pixel.
      if (Overlaps(command.box, area)) DrawCommand(t.renderer, command, frame);
    }
  }
}

void UiPass::DrawCommand(SDL_Renderer* renderer, const UiCommand& command, const FrameKey& frame) {
  const Rgba c = command.colour;
  switch (command.kind) {
    case UiCommand::RECT:
      FillRect(renderer, command.box, c);
      break;
    case UiCommand::ROUNDED:
      DrawRoundedRect(renderer, command.box, command.radius, c);
      break;
    case UiCommand::PICTURE:
      if (const TextureEntry* e = textures_.Cached(command.textureId)) {
        // Colour, alpha and blend mode stay with the texture, which several commands may share, so
        // they are set again at each draw.
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_SetTextureBlendMode(e->texture,
                                e->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, e->texture, nullptr, &command.box);
      }
      break;
    case UiCommand::TEXT:
      if (const TextEntry* e = texts_.Find(TextOf(frame, command))) {
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_RenderCopy(renderer, e->texture, nullptr, &command.box);
      }
      break;
  }
}

void UiPass::DrawRoundedRect(SDL_Renderer* renderer, const SDL_Rect& r, int radius, Rgba c) {
  // Half the shorter side at most, so that corners cannot overlap: a 100 by 30 box asking for 40
  // gets 15.
  radius = std::min({radius, r.w / 2, r.h / 2, kMaxCornerRadius});
  SDL_Texture* corner = radius > 0 ? textures_.CornerTexture(radius) : nullptr;
  if (!corner) {
    FillRect(renderer, r, c);
    return;
  }
  // Four corners from the disc and three bands that tile the rest exactly, so a translucent
  // panel is blended once everywhere.
  SDL_SetTextureColorMod(corner, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(corner, c.a);
  const int q = radius;
  const int x1 = r.x + r.w;
  const int y1 = r.y + r.h;
  // Quarters of the disc, in the same order as the corners in `dsts`: top left, top right, bottom
  // left, bottom right.
  const SDL_Rect srcs[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  const SDL_Rect dsts[4] = {
      {r.x, r.y, q, q}, {x1 - q, r.y, q, q}, {r.x, y1 - q, q, q}, {x1 - q, y1 - q, q, q}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, corner, &srcs[i], &dsts[i]);
  FillRect(renderer, {r.x + q, r.y, r.w - 2 * q, q}, c);
  FillRect(renderer, {r.x + q, y1 - q, r.w - 2 * q, q}, c);
  // Full width, between the corner rows. For 100 by 60 with q 10 the bands cover 800, 800 and 4000
  // pixels and the corners 400: the 6000 of the box. When the height is exactly 2q this band is
  // empty and FillRect skips it.
  FillRect(renderer, {r.x, r.y + q, r.w, r.h - 2 * q}, c);
}

}  // namespace tw::video
