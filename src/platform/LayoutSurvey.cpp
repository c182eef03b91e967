// SPDX-License-Identifier: MIT
#include "platform/LayoutSurvey.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/PlayerSettings.h"
#include "platform/SceneObject.h"

namespace tw {

namespace {

// Each parent's name is put in front on the way up, so the root's name ends up first.
std::string PathOf(const SceneObject& obj) {
  std::string path = obj.name;
  for (const SceneObject* p = obj.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

// Compares object identity up the parent chain, starting at the parent, so an object is not inside
// itself.
bool Inside(const SceneObject& inner, const SceneObject& outer) {
  for (const SceneObject* p = inner.Parent(); p; p = p->Parent()) {
    if (p == &outer) return true;
  }
  return false;
}

// Only the middle counts, edges included: a rectangle partly off the screen still passes while its
// centre is on it.
bool OnScreen(const ScreenRect& r, int width, int height) {
  const float cx = r.x + r.width * 0.5f;
  const float cy = r.y + r.height * 0.5f;
  return cx >= 0 && cy >= 0 && cx <= static_cast<float>(width) && cy <= static_cast<float>(height);
}

// The empty band between two rectangles: the larger of the horizontal and vertical spaces
// between them, negative when they overlap.
float GapBetween(const ScreenRect& a, const ScreenRect& b) {
  // With a at x 0, 100 wide, and b at x 108, 50 wide, dx is max(8, -158) = 8; if both span y 0 to
  // 40, dy is -40 and the gap is 8. For diagonal neighbours the larger space counts, not the
  // distance between corners.
  const float dx = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
  const float dy = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
  return std::max(dx, dy);
}

// The format must hold exactly two floating-point conversions, and a result beyond 95 characters
// is cut off.
std::string Figures(const char* format, float a, float b) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b);
  return line;
}

}  // namespace

// The survey keeps plain pointers to the scene objects, and Shortfalls follows them up the parent
// chain, so the objects must outlive that call. SurveyJson needs only the copied paths, texts and
// numbers.
LayoutSurvey SurveyLayout(const std::vector<UIElement>& elements, int width, int height,
                          RenderSystem* renderer, bool largerText) {
  LayoutSurvey survey;
  for (const UIElement& el : elements) {
    const SceneObject& obj = *el.object;
    if (!OnScreen(el.rect, width, height)) continue;
    if (const Button* button = obj.GetComponent<Button>(); button && button->interactable) {
      const Vec2 middle{el.rect.x + el.rect.width * 0.5f, el.rect.y + el.rect.height * 0.5f};
      // The hit test at the middle drops a button covered there by another one, the same rule
      // FocusCandidates applies to keyboard focus.
      if (ButtonUnder(elements, middle) == button) {
        survey.targets.push_back({&obj, PathOf(obj), el.rect});
      }
    }
    if (const Text* text = obj.GetComponent<Text>();
        text && text->shown && !text->text.empty() && text->color.a > 0) {
      const TextSizes sizes = TextSizesFor(text->fontSize, el.scale, largerText);
      TextFit fit;
      // Without a renderer, or when the fit fails, the size falls back to the nominal one: font
      // size 20 at scale 1.5 counts as 30 pixels, before any enlargement. The fit's own size is
      // read only after FitLabel has succeeded.
      const bool fitted = renderer && renderer->FitLabel(text->text, sizes, el.rect.width,
                                                         el.rect.height, text->bold, fit);
      const float pixels =
          fitted ? static_cast<float>(fit.pixels)
                 : text->fontSize * el.scale * (largerText ? PlayerSettings::kLargerText : 1.0f);
      survey.texts.push_back({&obj, PathOf(obj), text->text, pixels, el.rect});
    }
  }
  return survey;
}

ThumbFloor PhoneFloor(float devicePixelRatio) {
  // In the order side, gap, text: a ratio of 3 gives 132, 24 and 36 screen pixels.
  return {44 * devicePixelRatio, 8 * devicePixelRatio, 12 * devicePixelRatio};
}

std::vector<std::string> Shortfalls(const LayoutSurvey& survey, const ThumbFloor& floor) {
  // A rounding of the layout's fractions of a pixel is no shortfall.
  constexpr float kRounding = 0.5f;
  std::vector<std::string> out;
  const auto& targets = survey.targets;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ScreenRect& r = targets[i].rect;
    // The narrower side decides. Against a floor of 44, a side of 43.5 passes and 43.4 is
    // reported.
    if (std::min(r.width, r.height) + kRounding < floor.side) {
      out.push_back(targets[i].path + Figures(" is %.0f x %.0f", r.width, r.height) +
                    Figures(", under %.0f a side (%.0f)", floor.side, std::min(r.width, r.height)));
    }
    // Starting after i compares each pair once and no target with itself.
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const SceneObject& a = *targets[i].object;
      const SceneObject& b = *targets[j].object;
      // A button nested in another normally overlaps it, which would give a negative gap and a
      // false report.
      if (Inside(a, b) || Inside(b, a)) continue;
      const float gap = GapBetween(r, targets[j].rect);
      if (gap + kRounding < floor.gap) {
        out.push_back(targets[i].path + " and " + targets[j].path +
                      Figures(": %.0f apart, under %.0f", gap, floor.gap));
      }
    }
  }
  for (const SurveyedText& t : survey.texts) {
    if (t.pixels + kRounding < floor.text) {
      out.push_back(t.path + " \"" + t.text + "\"" +
                    Figures(" is drawn at %.1f, under %.0f", t.pixels, floor.text));
    }
  }
  return out;
}

std::string SurveyJson(const LayoutSurvey& survey, int height, float devicePixelRatio) {
  // A ratio of zero or less leaves the figures in screen pixels and avoids the division.
  const float k = devicePixelRatio > 0 ? 1 / devicePixelRatio : 1;
  nlohmann::json targets = nlohmann::json::array();
  for (const SurveyedTarget& t : survey.targets) {
    const ScreenRect& r = t.rect;
    // The page measures y down to the top edge, so both the rectangle's y and its height come off
    // the screen's: on a screen 800 high at ratio 2, y 100 and height 50 give (800 - 100 - 50) / 2
    // = 325.
    targets.push_back({{"path", t.path},
                       {"x", r.x * k},
                       {"y", (static_cast<float>(height) - r.y - r.height) * k},
                       {"w", r.width * k},
                       {"h", r.height * k}});
  }
  nlohmann::json texts = nlohmann::json::array();
  for (const SurveyedText& t : survey.texts) {
    texts.push_back({{"path", t.path}, {"text", t.text}, {"px", t.pixels * k}});
  }
  nlohmann::json all = {{"targets", targets}, {"texts", texts}};
  // Invalid UTF-8 in a name or label becomes the replacement character; the default handler would
  // throw. The -1 keeps the output on one line.
  return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tw
