// SPDX-License-Identifier: MIT
#include "platform/backend/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Math.h"

namespace tw::video {

// Turns pictures and round corners into SDL textures, made on first use and then looked up by id
// or radius. TextureFor converts the pixels and stamps the entry with the frame number at each
// use; Sweep drops pictures by that stamp, while corners stay until Release. A texture that could
// not be made is kept as null, and the lookups return nullptr for it. The id alone is the key, so
// new pixels under an old id are not seen while the entry lives.
const TextureEntry* TextureCache::TextureFor(const Texture& tex) {
  auto it = textures_.find(tex.id);
  if (it != textures_.end()) {
    it->second.lastUsed = frameNumber_;
    return it->second.texture ? &it->second : nullptr;
  }
  TextureEntry entry;
  entry.lastUsed = frameNumber_;
  std::size_t count = static_cast<std::size_t>(std::max(tex.width, 0)) *
                      static_cast<std::size_t>(std::max(tex.height, 0));
  // A picture whose pixels do not match its size is drawn as nothing rather than read past
  // its end; the entry remembers that, so it is not looked at again every frame.
  if (count > 0 && tex.rgba.size() >= count * 4) {
    std::vector<Uint32> argb(count);
    const std::uint8_t* p = tex.rgba.data();
    entry.opaque = true;
    entry.uniform = true;
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      // Bytes 10, 20, 30, 255 become 0xFF0A141E.
      argb[i] = (static_cast<Uint32>(p[3]) << 24) | (static_cast<Uint32>(p[0]) << 16) |
                (static_cast<Uint32>(p[1]) << 8) | static_cast<Uint32>(p[2]);
      if (p[3] != 255) entry.opaque = false;
      if (argb[i] != argb[0]) entry.uniform = false;
    }
    entry.texel = {tex.rgba[0], tex.rgba[1], tex.rgba[2], tex.rgba[3]};
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      tex.width, tex.height);
    if (entry.texture) {
      SDL_UpdateTexture(entry.texture, nullptr, argb.data(), tex.width * 4);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
  }
  auto [slot, inserted] = textures_.emplace(tex.id, entry);
  return slot->second.texture ? &slot->second : nullptr;
}

// Does not refresh lastUsed, so it keeps nothing from being swept.
const TextureEntry* TextureCache::Cached(std::uint64_t id) const {
  auto it = textures_.find(id);
  return it != textures_.end() && it->second.texture ? &it->second : nullptr;
}

SDL_Texture* TextureCache::CornerTexture(int radius) {
  auto it = corners_.find(radius);
  if (it != corners_.end()) return it->second;
  int size = radius * 2;
  std::vector<Uint32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - r;
      float dy = static_cast<float>(y) + 0.5f - r;
      // For radius 8, a pixel centre 7.5 or less from the middle is solid, one at 8 gets half
      // coverage, stored as 128, and one at 8.5 or more is clear.
      float coverage = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
      Uint32 a = static_cast<Uint32>(std::lround(coverage * 255.0f));
      // White throughout with only alpha varying, so a colour set at drawing tints it exactly.
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(x)] = (a << 24) | 0xFFFFFFu;
    }
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (t) {
    SDL_UpdateTexture(t, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  // A failure is stored too and not tried again before Release.
  corners_[radius] = t;
  return t;
}

void TextureCache::Sweep(std::uint64_t idleFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frameNumber_ - it->second.lastUsed > idleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Must run while the renderer that made the textures still exists, as destroying it frees them.
void TextureCache::Release() {
  for (auto& [id, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
  for (auto& [radius, texture] : corners_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  corners_.clear();
}

}  // namespace tw::video
