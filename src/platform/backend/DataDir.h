// SPDX-License-Identifier: MIT
// Where the player's data lives (preferences, unlocked achievements): `--data-dir DIR`
// beats the TILTWICK_DATA_DIR environment variable beats SDL's per-user pref path. When SDL
// gives none although XDG_DATA_HOME or HOME names one (it cannot be made: a read-only
// home), the game says which folder and why, and plays without saving; only a system with
// neither uses ./tiltwick-data, named on standard error and on screen.
#pragma once

#include <string>

namespace tw {

constexpr const char* kFallbackDataDir = "tiltwick-data";

// The choice alone, without touching the system. An empty flag or environment value counts
// as unset; a null or empty prefPath means the system has none, and then `warning` says so.
std::string ChooseDataDir(const std::string& fromFlag, const char* fromEnvironment,
                          const char* prefPath, std::string& warning);

// The per-user folder SDL would use on this system, from XDG_DATA_HOME, else HOME; empty
// when neither is set.
std::string PerUserDataDir(const char* xdgDataHome, const char* home);

// Creates `dir` (and its parents) when missing. False, with a one-line message naming the
// directory in `error`, when it cannot be created or is not a directory.
bool EnsureDataDir(const std::string& dir, std::string& error);

// The choice above with the real environment and SDL's pref path, created. A warning goes
// to standard error; false with a one-line `error` when the directory cannot be made. An
// empty `dir` with true: the per-user folder cannot be made, and nothing is saved.
bool ResolveDataDir(const std::string& fromFlag, std::string& dir, std::string& error);

}  // namespace tw
