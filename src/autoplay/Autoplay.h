// SPDX-License-Identifier: MIT
// `tiltwick --autoplay [--mode one|two]`: the autoplay bot plays a mode's levels in order,
// in the real game, for anyone to watch. In a window the frames run in real time, one
// physics step each; headless they run flat out. Either way one line per level goes to
// `out`: its number, the result and the bot's time.
//
// The bot's wins are not the player's: the run keeps its progress and achievements in
// memory and leaves the player's saved ones alone.
#pragma once

#include <ostream>
#include <string>

#include "base/Mode.h"

namespace tw {

class Platform;

// Plays the levels of `mode` from the first: every one, or the first `levels` when that is
// above 0. With a `screenshot` file the view after the last level (its level-complete
// panel, with the grid of the levels played) is written there as a PNG. Returns 0 when the
// bot won them all, 1 when one was lost, the scene did not come up or the screenshot could
// not be written, and 0 too when the window was closed.
int RunAutoplay(Platform& platform, Mode mode, std::ostream& out, int levels = 0,
                const std::string& screenshot = {});

}  // namespace tw
