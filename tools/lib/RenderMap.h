// SPDX-License-Identifier: MIT
// `tiltwick-level render MAP.png --out FILE.png [--mode one|two] [--screen WxH]
// [--limit SECONDS]`: the board as a player sees it when the level starts, drawn by the
// game's own renderer, headless. The map is decoded by the real mode scene (templates,
// level root, menu and clock), the level is opened from the menu's grid, and a few frames
// run so that every piece stands where it will be played, before the frame is saved.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LevelCommand.h"
#include "base/Mode.h"
#include "platform/Image.h"

namespace tw {

struct RenderOptions {
  Mode mode = Mode::ONE;
  ScreenSize screen;
  int timeLimit = 0;  // shows the clock when not 0
  int level = 0;      // the level's place in its pack (0-based), for the number in the corner
};

// Draws `map` and writes the frame to `outPath` as a PNG. False with a one-line `error`
// when the platform cannot start or the file cannot be written.
bool RenderMapToPng(const Image& map, const RenderOptions& options, const std::string& outPath,
                    std::string& error);

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kRenderUsage;

}  // namespace tw
