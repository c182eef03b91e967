// SPDX-License-Identifier: MIT
// Opening a level from outside the game: a level link (maps/LevelLink.h) or a map file
// (`tiltwick --open`, a file dropped on the window, the browser page's address). What comes
// in is read with the limits of any map and validated, with the validator of
// `tiltwick-level validate`, before anything of it is shown; it then plays in the real level
// scene of its mode, its wins kept apart from the player's progress and records.
#pragma once

#include <memory>
#include <string>

#include "maps/LevelLink.h"

namespace tw {

class Engine;
class PreferenceStore;

// The build index of the scene a shared level plays in (0 to 2 are the game's own).
constexpr int kSharedLevelScene = 3;

// A level link, or else the path of a PNG map. A file carries no mode and no limit: it is
// a keys level when it holds a key (a cyan pixel), a classic one otherwise, and plays with
// no time limit. False with a one-line reason.
bool ReadSharedLevel(const std::string& linkOrPath, SharedLevel& out, std::string& error);

// The validator's errors on the level's board, decoded in `engine` with the game's own
// decoder and templates (its scratch objects are gone after the engine's next frame): false
// with the first of them, as one line ("the shared level:3,4 (cell 3,11 from the bottom):
// error: ..."). Warnings do not stop a level.
bool CheckSharedLevel(Engine& engine, const SharedLevel& level, std::string& error);
// The same before the game's engine exists (the command line): on an engine of its own,
// fitted to the screen the game is drawn for.
bool CheckSharedLevelAlone(const SharedLevel& level, std::string& error);

// ReadSharedLevel, then CheckSharedLevel in `engine`.
bool LoadSharedLevel(Engine& engine, const std::string& linkOrPath, SharedLevel& out,
                     std::string& error);

// Puts `level` in its mode's level scene as scene kSharedLevelScene (a pack of this one
// map), loads it and opens the level as a tap on its grid button would. Call it outside a
// frame (at start-up, between frames). False when the scene did not open it.
bool OpenSharedLevel(Engine& engine, const SharedLevel& level);

// The same from inside a frame (a button's binding): the level scene replaces the current
// one at the frame's end and opens the level on its first frame. Its Home goes to
// `homeScene` (the editor, for a level being made).
// `records`, when given, keeps the level's records (its best time) for the caller.
void PlaySharedLevelNow(Engine& engine, const SharedLevel& level, int homeScene,
                        std::shared_ptr<PreferenceStore> records = nullptr);

// A level that could not be opened while the game runs: the level scene of `mode` comes up
// as scene kSharedLevelScene with no levels, saying `reason` on screen where its level grid
// would be (as a mode whose pack cannot be read does). Outside a frame, as OpenSharedLevel.
void ShowSharedLevelProblem(Engine& engine, Mode mode, const std::string& reason);

// Between frames, in a window: the last thing dropped on it since the last call (a map
// file, or a link dragged from a browser; see Input::TakeDropped) is read, validated and
// played as above; one that cannot be played gets its reason on standard error and on
// screen. Several files in one drop are one gesture: the last of them counts.
void OpenDropped(Engine& engine);

}  // namespace tw
