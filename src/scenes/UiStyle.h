// SPDX-License-Identifier: MIT
// The look of the game's UI: design size, colours, type sizes, and the few builders that
// apply them, so the front screen and the mode scenes read as one game. Everything is in
// canvas units of a 1080 x 1920 design, scaled to the window (540 x 960 halves it).
//
// Colours come from the board's palette (Palette.h): the deep ink backdrop, lighter cards,
// gold for the main action and for finished levels, the ball's azure for the level to play
// next, muted slate for what is still locked. Shapes carry the same meaning as the colours
// (check mark, plain number, padlock) for players who do not tell the colours apart.
#pragma once

#include <functional>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/Palette.h"
#include "scenes/Sounds.h"

namespace tw::ui {

inline constexpr Vec2 kReference{1080, 1920};

// --- colours, from the game's palette ---
inline constexpr Color kBackdrop = palette::kBackground;       // behind every menu, as the board
inline constexpr Color kCard = palette::kPanel;                // panels and cards
inline constexpr Color kCardEdge = palette::kPanelEdge;        // a card's lighter rim
inline constexpr Color kShade = palette::Rgb(8, 10, 20, 200);  // dims the screen under a card
inline constexpr Color kInk = palette::kText;                  // main text
inline constexpr Color kInkSoft = palette::kTextDim;           // secondary text
inline constexpr Color kInkDark = palette::Rgb(30, 24, 16);    // text on the bright fills
inline constexpr Color kAccent = palette::kAccent;      // play, next, and the completed levels
inline constexpr Color kOpen = palette::kBall;          // the next level to play
inline constexpr Color kOpenDeep = palette::kBallDeep;  // the same, under light text
inline constexpr Color kLocked = palette::kButtonLocked;
inline constexpr Color kLockedInk = palette::kTextDim;        // the lock drawn on them
inline constexpr Color kSecondary = palette::kButton;         // every other button
inline constexpr Color kWarning = palette::kExit;             // out of time
inline constexpr Color kKeysMode = palette::kKey;             // mode two's colour
inline constexpr Color kHud = palette::Rgb(20, 24, 40, 190);  // in-play buttons over the board

// --- type, in canvas units ---
inline constexpr float kTitleSize = 168;
inline constexpr float kHeadingSize = 92;
inline constexpr float kButtonTextSize = 54;
inline constexpr float kBodySize = 42;
inline constexpr float kSmallSize = 36;

// --- shapes ---
inline constexpr float kCardRadius = 44;
inline constexpr float kButtonRadius = 34;
inline constexpr Vec2 kButtonSize{420, 136};
inline constexpr Vec2 kWideButtonSize{760, 150};
// A thumb's floor: on a 360 CSS pixel wide phone the 1080 wide design shows at a third of
// its size (a canvas unit is a third of a CSS pixel at 360 x 640, a little more on taller
// screens), so a target of 132 units is 44 CSS px, a gap of 24 is 8 px and a label of 36
// is drawn at 12 px.
inline constexpr float kThumbSide = 132;
inline constexpr float kThumbGap = 24;
inline constexpr Vec2 kLevelButtonSize{136, 136};  // 24 apart each way
inline constexpr float kLevelButtonStep = 160;
inline constexpr float kLevelButtonRadius = 20;

// Common anchors (0..1 of the parent, from its bottom-left corner).
inline constexpr Vec2 kTopCentre{0.5f, 1};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kBottomCentre{0.5f, 0};
inline constexpr Vec2 kTopLeft{0, 1};
inline constexpr Vec2 kTopRight{1, 1};

// --- builders ---

// A UI element under `parent`: anchored (pivot included) at `anchor` of the parent, offset
// by `pos`, `size` big. Under a template parent it joins the template.
inline SceneObject& Element(Engine& engine, SceneObject& parent, std::string name, Vec2 anchor,
                            Vec2 pos, Vec2 size) {
  SceneObject& obj = engine.CreateObject(std::move(name));
  obj.SetParent(&parent, false);
  obj.AddComponent<RectTransform>().Anchor(anchor, pos, size);
  return obj;
}

// An element that fills its parent.
inline SceneObject& Fill(Engine& engine, SceneObject& parent, std::string name) {
  SceneObject& obj = engine.CreateObject(std::move(name));
  obj.SetParent(&parent, false);
  obj.AddComponent<RectTransform>().Stretch();
  return obj;
}

inline UIImage& Paint(SceneObject& obj, Color color, float radius = 0) {
  UIImage& image = obj.AddComponent<UIImage>();
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

// A rounded rectangle that does not catch presses (decoration).
inline SceneObject& Shape(Engine& engine, SceneObject& parent, std::string name, Vec2 anchor,
                          Vec2 pos, Vec2 size, Color color, float radius) {
  SceneObject& obj = Element(engine, parent, std::move(name), anchor, pos, size);
  Paint(obj, color, radius).blocksPointer = false;
  return obj;
}

inline Text& Label(Engine& engine, SceneObject& parent, std::string name, std::string text,
                   float fontSize, Color color, Vec2 anchor, Vec2 pos, Vec2 size,
                   bool bold = false) {
  SceneObject& obj = Element(engine, parent, std::move(name), anchor, pos, size);
  Text& label = obj.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  return label;
}

// A rounded button with a centred caption. `onClick` gets the button's own object.
inline SceneObject& MakeButton(Engine& engine, SceneObject& parent, std::string name,
                               std::string caption, Color fill, Color ink, Vec2 anchor, Vec2 pos,
                               Vec2 size, std::function<void(SceneObject&)> onClick,
                               float textSize = kButtonTextSize) {
  SceneObject& obj = Element(engine, parent, std::move(name), anchor, pos, size);
  Paint(obj, fill, size.y < 2 * kButtonRadius ? size.y * 0.5f : kButtonRadius);
  obj.AddComponent<Button>().onClick = std::move(onClick);
  if (!caption.empty()) {
    SceneObject& text = Fill(engine, obj, "Caption");
    Text& label = text.AddComponent<Text>();
    label.text = std::move(caption);
    label.fontSize = textSize;
    label.color = ink;
    label.bold = true;
  }
  return obj;
}

// A panel over the whole screen that shades what lies under it, with a card of `size` at its
// centre: About, Settings and the keys. Returns the card; the panel is its parent.
inline constexpr Vec2 kTallCardSize{960, 1720};
inline SceneObject& ShadedCard(Engine& engine, SceneObject& canvas, std::string name,
                               Vec2 size = kTallCardSize) {
  SceneObject& panel = Fill(engine, canvas, std::move(name));
  Paint(panel, kShade);
  SceneObject& card = Element(engine, panel, "Card", kCentre, {0, 0}, size);
  Paint(card, kCard, kCardRadius);
  return card;
}

// A card's heading across its top.
inline Text& CardHeading(Engine& engine, SceneObject& card, std::string text) {
  return Label(engine, card, "Heading", std::move(text), kHeadingSize, kInk, kTopCentre, {0, -60},
               {900, 120}, true);
}

// The canvas a scene's UI hangs on, scaled from the design size, with the click sound
// its buttons play (one source, so a burst of taps never stacks up voices).
struct UICanvas {
  SceneObject& object;
  AudioSource& click;
};
inline UICanvas MakeUICanvas(Engine& engine, const char* name) {
  SceneObject& canvasObj = engine.CreateObject(name);
  Canvas& canvas = canvasObj.AddComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.matchWidthOrHeight = 0.5f;
  SceneObject& sounds = engine.CreateObject("ClickSound");
  sounds.SetParent(&canvasObj, false);
  AudioSource& click = sounds.AddComponent<AudioSource>();
  click.clip = ButtonClickSound();
  click.volume = kClickVolume;
  return {canvasObj, click};
}

}  // namespace tw::ui
