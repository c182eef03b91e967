// SPDX-License-Identifier: MIT
#include "platform/backend/RendererChoice.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <unistd.h>
#define TW_TELLS_GPU_DEVICES 1
#endif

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

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

#ifdef TW_TELLS_GPU_DEVICES
// A DRM device (any GPU Mesa could drive, render node or card) or NVIDIA's own driver.
bool HasGpuDevice() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;
  DIR* dir = opendir("/dev/dri");
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) found = true;
  }
  closedir(dir);
  return found;
}
#endif

// The software renderer draws into the window's surface, which SDL would otherwise show
// through an OpenGL texture: the same CPU rasteriser again for every present.
SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

GlMachine ThisMachine() {
  GlMachine machine;
  machine.alwaysSoftware = Environment("LIBGL_ALWAYS_SOFTWARE");
  machine.galliumDriver = Environment("GALLIUM_DRIVER");
#ifdef TW_TELLS_GPU_DEVICES
  machine.gpuDevice = HasGpuDevice();
#endif
  return machine;
}

bool OnlyCpuGl(const GlMachine& machine) {
  const std::string& soft = machine.alwaysSoftware;
  if (!soft.empty() && soft != "0" && soft != "false") return true;
  const std::string& gallium = machine.galliumDriver;
  if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swrast") return true;
  return !machine.gpuDevice;
}

SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool& software, std::string& error) {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool playerChose = chosen && *chosen;
  SDL_Renderer* renderer = nullptr;
  if (!playerChose && OnlyCpuGl(ThisMachine())) {
    renderer = MakeSoftwareRenderer(window);
  } else {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && !playerChose && RasterisesOnTheCpu(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = MakeSoftwareRenderer(window);
    }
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
