// Build settings the authored scenes read: the store pages and where the level packs live.
#pragma once

namespace tw {
const char* DeveloperStoreUrl();
const char* AppStoreUrl();
// The source tree's assets/levels, used when no installed copy is found.
const char* SourceLevelsDir();
}  // namespace tw
