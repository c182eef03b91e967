// SPDX-License-Identifier: MIT
// How a label's text meets its rectangle. A text that fits is drawn at its own size; one
// that is too wide (a longer translation) is drawn smaller until it fits, but never under
// the floor a reader on a phone needs; past that floor, where the rectangle is tall enough
// for two lines, it is broken onto two at a space (a single word is cut, with a hyphen
// between two letters). The renderer draws by this rule and the fit tests measure by it, so
// what a test holds to the floor is what a player sees.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tw {

// No label is drawn smaller than this many canvas units of the 1080 x 1920 design (scaled
// like every text): 12 CSS px on a 360 x 640 CSS px phone, where a unit is a third of a CSS
// pixel. Nor is a label shrunk under this share of its own size.
inline constexpr float kMinTextSize = 36;
inline constexpr float kMinTextFitScale = 0.8f;
// The height a rectangle lends a text beyond its own: the leading under the last line,
// which a tight rectangle leaves out.
inline constexpr float kTextLeading = 1.25f;

// The sizes, in screen pixels, a label is drawn between: its own (times the larger text's
// share when the player chose it) and the floor it is shrunk no further than. `unit` is the
// screen pixels a canvas unit takes where the label is.
struct TextSizes {
  int pixels = 0;
  int floor = 0;
};
TextSizes TextSizesFor(float fontSize, float unit, bool largerText);

// What the rule made of a text.
struct TextFit {
  static constexpr std::size_t kOneLine = std::string_view::npos;
  int pixels = 0;                  // the size it is drawn at
  std::size_t lineEnd = kOneLine;  // where the first line ends, when it was broken
  std::size_t nextLine = 0;        // where the second one starts (past the space)
  bool hyphen = false;             // a word cut in two: the first line ends with a hyphen
  int width = 0;                   // the text's size as drawn, in screen pixels
  int height = 0;
  bool fits = false;  // within the rectangle's width and (with its leading) height

  bool Broken() const { return lineEnd != kOneLine; }
  // `text` as drawn: its two lines joined by a line break when it was broken.
  void AppendDrawn(std::string_view text, std::string& out) const;
};

// The size a text takes drawn at `pixels` (lines split at '\n'); false when it cannot be
// measured (no font).
using MeasureText = std::function<bool(std::string_view text, int pixels, int& width, int& height)>;

// `text` fitted to a `width` x `height` rectangle (screen pixels) between `sizes`. A text
// that cannot be measured comes back at its own size, not fitting.
TextFit FitText(std::string_view text, TextSizes sizes, float width, float height,
                const MeasureText& measure);

}  // namespace tw
