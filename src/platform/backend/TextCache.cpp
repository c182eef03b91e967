// SPDX-License-Identifier: MIT
#include "platform/backend/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/Engine.h"
#include "platform/Utf8.h"

namespace tw::video {

namespace {
// Entries kept for reuse once their text is dropped.
constexpr std::size_t kSpareTexts = 32;
// Fits remembered before they are all forgotten: far more than the labels of any screen
// that do not fit at their own size.
constexpr std::size_t kRememberedFits = 256;
}  // namespace

// The frame counter is held by reference, so the owner's increments are seen here without a call;
// it must outlive the cache.
TextCache::TextCache(Engine& engine, const std::uint64_t& frameNumber)
    : engine_(engine), frameNumber_(frameNumber) {
  // Made once here, so that play never allocates them: taken when a label's text first
  // shows and given back when it has gone unused.
  spareTexts_.reserve(kSpareTexts);
  for (std::size_t i = 0; i < kSpareTexts; ++i) {
    // A map node can only be had by inserting one, so each goes in under a throwaway number as its
    // key and is extracted at once. The map itself ends up empty.
    auto made = texts_.emplace(std::to_string(i), TextEntry{}).first;
    spareTexts_.push_back(texts_.extract(made));
  }
}

namespace {

// Spaces and marks go with the face of what they follow, so a line is not cut at each one.
bool TakesAnyFace(char32_t c) { return c == ' ' || c == 0xA0 || (c >= 0x300 && c < 0x370); }

}  // namespace

// Fonts are closed before the face lists are cleared, because an open font still reads from its
// face's bytes. Resetting fontsLooked_ makes LoadFonts run again, and facesGiven_ then keeps it
// from adding the system's faces.
void TextCache::UseFaces(std::vector<FontFace> regular, std::vector<FontFace> bold) {
  CloseFonts();
  Release();
  for (int i = 0; i < 2; ++i) faces_[i].clear();
  fits_.clear();
  for (FontFace& face : regular) faces_[0].push_back({std::move(face), {}, false});
  for (FontFace& face : bold) faces_[1].push_back({std::move(face), {}, false});
  facesGiven_ = true;
  fontsLooked_ = false;
  fontsMissing_ = false;
  syntheticBold_ = false;
}

// Reads a face's file at most once. The flag is set before the attempt, so a failure is remembered
// too: empty bytes on a face already read mean that it cannot be used.
bool TextCache::ReadFace(FaceFile& file) {
  if (file.read) return !file.bytes.empty();
  file.read = true;
  if (file.face.path.empty()) return false;
  SDL_RWops* rw = SDL_RWFromFile(file.face.path.c_str(), "rb");
  if (!rw) return false;
  Sint64 size = SDL_RWsize(rw);
  // A negative size means SDL could not tell it; files of 64 MiB or more are left unread as well.
  if (size > 0 && size < (64 << 20)) {
    file.bytes.resize(static_cast<std::size_t>(size));
    // A short read drops everything, so half a font is never handed to SDL_ttf.
    if (SDL_RWread(rw, file.bytes.data(), 1, file.bytes.size()) != file.bytes.size()) {
      file.bytes.clear();
    }
  }
  SDL_RWclose(rw);
  return !file.bytes.empty();
}

// Does its work on the first call and afterwards answers from fontsMissing_. TurnOff sets both
// flags in advance, which makes this return false without looking for a font.
bool TextCache::LoadFonts() {
  if (fontsLooked_) return !fontsMissing_;
  fontsLooked_ = true;
  if (!facesGiven_) {
    for (int i = 0; i < 2; ++i) {
      for (const FontFace& face : SansSerifFaces(i == 1)) faces_[i].push_back({face, {}, false});
    }
  }
  // The first face of each weight is the one every Latin label is drawn with: read now, so
  // that a missing font is known before the first label.
  bool regular = !faces_[0].empty() && ReadFace(faces_[0].front());
  bool bold = !faces_[1].empty() && ReadFace(faces_[1].front());
  if (!regular && bold) {
    // Copied together with the bytes already read, so the file is not read a second time.
    faces_[0] = faces_[1];
    regular = true;
  }
  if (!regular) {
    fontsMissing_ = true;
    engine_.device().Log(
        "warning: no sans-serif font found through fontconfig; labels are not drawn");
    return false;
  }
  // No bold face (or the same file): embolden the regular ones.
  if (!bold || (faces_[1].front().face.path == faces_[0].front().face.path &&
                faces_[1].front().face.index == faces_[0].front().face.index)) {
    // From here on both weights use the regular list, and FontFor sets the bold style on the fonts
    // it opens for bold text.
    faces_[1].clear();
    syntheticBold_ = true;
  }
  return true;
}

// Opens a font on first use and keeps it by size, weight and face number. Returns nullptr when no
// font can be had, when `face` is past the end of the list, or when that face could not be opened;
// callers with a fallback face then use face 0.
TTF_Font* TextCache::FontFor(int pixels, bool bold, int face) {
  auto key = std::make_tuple(pixels, bold, face);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    // A remembered failure is not refreshed, so Sweep drops it after its idle time and the next
    // request tries to open the face again.
    if (it->second.font) it->second.lastUsed = frameNumber_;
    return it->second.font;
  }
  if (!LoadFonts()) return nullptr;
  bool embolden = bold && syntheticBold_;
  std::vector<FaceFile>& files = faces_[bold && !syntheticBold_ ? 1 : 0];
  if (face < 0 || face >= static_cast<int>(files.size())) return nullptr;
  FaceFile& file = files[static_cast<std::size_t>(face)];
  TTF_Font* font = nullptr;
  if (ReadFace(file)) {
    // SDL reads straight from these bytes without copying them, so they must stay in place while
    // the font is open. The 1 below lets SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    font = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, file.face.index) : nullptr;
  }
  if (font) {
    if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else if (face == 0) {
    // The failure is not stored in fonts_. With fontsMissing_ set, LoadFonts turns away later
    // requests for fonts that are not already open.
    if (!fontsMissing_) {
      fontsMissing_ = true;  // one warning, then no text
      engine_.device().Log("warning: cannot open font " + file.face.path + ": " + TTF_GetError() +
                           "; labels are not drawn");
    }
    return nullptr;
  }
  // A fallback that cannot be opened is remembered as such, and its characters drawn with
  // the first face.
  fonts_[key] = {font, frameNumber_};
  return font;
}

// Tries the faces in order and stops at the first with the glyph, so a face further down is not
// read or opened until some character needs it. With no fonts at all the answer is 0, not -1.
int TextCache::FaceOf(char32_t c, int pixels, bool bold) {
  if (!LoadFonts()) return 0;
  std::size_t count = faces_[bold && !syntheticBold_ ? 1 : 0].size();
  for (std::size_t i = 0; i < count; ++i) {
    TTF_Font* font = FontFor(pixels, bold, static_cast<int>(i));
    if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return static_cast<int>(i);
  }
  return -1;
}

// Walks the line by code point and lengthens the last run while the face stays the same. If only
// face 1 has the Japanese glyphs, "Hi 日本" gives face 0 for bytes 0 to 2, the space included, and
// face 1 for the 6 bytes from 3, and the result is true.
bool TextCache::SplitRuns(std::string_view line, int pixels, bool bold, std::vector<Run>& runs) {
  runs.clear();
  TTF_Font* first = FontFor(pixels, bold, 0);
  bool several = false;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t start = i;
    char32_t c = NextCodePoint(line, i);
    int face = 0;
    // A space or mark that opens the line has nothing to follow, so it is looked up like any other
    // character.
    if (!runs.empty() && TakesAnyFace(c)) {
      face = runs.back().face;
    } else if (!first || !TTF_GlyphIsProvided32(first, static_cast<Uint32>(c))) {
      face = std::max(FaceOf(c, pixels, bold), 0);  // no face has it: the first's box
    }
    if (!runs.empty() && runs.back().face == face) {
      runs.back().length += i - start;
    } else {
      runs.push_back({face, start, i - start});
    }
    several = several || face != 0;
  }
  return several;
}

