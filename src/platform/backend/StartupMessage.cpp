// SPDX-License-Identifier: MIT
#include "platform/backend/StartupMessage.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace tw {

// Writes a start failure to standard error first, then repeats it in a message box when the window
// flag, the terminal check and the video driver allow it.
bool StartFailureNeedsBox(bool windowed, int stderrFd, const char* videoDriver) {
  if (!windowed || isatty(stderrFd)) return false;
  // Null when SDL_VIDEODRIVER is unset, which still allows the box.
  if (videoDriver &&
      (std::strcmp(videoDriver, "dummy") == 0 || std::strcmp(videoDriver, "offscreen") == 0)) {
    return false;
  }
  return true;
}

void TellStartFailure(const std::string& message, bool windowed) {
  std::fprintf(stderr, "tiltwick: %s\n", message.c_str());
  std::fflush(stderr);
  if (!StartFailureNeedsBox(windowed, STDERR_FILENO, SDL_getenv("SDL_VIDEODRIVER"))) return;
  // Capitalised as a sentence for the box; standard error keeps the one-line form.
  std::string text = message;
  // Only ASCII letters change: "cannot start" becomes "Cannot start".
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  text += ".";
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tiltwick", text.c_str(), nullptr);
}

}  // namespace tw
