// `tiltwick --autoplay [--mode one|two]`: the autoplay bot plays a mode's levels in order,
// in the real game, for anyone to watch. In a window the frames run in real time, one
// physics step each; headless they run flat out. Either way one line per level goes to
// `out`: its number, the result and the bot's time.
//
// The bot's wins are not the player's: the run keeps its progress and achievements in
// memory and leaves the player's saved ones alone.
#pragma once

#include <ostream>

#include "maps/Mode.h"

namespace tw {

class Platform;

// Plays every level of `mode` from the first. Returns 0 when the bot won them all, 1 when
// one was lost or the scene did not come up, and 0 too when the window was closed.
int RunAutoplay(Platform& platform, Mode mode, std::ostream& out);

}  // namespace tw
