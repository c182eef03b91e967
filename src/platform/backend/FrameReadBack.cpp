// SPDX-License-Identifier: MIT
#include "platform/backend/FrameReadBack.h"

#include <algorithm>
#include <cstddef>

#include "platform/PngFile.h"

namespace tw::video {

bool ReadTopDown(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& r,
                 std::uint8_t* rgba) {
  // Whatever the window shows: the frame lives in `source`.
  SDL_SetRenderTarget(renderer, source);
  // A viewport left over from drawing would clip the area read.
  SDL_RenderSetViewport(renderer, nullptr);
  // SDL batches draw calls, so the queued ones must reach the target before its pixels are read.
  SDL_RenderFlush(renderer);
  // The pitch of r.w * 4 packs the rows without padding, and RGBA32 means R, G, B, A in byte order
  // on every machine.
  bool ok = SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba, r.w * 4) == 0;
  // Runs after a failed read too; `ok` already holds the result.
  if (source) SDL_SetRenderTarget(renderer, nullptr);
  return ok;
}

void TurnRowsOver(std::vector<std::uint8_t>& rgba, int width, int height) {
  const auto rowBytes = static_cast<std::ptrdiff_t>(width) * 4;
  // Swaps row pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top) * rowBytes,
                     rgba.begin() + static_cast<std::ptrdiff_t>(top + 1) * rowBytes,
                     rgba.begin() + static_cast<std::ptrdiff_t>(bottom) * rowBytes);
  }
}

bool WriteScreenshot(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                     const std::string& path, std::string& error) {
  // Widened before multiplying, so a large frame cannot overflow int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4);
  if (!ReadTopDown(renderer, source, {0, 0, width, height}, rgba.data())) {
    error = path + ": cannot read the frame back (" + SDL_GetError() + ")";
    return false;
  }
  return SavePng(path, width, height, rgba, error);
}

}  // namespace tw::video
