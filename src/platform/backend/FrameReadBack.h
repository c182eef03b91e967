// SPDX-License-Identifier: MIT
// Reading a drawn frame back from the renderer: for tests and for screenshots. The frame read is
// the game's own screen at its own size - the headless surface, or in a window the read-back
// texture - so what is read never depends on the window's size.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tw::video {

// Reads `r` of the frame in `source` (the read-back texture; nullptr: the headless surface)
// as top-down rows of RGBA into `rgba`, r.w * r.h * 4 bytes. False when SDL cannot.
bool ReadTopDown(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& r,
                 std::uint8_t* rgba);
// Turns `height` rows of `width` RGBA pixels over in place: top-down to bottom-up.
void TurnRowsOver(std::vector<std::uint8_t>& rgba, int width, int height);
// Writes the whole `width` x `height` frame in `source` as a PNG at `path`.
bool WriteScreenshot(SDL_Renderer* renderer, SDL_Texture* source, int width, int height,
                     const std::string& path, std::string& error);

}  // namespace tw::video
