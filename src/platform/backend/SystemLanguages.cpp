// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "platform/Languages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tw {

#ifdef __EMSCRIPTEN__

// clang-format off
// The browser's own list, most wanted first, as "pt-BR" codes joined by commas.
EM_JS(void, tw_browser_languages, (char* out, int size), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                 : [navigator.language || ""];
  stringToUTF8(list.join(","), out, size);
});
// The document's lang attribute takes a hyphen, so "pt_BR" is shown there as "pt-BR", while the
// page object gets the code unchanged.
EM_JS(void, tw_show_language, (const char* code), {
  var lang = UTF8ToString(code);
  document.documentElement.lang = lang.replace("_", "-");
  var p = Module.tiltwickPage;
  if (p) p.language = lang;
});
// clang-format on

void ShowLanguageToPage(const std::string& code) { tw_show_language(code.c_str()); }

// Splits the browser's comma-joined list in order, so the most wanted language stays first. The
// buffer holds 511 bytes and a terminator; a longer list is cut.
std::vector<std::string> SystemLanguages() {
  std::vector<std::string> out;
  char joined[512] = {0};
  tw_browser_languages(joined, static_cast<int>(sizeof joined));
  std::string_view rest = joined;
  while (!rest.empty()) {
    std::size_t comma = rest.find(',');
    // Empty pieces are skipped: "pt-BR,,en" gives two codes.
    if (comma != 0) out.emplace_back(rest.substr(0, comma));
    // Without another comma the piece above was the last, and an empty view ends the loop.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return out;
}

#else

std::vector<std::string> SystemLanguages() {
  return LanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

void ShowLanguageToPage(const std::string&) {}

#endif

}  // namespace tw
