// SPDX-License-Identifier: MIT
#include "platform/backend/RendererChoice.h"

#include <cctype>
#include <string_view>

namespace tw::video {

namespace {

// The name of the OpenGL implementation behind the current context, lower case; empty when
// it cannot be asked.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  std::string out = name ? reinterpret_cast<const char*>(name) : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether `renderer` is OpenGL drawn by a CPU rasteriser.
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  bool isGl = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
              std::string_view(info.name).rfind("opengl", 0) == 0;
  std::string gl = isGl ? GlRendererName() : std::string();
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
         gl.find("swrast") != std::string::npos ||
         gl.find("software rasterizer") != std::string::npos;
}

}  // namespace

SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool& software, std::string& error) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer && !(chosen && *chosen) && RasterisesOnTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    // The software renderer draws into the window's surface, which SDL would otherwise
    // show through an OpenGL texture: the same CPU rasteriser again for every present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("video: cannot make a renderer for the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_RendererInfo info;
  software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return renderer;
}

}  // namespace tw::video
