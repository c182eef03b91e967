// SPDX-License-Identifier: MIT
// What a finger and an eye meet on a screen: every button a press could reach now, with the
// rectangle it answers to, and every label drawn, with the size its letters are drawn at.
// The layout tests hold every screen to a thumb's floor with it (a side a fingertip covers,
// a gap that a near miss lands in, letters large enough to read), and the browser build
// hands the same survey to its page, so its tests tap where the game itself says.
#pragma once

#include <string>
#include <vector>

#include "platform/Systems.h"
#include "platform/TextFit.h"
#include "platform/UI.h"

namespace tw {

struct SurveyedTarget {
  const SceneObject* object = nullptr;
  std::string path;  // names from the canvas down: "UI/SelectLevel/Home"
  ScreenRect rect;   // screen pixels, y up
};

struct SurveyedText {
  const SceneObject* object = nullptr;
  std::string path;
  std::string text;
  float pixels = 0;  // the size its letters are drawn at (see SurveyLayout)
  ScreenRect rect;
};

struct LayoutSurvey {
  std::vector<SurveyedTarget> targets;  // in draw order
  std::vector<SurveyedText> texts;
};

// The buttons of `elements` a press reaches (interactable, the topmost at their middle, on
// a `width` x `height` screen) and the labels drawn there: at their own size (the larger
// one with `largerText`) and, given the `renderer` that draws them, as it fits them to
// their places (TextFit.h).
LayoutSurvey SurveyLayout(const std::vector<UIElement>& elements, int width, int height,
                          RenderSystem* renderer = nullptr, bool largerText = false);

// A thumb's floor, in screen pixels.
struct ThumbFloor {
  float side = 0;  // a target's narrower side
  float gap = 0;   // between two targets, neither inside the other
  float text = 0;  // a label's letters
};

// The floor for a screen of `devicePixelRatio` screen pixels to a CSS pixel: 44 x 44 CSS px
// targets, 8 px apart, letters of 12 px.
ThumbFloor PhoneFloor(float devicePixelRatio);

// One line for each target, pair of targets and label below `floor`; empty when none is.
std::vector<std::string> Shortfalls(const LayoutSurvey& survey, const ThumbFloor& floor);

// The survey as JSON in CSS pixels (screen pixels over `devicePixelRatio`), y down from the
// top of a `height` pixel screen as a page counts: {"targets":[{"path","x","y","w","h"}..],
// "texts":[{"path","text","px"}..]}.
std::string SurveyJson(const LayoutSurvey& survey, int height, float devicePixelRatio);

}  // namespace tw
