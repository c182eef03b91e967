// SPDX-License-Identifier: MIT
#include "base/BuildInfo.h"

#include "platform/backend/Version.h"

namespace tw {
const char* GameVersion() { return TiltwickVersion(); }
const char* CopyrightLine() { return TILTWICK_COPYRIGHT; }
const char* DeveloperStoreUrl() { return TILTWICK_DEVELOPER_URL; }
const char* AppStoreUrl() { return TILTWICK_APP_URL; }
const char* SourceLevelsDir() { return TILTWICK_SOURCE_LEVELS; }
const char* BuildTreeDir() { return TILTWICK_BUILD_TREE; }
// Opened as it stands, this relative path would resolve against the working directory, so join it
// to the executable's directory first.
const char* InstalledLevelsFromProgram() { return TILTWICK_LEVELS_FROM_PROGRAM; }
const char* SourceLocaleDir() { return TILTWICK_SOURCE_LOCALE; }
const char* InstalledLocaleFromProgram() { return TILTWICK_LOCALE_FROM_PROGRAM; }
}  // namespace tw