TextCache::LineSize TextCache::MeasureLine(std::string_view line, int pixels, bool bold,
                                           TTF_Font* first) {
  SplitRuns(line, pixels, bold, runs_);
  // Starting from the first face gives an empty line its normal height. SDL_ttf reports descent as
  // a negative number, so -4 is kept as 4.
  LineSize size{0, TTF_FontAscent(first), -TTF_FontDescent(first)};
  for (const Run& run : runs_) {
    TTF_Font* font = FontFor(pixels, bold, run.face);
    if (!font) font = first;
    textScratch_.assign(line.data() + run.start, run.length);
    int w = 0;
    int h = 0;
    // A run that cannot be measured adds no width.
    if (TTF_SizeUTF8(font, textScratch_.c_str(), &w, &h) == 0) size.width += w;
    size.ascent = std::max(size.ascent, TTF_FontAscent(font));
    size.descent = std::max(size.descent, -TTF_FontDescent(font));
  }
  return size;
}

// Adds up line heights and takes the widest line. RenderRuns sizes its surface from this and steps
// down by the same rules, so a change to the spacing here must be made there too.
bool TextCache::MeasureRuns(std::string_view text, int pixels, bool bold, int& width, int& height) {
  width = 0;
  height = 0;
  TTF_Font* first = FontFor(pixels, bold, 0);
  if (!first) return false;
  std::size_t start = 0;
  bool firstLine = true;
  // The test includes the end of the text, so "a\n" counts as two lines, the second empty.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const LineSize size = MeasureLine(line, pixels, bold, first);
    const int ascent = size.ascent;
    const int descent = size.descent;
    width = std::max(width, size.width);
    // Later lines are at least the first face's line skip apart: ascent 12, descent 4 and skip 18
    // give 18, while a taller fallback face widens the line beyond that.
    height += firstLine ? std::max(ascent + descent, TTF_FontHeight(first))
                        : std::max(ascent + descent, TTF_FontLineSkip(first));
    firstLine = false;
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

// Measures the whole text first, to size the surface, then goes through the lines again to draw
// them. The caller owns the surface returned.
SDL_Surface* TextCache::RenderRuns(std::string_view text, const UiCommand& command) {
  int width = 0;
  int height = 0;
  if (!MeasureRuns(text, command.pixels, command.bold, width, height) || width <= 0) {
    return nullptr;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Starts fully transparent, so whatever no glyph covers stays clear.
  SDL_FillRect(out, nullptr, 0);
  TTF_Font* first = FontFor(command.pixels, command.bold, 0);
  const SDL_Color white{255, 255, 255, 255};
  std::size_t start = 0;
  int y = 0;
  bool firstLine = true;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Called for its runs as much as its size: it refills runs_, which the loop below draws.
    const LineSize size = MeasureLine(line, command.pixels, command.bold, first);
    const int ascent = size.ascent;
    const int descent = size.descent;
    const int lineWidth = size.width;
    // The spare part of the line skip goes above the line: a skip of 18 with 16 of ascent and
    // descent moves y down by 2.
    if (!firstLine) y += std::max(ascent + descent, TTF_FontLineSkip(first)) - (ascent + descent);
    int x = command.alignment == TextAlign::LEFT    ? 0
            : command.alignment == TextAlign::RIGHT ? width - lineWidth
                                                    : (width - lineWidth) / 2;
    for (const Run& run : runs_) {
      TTF_Font* font = FontFor(command.pixels, command.bold, run.face);
      if (!font) font = first;
      textScratch_.assign(line.data() + run.start, run.length);
      SDL_Surface* piece = TTF_RenderUTF8_Blended(font, textScratch_.c_str(), white);
      if (!piece) continue;
      // Copied, not blended: the label's texture keeps the glyphs' own coverage.
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      // Lowers a face with a smaller ascent onto the shared baseline: 12 in a line whose ascent is
      // 14 starts 2 pixels down.
      SDL_Rect at{x, y + ascent - TTF_FontAscent(font), piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, out, &at);
      x += piece->w;
      SDL_FreeSurface(piece);
    }
    y += ascent + descent;
    firstLine = false;
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// Renders the text to a surface, reads its size and frees it, so each call costs a full render;
// Fit remembers its results for that reason. An empty text gives 0 by 0 and false.
bool TextCache::Measure(std::string_view text, int pixels, bool bold, int& width, int& height) {
  // Made as a label's texture is, so the size is the very one drawn.
  UiCommand command;
  command.pixels = pixels;
  command.bold = bold;
  command.multiline = text.find('\n') != std::string_view::npos;
  SDL_Surface* s = MakeSurface(text, command);
  width = s ? s->w : 0;
  height = s ? s->h : 0;
  if (s) SDL_FreeSurface(s);
  return s != nullptr;
}

// Chooses between SDL_ttf's own rendering and RenderRuns. The caller frees the surface.
SDL_Surface* TextCache::MakeSurface(std::string_view text, const UiCommand& command) {
  TTF_Font* font = FontFor(command.pixels, command.bold);
  if (!font) return nullptr;
  // A text the first face draws whole is drawn by SDL_ttf at once; one that needs another
  // face is put together run by run.
  bool several = false;
  // Stops at the first line that needs another face. After the last line, start is one past the
  // size, which ends the loop.
  for (std::size_t start = 0; start <= text.size() && !several;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    several = SplitRuns(text.substr(start, end - start), command.pixels, command.bold, runs_);
    start = end + 1;
  }
  // White glyphs, tinted per draw: one texture serves every colour of a label.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (text.empty()) {
    return nullptr;
  } else if (several) {
    s = RenderRuns(text, command);
  } else if (command.multiline) {
    textScratch_.assign(text.data(), text.size());
    // The alignment is a setting of the font, which labels of the same size and weight share, so
    // it is set before every wrapped render.
    TTF_SetFontWrappedAlign(font, command.alignment == TextAlign::LEFT ? TTF_WRAPPED_ALIGN_LEFT
                                  : command.alignment == TextAlign::RIGHT
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks lines only at newlines.
    s = TTF_RenderUTF8_Blended_Wrapped(font, textScratch_.c_str(), white, 0);
  } else {
    textScratch_.assign(text.data(), text.size());
    s = TTF_RenderUTF8_Blended(font, textScratch_.c_str(), white);
  }
  return s;
}

// Looks the fit up under a key of every input and works it out on a miss. The reference returned
// lasts until fits_ is next cleared, which a later miss can do once 256 fits are held.
const TextFit& TextCache::Fit(std::string_view text, TextSizes sizes, float width, float height,
                              bool bold) {
  char prefix[80];
  // Sizes 24 and 12 in a 200 by 30 rectangle, bold, give "24 12 200.000 30.000 b" and a separator.
  // Rectangles that round to the same thousandths share a fit.
  const int n =
      std::snprintf(prefix, sizeof prefix, "%d %d %.3f %.3f %c\x1f", sizes.pixels, sizes.floor,
                    static_cast<double>(width), static_cast<double>(height), bold ? 'b' : 'r');
  // snprintf returns the length it wanted, or a negative number on error, so it is clamped to what
  // the buffer can hold.
  fitKey_.assign(prefix,
                 static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof prefix) - 1)));
  fitKey_.append(text);
  if (auto it = fits_.find(std::string_view(fitKey_)); it != fits_.end()) return it->second;
  if (fits_.size() >= kRememberedFits) fits_.clear();
  TextFit fit = FitText(text, sizes, width, height,
                        [this, bold](std::string_view t, int pixels, int& w, int& h) {
                          return Measure(t, pixels, bold, w, h);
                        });
  return fits_.emplace(fitKey_, fit).first->second;
}

