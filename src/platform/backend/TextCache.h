// SPDX-License-Identifier: MIT
// Labels as SDL textures: the fonts (the system's sans-serif faces, opened once per size and
// weight; each character is drawn with the first face that has it, so a Japanese name on a
// Latin desktop, or a Latin label where fontconfig ranks a CJK face first, is never boxes)
// and one white texture per text, tinted per draw, so one texture serves every
// colour of a label. Unused entries are dropped after a while; a few of them are kept with
// their key's storage for the next new text (the clock's every second), so caching a text
// allocates nothing of ours.
//
// Private to src/platform/backend. Release() and CloseFonts() before the renderer and
// SDL_ttf go.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/TextFit.h"
#include "platform/backend/FontFinder.h"
#include "platform/backend/VideoFrame.h"

namespace tw {
class Engine;
}

namespace tw::video {

struct TextEntry {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

class TextCache {
 public:
  // `frameNumber` counts the frames drawn: entries are aged by it. Warnings go to the
  // engine's log.
  TextCache(Engine& engine, const std::uint64_t& frameNumber);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
  // No text at all (SDL_ttf could not start).
  void TurnOff() { fontsLooked_ = fontsMissing_ = true; }
  // No font could be had: labels are not drawn.
  bool FontsMissing() const { return fontsMissing_; }

  // The texture of `command`'s text, whose cache key is `key` (the command's prefix, then
  // the text); made when missing. nullptr for text SDL_ttf cannot shape, or with no font.
  const TextEntry* TextFor(std::string_view key, const UiCommand& command);
  // An entry already made, without making one.
  const TextEntry* Find(std::string_view key) const;
  // The size `text` takes at `pixels`, as TextFor would draw it (lines split at '\n'), without
  // drawing it. False with no font.
  bool Measure(std::string_view text, int pixels, bool bold, int& width, int& height);
  // How `text` is fitted to a `width` x `height` rectangle between `sizes` (TextFit.h),
  // measured as it is drawn. Remembered, so a label that keeps its text and its place is
  // fitted once, not every frame.
  const TextFit& Fit(std::string_view text, TextSizes sizes, float width, float height, bool bold);
  // The faces looked through for each character, in order, instead of the system's (tests).
  void UseFaces(std::vector<FontFace> regular, std::vector<FontFace> bold);
  // Which of those faces draws `c` (a code point): the first that has its glyph; -1 when
  // none has it (it is drawn with the first face, as its box).
  int FaceOf(char32_t c, int pixels, bool bold);

  // Drops the texts and fonts unused for long enough.
  void Sweep(std::uint64_t textIdleFrames, std::uint64_t fontIdleFrames);
  // Destroys every text's texture (a lost device, or the end); the fonts stay.
  void Release();
  void CloseFonts();

 private:
  // Text cache keys are looked up from a view into the frame's text buffer, without making
  // a string each time.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct FontEntry {
    TTF_Font* font = nullptr;
    std::uint64_t lastUsed = 0;
  };
  struct FaceFile {
    FontFace face;
    std::vector<std::uint8_t> bytes;  // read when the face is first wanted
    bool read = false;
  };
  // A stretch of one line drawn with one face.
  struct Run {
    int face = 0;
    std::size_t start = 0;
    std::size_t length = 0;
  };
  using Texts = std::unordered_map<std::string, TextEntry, KeyHash, std::equal_to<>>;
  using Fits = std::unordered_map<std::string, TextFit, KeyHash, std::equal_to<>>;

  TTF_Font* FontFor(int pixels, bool bold, int face = 0);
  bool LoadFonts();
  bool ReadFace(FaceFile& file);
  // `line` cut where its face changes; false when one face draws it all.
  bool SplitRuns(std::string_view line, int pixels, bool bold, std::vector<Run>& runs);
  // Several faces on one surface: each line's runs side by side on a shared baseline, the
  // lines aligned as wrapped text is.
  SDL_Surface* RenderRuns(std::string_view text, const UiCommand& command);
  // The white glyphs of `text` as `command` asks for them; nullptr when they cannot be made.
  SDL_Surface* MakeSurface(std::string_view text, const UiCommand& command);
  bool MeasureRuns(std::string_view text, int pixels, bool bold, int& width, int& height);
  // One line's width and the tallest ascent and descent of its faces; leaves its runs in
  // runs_ for the drawing that follows.
  struct LineSize {
    int width;
    int ascent;
    int descent;
  };
  LineSize MeasureLine(std::string_view line, int pixels, bool bold, TTF_Font* first);
  const TextEntry* Keep(std::string_view key, const TextEntry& made);

  Engine& engine_;
  const std::uint64_t& frameNumber_;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<FaceFile> faces_[2];  // regular, bold: the order characters look for glyphs
  bool facesGiven_ = false;
  bool fontsLooked_ = false;
  bool fontsMissing_ = false;
  bool syntheticBold_ = false;
  std::map<std::tuple<int, bool, int>, FontEntry> fonts_;  // pixels, bold, face
  std::vector<Run> runs_;
  Texts texts_;
  std::vector<Texts::node_type> spareTexts_;
  Fits fits_;                // by sizes, rectangle, weight and text
  std::string fitKey_;       // the key being looked up, its storage kept
  std::string textScratch_;  // the text alone, for SDL_ttf
};

}  // namespace tw::video
