// SPDX-License-Identifier: MIT
// Build settings the authored scenes read: the version, the copyright line, the store pages
// and where the level packs live.
#pragma once

namespace tw {
// The version `tiltwick --version` prints.
const char* GameVersion();
// The copyright line of the game's licence (LICENSE at the repository root).
const char* CopyrightLine();
const char* DeveloperStoreUrl();
const char* AppStoreUrl();
// The source tree's assets/levels, for the programs run from the build tree.
const char* SourceLevelsDir();
// The build directory those programs were made in.
const char* BuildTreeDir();
// Where `cmake --install` puts the packs, relative to the installed executable's directory.
const char* InstalledLevelsFromProgram();
// The same two for the translations: the source tree's data/locale, and where
// `cmake --install` puts them relative to the executable's directory.
const char* SourceLocaleDir();
const char* InstalledLocaleFromProgram();
}  // namespace tw
