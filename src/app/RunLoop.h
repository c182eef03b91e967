// SPDX-License-Identifier: MIT
// The app's frame loops: real time in a window, an exact clock headless.
#pragma once

#include "app/CommandLine.h"

namespace tw {

class Engine;
class Platform;

// Exit codes of the executable.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // no display, a screenshot that could not be written
constexpr int kExitUsage = 2;    // a bad command line

// Runs frames until the player closes the window, or for options.frames frames when a
// screenshot or a frame count was asked for. Returns the exit code. Uncounted, the loop
// rests while nothing happens (platform/FrameRest.h).
int RunWindowed(Platform& platform, const AppOptions& options);
// Runs options.frames frames of exactly 1/60 s each, then writes the screenshot if one was
// asked for. Returns the exit code.
int RunHeadless(Platform& platform, const AppOptions& options);
// Presses the named buttons in order (the first shown one of each name), a frame apart, as
// a tap would. False with a one-line reason when one is not on the screen.
bool PressButtons(Engine& engine, const std::vector<std::string>& names, std::string& error);

}  // namespace tw
