// SPDX-License-Identifier: MIT
// `tiltwick-level play MAP.png --window`: the map in the game's own level scene, in a
// window, for its author to play by hand: the real clock, pieces, pause (Escape or P) and
// the menu's retry. With no --limit the clock gets the limit a shipped level would get,
// worked out first from the bot's and the human model's runs.
#pragma once

#include <ostream>
#include <string>

#include "autoplay/PlayMap.h"
#include "platform/Image.h"

namespace tw {

struct WindowOptions {
  int width = 540;  // the window's size; the game is drawn at 1080 x 1920 and scaled
  int height = 960;
  int frames = 0;          // stop after this many frames (0: when the window is closed)
  std::string screenshot;  // with frames: the last frame, saved as a PNG
};

// Returns the exit code: 0 when the window was closed (or the frames ran), 1 when no
// window can be opened or the screenshot not written.
int PlayInWindow(const Image& map, const PlayOptions& options, const WindowOptions& window,
                 std::ostream& out, std::ostream& err);

}  // namespace tw
