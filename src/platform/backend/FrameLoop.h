// SPDX-License-Identifier: MIT
// The app's real-time frame loop, the one place that knows how frames are paced.
#pragma once

#include <functional>

namespace tw {

class Platform;

// One call of the loop's frame function.
struct LoopFrame {
  float seconds = 0;       // real seconds since the previous call (a normal frame's first)
  bool afterRest = false;  // the loop rested before it: run it with Engine::FrameAfterRest
};

// Calls `frame` once a frame until it answers false. On a desktop the loop is capped at 60
// frames a second and returns then. In a browser the frames come from the browser's frame
// callback and this never returns: the caller's locals stay alive for the page's whole
// life, and a false answer only stops the frames.
//
// With `rest`, the loop rests while nothing happens (platform/FrameRest.h): the desktop
// waits for the next event or for what is due, the browser stops asking for animation
// frames until the page hears from the player (web/page.js wakes it) or a timer it set for
// what is due runs out.
void RunFrameLoop(Platform& platform, bool rest,
                  const std::function<bool(const LoopFrame&)>& frame);

}  // namespace tw
