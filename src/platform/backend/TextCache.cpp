// SPDX-License-Identifier: MIT
#include "platform/backend/TextCache.h"

#include <iterator>

#include "platform/Engine.h"

namespace tw::video {

namespace {
// Entries kept for reuse once their text is dropped.
constexpr std::size_t kSpareTexts = 32;
}  // namespace

TextCache::TextCache(Engine& engine, const std::uint64_t& frameNumber)
    : engine_(engine), frameNumber_(frameNumber) {
  // Made once here, so that play never allocates them: taken when a label's text first
  // shows and given back when it has gone unused.
  spareTexts_.reserve(kSpareTexts);
  for (std::size_t i = 0; i < kSpareTexts; ++i) {
    auto made = texts_.emplace(std::to_string(i), TextEntry{}).first;
    spareTexts_.push_back(texts_.extract(made));
  }
}

bool TextCache::LoadFonts() {
  if (fontsLooked_) return !fontsMissing_;
  fontsLooked_ = true;
  for (int i = 0; i < 2; ++i) {
    faces_[i] = SansSerifFont(i == 1);
    if (faces_[i].path.empty()) continue;
    SDL_RWops* rw = SDL_RWFromFile(faces_[i].path.c_str(), "rb");
    if (!rw) continue;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size < (64 << 20)) {
      fontData_[i].resize(static_cast<std::size_t>(size));
      if (SDL_RWread(rw, fontData_[i].data(), 1, fontData_[i].size()) != fontData_[i].size()) {
        fontData_[i].clear();
      }
    }
    SDL_RWclose(rw);
  }
  if (fontData_[0].empty() && !fontData_[1].empty()) {
    fontData_[0] = fontData_[1];
    faces_[0] = faces_[1];
  }
  if (fontData_[0].empty()) {
    fontsMissing_ = true;
    engine_.device().Log(
        "warning: no sans-serif font found through fontconfig; labels are not drawn");
    return false;
  }
  // No bold face (or the same file): embolden the regular one.
  if (fontData_[1].empty() || faces_[1].path == faces_[0].path) {
    fontData_[1].clear();
    syntheticBold_ = true;
  }
  return true;
}

TTF_Font* TextCache::FontFor(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.lastUsed = frameNumber_;
    return it->second.font;
  }
  if (!LoadFonts()) return nullptr;
  int face = bold && !syntheticBold_ ? 1 : 0;
  const std::vector<std::uint8_t>& data = fontData_[face];
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, faces_[face].index) : nullptr;
  if (font) {
    if (bold && syntheticBold_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else if (!fontsMissing_) {
    fontsMissing_ = true;  // one warning, then no text
    engine_.device().Log("warning: cannot open font " + faces_[face].path + ": " + TTF_GetError() +
                         "; labels are not drawn");
    return nullptr;
  }
  fonts_[key] = {font, frameNumber_};
  return font;
}

const TextEntry* TextCache::TextFor(std::string_view key, const UiCommand& command) {
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frameNumber_;
    return &it->second;
  }
  TTF_Font* font = FontFor(command.pixels, command.bold);
  if (!font) return nullptr;
  std::string_view text = key.substr(command.keyLength);
  textScratch_.assign(text.data(), text.size());
  // White glyphs, tinted per draw: one texture serves every colour of a label.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (command.multiline) {
    TTF_SetFontWrappedAlign(font, command.alignment == TextAlign::LEFT ? TTF_WRAPPED_ALIGN_LEFT
                                  : command.alignment == TextAlign::RIGHT
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(font, textScratch_.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(font, textScratch_.c_str(), white);
  }
  TextEntry made;
  if (s) {
    made.texture = SDL_CreateTextureFromSurface(renderer_, s);
    made.width = s->w;
    made.height = s->h;
    SDL_FreeSurface(s);
  }
  if (!made.texture) return nullptr;  // text SDL_ttf cannot shape (bad UTF-8, far too wide)
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  made.lastUsed = frameNumber_;
  return Keep(key, made);
}

// Into a spare entry when there is one, so the key's storage is not allocated again.
const TextEntry* TextCache::Keep(std::string_view key, const TextEntry& made) {
  if (spareTexts_.empty()) return &texts_.emplace(std::string(key), made).first->second;
  Texts::node_type node = std::move(spareTexts_.back());
  spareTexts_.pop_back();
  node.key().assign(key.data(), key.size());
  node.mapped() = made;
  return &texts_.insert(std::move(node)).position->second;
}

const TextEntry* TextCache::Find(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

void TextCache::Sweep(std::uint64_t textIdleFrames, std::uint64_t fontIdleFrames) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frameNumber_ - it->second.lastUsed > textIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      if (spareTexts_.size() < kSpareTexts) {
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

void TextCache::Release() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  texts_.clear();
}

void TextCache::CloseFonts() {
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  fonts_.clear();
}

}  // namespace tw::video