const TextEntry* TextCache::TextFor(std::string_view key, const UiCommand& command) {
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frameNumber_;
    return &it->second;
  }
  // The key starts with the command's prefix; only what follows keyLength is drawn.
  SDL_Surface* s = MakeSurface(key.substr(command.keyLength), command);
  TextEntry made;
  if (s) {
    made.texture = SDL_CreateTextureFromSurface(renderer_, s);
    made.width = s->w;
    made.height = s->h;
    SDL_FreeSurface(s);
  }
  // Nothing is stored for a failure, so the same text is tried again at the next request.
  if (!made.texture) return nullptr;  // text SDL_ttf cannot shape (bad UTF-8, far too wide)
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  made.lastUsed = frameNumber_;
  return Keep(key, made);
}

// Into a spare entry when there is one, so the key's storage is not allocated again.
const TextEntry* TextCache::Keep(std::string_view key, const TextEntry& made) {
  // Map nodes do not move when the table grows, so the pointer returned stays good until the entry
  // is swept or released.
  if (spareTexts_.empty()) return &texts_.emplace(std::string(key), made).first->second;
  Texts::node_type node = std::move(spareTexts_.back());
  spareTexts_.pop_back();
  node.key().assign(key.data(), key.size());
  // Also overwrites the pointer to a destroyed texture that a node given back by Sweep still
  // carries.
  node.mapped() = made;
  return &texts_.insert(std::move(node)).position->second;
}

// Leaves lastUsed alone, so finding an entry does not keep it from being swept.
const TextEntry* TextCache::Find(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

void TextCache::Sweep(std::uint64_t textIdleFrames, std::uint64_t fontIdleFrames) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // With 60 idle frames allowed, a text last used at frame 100 stays at 160 and goes at 161.
    if (frameNumber_ - it->second.lastUsed > textIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      if (spareTexts_.size() < kSpareTexts) {
        // Taken before the node leaves the map, since `it` can no longer be advanced afterwards.
        auto next = std::next(it);
        spareTexts_.push_back(texts_.extract(it));
        it = next;
      } else {
        it = texts_.erase(it);
      }
    } else {
      ++it;
    }
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (frameNumber_ - it->second.lastUsed > fontIdleFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

// The spare nodes are not touched: their textures were already destroyed when Sweep took them out.
void TextCache::Release() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  texts_.clear();
}

// The faces' bytes stay in memory, so FontFor can open the fonts again without reading the files.
void TextCache::CloseFonts() {
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  fonts_.clear();
  fits_.clear();
}

}  // namespace tw::video
