// SPDX-License-Identifier: MIT
// The window a player left is the window they get back: size, place and full screen are
// remembered in the data directory, unless the command line sets the window (--window,
// --fullscreen) or the run is scripted (--frames, --screenshot). Header only, with no
// engine or SDL behind it, so the rules are tested without a display.
#pragma once

#include "app/CommandLine.h"
#include "platform/WindowPlacement.h"

namespace tw {

// Whether this run opens the remembered window and keeps how it left it.
inline bool RemembersWindow(const AppOptions& options) {
  return !options.headless && !options.windowGiven && !options.fullscreen && !IsScripted(options);
}

}  // namespace tw
