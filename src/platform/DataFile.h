// The player's data files (preferences, unlocked achievements): read whole, replaced
// atomically, and kept aside when damaged. One implementation, so every file the game keeps
// follows the same rules.
#pragma once

#include <optional>
#include <string>

namespace tw {

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadDataFile(const std::string& path);

// Written to a temporary file, flushed to disk, then renamed over the old one, so a crash
// leaves either the old file or the new one, never half of one. Creates the directory.
bool WriteDataFileAtomically(const std::string& path, const std::string& text);

// A file that could not be understood: renamed to path.corrupt (or .corrupt.1, ... when
// that is taken), never deleted, with a one-line warning on standard error.
void KeepDamagedFileAside(const std::string& path);

}  // namespace tw
