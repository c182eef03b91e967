// SPDX-License-Identifier: MIT
#include "scenes/GameLanguage.h"

#include <cstdlib>
#include <filesystem>

#include "base/BuildInfo.h"
#include "platform/Languages.h"
#include "platform/ProgramPath.h"
#include "scenes/LevelPack.h"

namespace tw {

// Feeds locale paths to the level packs' own root search to find the translations, then matches
// the player's wishes against the languages listed there.
std::string LocaleRoot() {
  LevelsLookup where;
  if (const char* env = std::getenv("TILTWICK_LOCALE_DIR"); env && *env) {
    where.fromEnvironment = env;
  }
  where.programDir = ProgramDirectory();
  where.installedFromProgram = InstalledLocaleFromProgram();
  where.buildTree = BuildTreeDir();
  where.sourceLevels = SourceLocaleDir();
  return ChooseLevelsRoot(where, [](const std::string& dir) {
    std::error_code ec;
    // With an error_code, a path that can't be examined counts as no directory instead of
    // throwing.
    return std::filesystem::is_directory(dir, ec);
  });
}

std::string StartLanguage(const std::string& chosen, const std::vector<std::string>& system,
                          std::string& error) {
  std::string root = LocaleRoot();
  std::vector<std::string> available;
  for (const LanguageChoice& language : ListLanguages(root)) available.push_back(language.code);
  std::vector<std::string> wanted = system;
  // The setting outranks the system: "fr" before {"de", "en"} gives fr, de, en.
  if (!chosen.empty()) wanted.insert(wanted.begin(), chosen);
  std::string code = PickLanguage(wanted, available);
  // Corrected before it is passed on and returned, so both report the fallback.
  if (!UseLanguage(root, code, error)) code = "en";
  ShowLanguageToPage(code);
  return code;
}

}  // namespace tw
