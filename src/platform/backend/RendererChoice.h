// SPDX-License-Identifier: MIT
// Which SDL renderer draws into a window. An "accelerated" renderer without a GPU is Mesa
// rasterising on the CPU, measured at about three times the cost of SDL's own software
// renderer for the same frames: there the software renderer is the faster choice. A
// renderer the player picked through SDL_RENDER_DRIVER is kept as it is.
//
// Where OpenGL can only be the CPU rasteriser (no GPU device at all, or Mesa told to draw
// in software) this is known without loading OpenGL: asking it its name cost about 50 MB
// of libraries kept resident and 100 ms at every start. Elsewhere an accelerated renderer
// is made and asked, and kept unless it turns out to be a CPU rasteriser.
//
// Private to src/platform/backend.
#pragma once

#include <string>

// SDL's own types, declared so that the choice can be tested without SDL's headers.
struct SDL_Renderer;
struct SDL_Window;

namespace tw::video {

// What tells, before any OpenGL is loaded, that it could only be drawn on the CPU.
struct GlMachine {
  std::string alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
  std::string galliumDriver;   // GALLIUM_DRIVER
  bool gpuDevice = true;       // the kernel offers a GPU (/dev/dri, /dev/nvidia0)
};
// This machine, where it can be told (Linux); elsewhere a machine with a GPU.
GlMachine ThisMachine();
// Whether OpenGL on `machine` can only be a CPU rasteriser.
bool OnlyCpuGl(const GlMachine& machine);

// The window's renderer; nullptr with a one-line reason in `error` when none can be made.
// `software` tells whether it is SDL's software renderer, whose target keeps its pixels
// between frames.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool& software, std::string& error);

}  // namespace tw::video
