// SPDX-License-Identifier: MIT
#include "platform/ProgramPath.h"

#include <SDL.h>

namespace tw {

std::string ProgramDirectory() {
  // SDL asks the system itself (/proc/self/exe on Linux) and needs no SDL_Init.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace tw
