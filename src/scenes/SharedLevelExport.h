// SPDX-License-Identifier: MIT
// A level handed out from the editor or My levels: its map as a PNG file (the smallest one,
// the same bytes its link carries) and its link on the clipboard, both through the
// platform's SharingSystem. Each says what happened in one line for the screen.
#pragma once

#include <string>

#include "maps/LevelLink.h"

namespace tw {

class Engine;

// The address links start with where the game has no page of its own (the desktop), as
// `tiltwick-level link` makes them.
constexpr const char* kPublicGameAddress = "https://tiltwick.example/";

// "tiltwick-classic-level-3.png": the game, the mode and `levelName` (a file name of My
// levels, or any name; a ".png" ending is dropped), made safe to be a file's name.
std::string ExportFileName(Mode mode, const std::string& levelName);

// The map's PNG out of the game as ExportFileName(level.mode, levelName).
bool ExportLevel(Engine& engine, const SharedLevel& level, const std::string& levelName,
                 std::string& line);
// The level's link, on the page's own address in a browser, on the clipboard.
bool CopyLevelLink(Engine& engine, const SharedLevel& level, std::string& line);

}  // namespace tw
