// SPDX-License-Identifier: MIT
#include "platform/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/PlayerSettings.h"
#include "platform/Utf8.h"

namespace tw {

namespace {

constexpr int kMaxFontPixels = 1024;

int SanePixels(float pixels) {
  if (!std::isfinite(pixels) || pixels < 0) return 0;
  return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kMaxFontPixels))));
}

// The code point that starts at `i` of UTF-8 `s`.
char32_t CodePointAt(std::string_view s, std::size_t i) { return NextCodePoint(s, i); }

bool StartsCodePoint(std::string_view s, std::size_t i) {
  return (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

std::size_t PreviousCodePoint(std::string_view s, std::size_t i) {
  do --i;
  while (i > 0 && !StartsCodePoint(s, i));
  return i;
}

// A letter of an alphabet that hyphenates (Latin, Greek, Cyrillic and their kin): a word of
// those cut in two gets a hyphen; ideographs and kana, which break anywhere, do not.
bool HyphenatedLetter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return c >= 0xC0 && c < 0x2E80 && c != 0xD7 && c != 0xF7;
}

bool IsSpace(char c) { return c == ' '; }

struct Break {
  std::size_t lineEnd;
  std::size_t nextLine;
  bool hyphen;
};

// Where a one-line text may be broken: at each run of spaces and after a hyphen between two
// words; where it has neither (one word), between any two characters.
std::vector<Break> BreaksOf(std::string_view text) {
  std::vector<Break> breaks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && i > 0 && i + 1 < text.size() && !IsSpace(text[i - 1]) &&
        !IsSpace(text[i + 1])) {
      breaks.push_back({i + 1, i + 1, false});
      continue;
    }
    if (!IsSpace(text[i])) continue;
    std::size_t end = i;
    while (end < text.size() && IsSpace(text[end])) ++end;
    if (i > 0 && end < text.size()) breaks.push_back({i, end, false});
    i = end;
  }
  if (!breaks.empty()) return breaks;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!StartsCodePoint(text, i)) continue;
    const char32_t before = CodePointAt(text, PreviousCodePoint(text, i));
    const char32_t after = CodePointAt(text, i);
    if (after >= 0x300 && after < 0x370) continue;  // a combining mark stays with its letter
    breaks.push_back({i, i, HyphenatedLetter(before) && HyphenatedLetter(after)});
  }
  return breaks;
}

void AppendBroken(std::string_view text, const Break& at, std::string& out) {
  out.append(text.substr(0, at.lineEnd));
  if (at.hyphen) out.push_back('-');
  out.push_back('\n');
  out.append(text.substr(at.nextLine));
}

}  // namespace

TextSizes TextSizesFor(float fontSize, float unit, bool largerText) {
  const float own = fontSize * unit;
  TextSizes sizes;
  sizes.pixels = SanePixels(own * (largerText ? PlayerSettings::kLargerText : 1.0f));
  const int ownPixels = std::min(SanePixels(own), sizes.pixels);
  const int floor = std::max(
      SanePixels(kMinTextSize * unit),
      static_cast<int>(std::ceil(static_cast<float>(ownPixels) * kMinTextFitScale - 1e-3f)));
  // A label made smaller than the floor keeps its own size: it is never drawn larger.
  sizes.floor = std::min(floor, ownPixels);
  return sizes;
}

void TextFit::AppendDrawn(std::string_view text, std::string& out) const {
  if (!Broken()) {
    out.append(text);
    return;
  }
  AppendBroken(text, {lineEnd, nextLine, hyphen}, out);
}

TextFit FitText(std::string_view text, TextSizes sizes, float width, float height,
                const MeasureText& measure) {
  TextFit fit;
  fit.pixels = sizes.pixels;
  const float tallest = height * kTextLeading;
  auto within = [&](int w, int h) {
    return static_cast<float>(w) <= width && static_cast<float>(h) <= tallest;
  };
  // Measured into `fit` at `pixels`, `drawn` being the text as it would be drawn.
  auto take = [&](std::string_view drawn, int pixels) {
    fit.pixels = pixels;
    if (!measure(drawn, pixels, fit.width, fit.height)) return false;
    fit.fits = within(fit.width, fit.height);
    return true;
  };
  if (text.empty() || sizes.pixels < 1 || !take(text, sizes.pixels)) return fit;
  if (static_cast<float>(fit.width) <= width || !(width >= 1)) return fit;
  const int floor = std::clamp(sizes.floor, 1, sizes.pixels);

  // Smaller, as far as the floor. The letters' widths do not scale quite linearly with
  // their size (hinting), so the first guess is stepped down until it fits.
  const float share = width / static_cast<float>(fit.width);
  int pixels = static_cast<int>(static_cast<float>(sizes.pixels) * share);
  if (pixels >= floor) {
    if (!take(text, pixels)) return fit;
    while (static_cast<float>(fit.width) > width && pixels > floor) {
      if (!take(text, --pixels)) return fit;
    }
    if (static_cast<float>(fit.width) <= width) return fit;
  }

  // Two lines, where the rectangle is tall enough for them at the floor: broken where the
  // longer of the two is shortest, then drawn as large as they allow, up to the label's
  // own size.
  if (text.find('\n') == std::string_view::npos) {
    const std::vector<Break> breaks = BreaksOf(text);
    std::string line;
    int best = -1;
    std::size_t bestAt = 0;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
      line.assign(text.substr(0, breaks[i].lineEnd));
      if (breaks[i].hyphen) line.push_back('-');
      int w1 = 0;
      int w2 = 0;
      int h = 0;
      if (!measure(line, floor, w1, h) || !measure(text.substr(breaks[i].nextLine), floor, w2, h)) {
        continue;
      }
      const int widest = std::max(w1, w2);
      if (best < 0 || widest < best) {
        best = widest;
        bestAt = i;
      }
    }
    std::string drawn;
    if (best >= 0) AppendBroken(text, breaks[bestAt], drawn);
    int w = 0;
    int h = 0;
    if (best >= 0 && measure(drawn, floor, w, h) && within(w, h)) {
      fit.lineEnd = breaks[bestAt].lineEnd;
      fit.nextLine = breaks[bestAt].nextLine;
      fit.hyphen = breaks[bestAt].hyphen;
      const float grow = std::min(width / static_cast<float>(std::max(w, 1)),
                                  tallest / static_cast<float>(std::max(h, 1)));
      pixels = std::clamp(static_cast<int>(static_cast<float>(floor) * grow), floor, sizes.pixels);
      if (!take(drawn, pixels)) return fit;
      while (!fit.fits && pixels > floor) {
        if (!take(drawn, --pixels)) return fit;
      }
      return fit;
    }
  }
  // Neither: at the floor, wider than its rectangle (the fit tests name every such label).
  take(text, floor);
  return fit;
}

}  // namespace tw
