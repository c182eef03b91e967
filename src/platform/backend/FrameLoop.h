// SPDX-License-Identifier: MIT
// The app's real-time frame loop, the one place that knows how frames are paced.
#pragma once

#include <functional>

namespace tw {

// Calls `frame` once a frame with the real seconds since its previous call (a normal
// frame's worth the first time) until it answers false. On a desktop the loop is capped at
// 60 frames a second and returns then. In a browser the frames come from the browser's
// frame callback and this never returns: the caller's locals stay alive for the page's
// whole life, and a false answer only stops the frames.
void RunFrameLoop(const std::function<bool(float seconds)>& frame);

}  // namespace tw
