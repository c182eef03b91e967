// SPDX-License-Identifier: MIT
// The window's size, place, full-screen and maximised state, remembered between runs in window.json
// in the player's data directory (atomically, through DataFile, like every data file).
#pragma once

#include <optional>
#include <string>

#include "platform/DataFile.h"

namespace tw {

struct WindowPlacement {
  int width = 540;  // the size it has when not full screen, in the desktop's points
  int height = 960;
  bool positioned = false;  // x and y were known (some desktops never tell)
  int x = 0;
  int y = 0;
  bool fullscreen = false;
  bool maximized = false;  // width and height are then the size it is restored to
};

// The placement as stored, and back. Parsing refuses (nullopt) anything but an object with
// whole-number sides from 16 to 16384, an optional position within a million points of the
// origin, and optional full-screen and maximised flags.
std::string FormatWindowPlacement(const WindowPlacement& placement);
std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text);

// `dir`/window.json. Load gives nothing for a first run, a file that cannot be read, or a
// damaged one (kept aside with a one-line message); Save replaces the file atomically, and
// never writes over a file this run could not read. An empty dir keeps nothing.
class WindowPlacementStore {
 public:
  explicit WindowPlacementStore(const std::string& dir);
  std::optional<WindowPlacement> Load();
  bool Save(const WindowPlacement& placement);

 private:
  DataFile file_;
};

}  // namespace tw
