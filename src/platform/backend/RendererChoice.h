// SPDX-License-Identifier: MIT
// Which SDL renderer draws into a window. An "accelerated" renderer without a GPU is Mesa
// rasterising on the CPU, measured at about three times the cost of SDL's own software
// renderer for the same frames: there the software renderer is the faster choice. A
// renderer the player picked through SDL_RENDER_DRIVER is kept as it is.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <string>

namespace tw::video {

// The window's renderer; nullptr with a one-line reason in `error` when none can be made.
// `software` tells whether it is SDL's software renderer, whose target keeps its pixels
// between frames.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool& software, std::string& error);

}  // namespace tw::video
