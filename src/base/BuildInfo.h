// Build settings the authored scenes read: the store pages and where the level packs live.
#pragma once

namespace tw {
const char* DeveloperStoreUrl();
const char* AppStoreUrl();
// The source tree's assets/levels, for the programs run from the build tree.
const char* SourceLevelsDir();
// The build directory those programs were made in.
const char* BuildTreeDir();
// Where `cmake --install` puts the packs, relative to the installed executable's directory.
const char* InstalledLevelsFromProgram();
}  // namespace tw
