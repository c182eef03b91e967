// SPDX-License-Identifier: MIT
// Which languages the game has and which one a player gets: the PO files of a locale folder
// (<code>.po, named by language code: de, pt_BR), the system's or browser's own list of
// preferred languages, and the choice between them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Catalogue.h"

namespace tw {

struct LanguageChoice {
  std::string code;  // "en", "de", "pt_BR"
  std::string name;  // in the language itself: "Deutsch"
};

// English first, then every readable <code>.po of `localeDir` by code, named by its header.
// A file that cannot be read, or whose header is damaged, is left out; a missing folder
// gives English alone.
std::vector<LanguageChoice> ListLanguages(const std::string& localeDir);

// A language code as the files are named: "pt-BR", "pt_BR.UTF-8" and "pt_br@x" give "pt_BR";
// "C", "POSIX" and anything that is not a code give "" (no preference).
std::string NormalLanguageCode(std::string_view code);

// The first of `wanted` (in order of preference, normal or not) that `available` offers:
// the code itself, else its language alone ("de_AT" takes "de"), else another country's
// form of the language ("pt_PT" takes "pt_BR"). "en" when none is offered.
std::string PickLanguage(const std::vector<std::string>& wanted,
                         const std::vector<std::string>& available);

// The languages a POSIX environment asks for, in gettext's order: LANGUAGE's list (unless
// the locale is C), then the first of LC_ALL, LC_MESSAGES, LANG that is set.
std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& getenv);
// This system's preferred languages: the environment on the desktop, navigator.languages in
// the browser.
std::vector<std::string> SystemLanguages();

// Tells the browser's page the language in use (its <html lang>, for screen readers and
// the page's own tests); nothing on the desktop.
void ShowLanguageToPage(const std::string& code);

// Reads `localeDir`/<code>.po into `out`. False with a one-line message naming the file.
bool LoadCatalogue(const std::string& localeDir, const std::string& code, Catalogue& out,
                   std::string& error);
// Puts `code` in use from `localeDir`; English for "en", and English (false, with the
// message) when its file cannot be read.
bool UseLanguage(const std::string& localeDir, const std::string& code, std::string& error);

}  // namespace tw
