// SPDX-License-Identifier: MIT
#include "platform/Languages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/FileRead.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

// A translation file is a few hundred short strings; anything larger is not one of ours.
constexpr std::size_t kMaxPoBytes = 1 << 20;

// "pt_BR" gives "pt"; a code without an underscore comes back whole, as find then yields npos.
std::string LanguagePart(const std::string& code) { return code.substr(0, code.find('_')); }

}  // namespace

// Normalising a result again gives the same string, which LoadCatalogue and ListLanguages use to
// tell whether a code is already in normal form.
std::string NormalLanguageCode(std::string_view code) {
  // The suffix goes first so that "C.UTF-8" is recognised as "C" below.
  code = code.substr(0, code.find_first_of(".@:"));
  if (code == "C" || code == "POSIX") return {};
  std::string out;
  std::size_t i = 0;
  for (; i < code.size() && std::isalpha(static_cast<unsigned char>(code[i])); ++i) {
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
  }
  if (out.size() < 2 || out.size() > 3) return {};
  if (i == code.size()) return out;
  if (code[i] != '_' && code[i] != '-') return {};
  std::string region;
  for (++i; i < code.size() && std::isalnum(static_cast<unsigned char>(code[i])); ++i) {
    region += static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
  }
  // A region that is too long or followed by more is dropped and the language kept: "zh-Hant-TW"
  // stops at the second hyphen with "HANT" and gives "zh", while "es-419" gives "es_419".
  if (i != code.size() || region.size() < 2 || region.size() > 3) return out;
  return out + '_' + region;
}

std::string PickLanguage(const std::vector<std::string>& wanted,
                         const std::vector<std::string>& available) {
  auto offers = [&](const std::string& code) {
    return std::find(available.begin(), available.end(), code) != available.end();
  };
  // One wish is tried down to another country's form before the next is looked at: "pt_PT" then
  // "de", with "de" and "pt_BR" available, gives "pt_BR".
  for (const std::string& raw : wanted) {
    std::string code = NormalLanguageCode(raw);
    if (code.empty()) continue;
    // "en_GB" ends the search here too, whatever is available, because UseLanguage needs no file
    // for "en".
    if (LanguagePart(code) == "en") return "en";
    if (offers(code)) return code;
    std::string language = LanguagePart(code);
    if (offers(language)) return language;
    for (const std::string& other : available) {
      if (LanguagePart(other) == language) return other;
    }
  }
  return "en";
}

std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
  std::vector<std::string> out;
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // A variable set to an empty string counts as unset, so the next one is tried.
    if (value && *value) {
      locale = value;
      break;
    }
  }
  const char* list = getenv("LANGUAGE");
  // An unset locale normalises to "" just as "C" does, so LANGUAGE is ignored then as well. LANG
  // "de_DE.UTF-8" with LANGUAGE "pt_BR::fr" gives "pt_BR", "fr", "de_DE.UTF-8": the empty item is
  // skipped, and the raw forms are left for PickLanguage to normalise.
  if (list && *list && NormalLanguageCode(locale) != "") {
    std::string_view rest = list;
    while (!rest.empty()) {
      std::size_t colon = rest.find(':');
      std::string_view item = rest.substr(0, colon);
      if (!item.empty()) out.emplace_back(item);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  if (!locale.empty()) out.push_back(locale);
  return out;
}

bool LoadCatalogue(const std::string& localeDir, const std::string& code, Catalogue& out,
                   std::string& error) {
  out = Catalogue();
  // A code in normal form holds no slash or dot, so the path built below stays directly in
  // localeDir.
  if (NormalLanguageCode(code) != code) {
    error = "\"" + code + "\" is not a language code";
    return false;
  }
  std::string path = (fs::path(localeDir) / (code + ".po")).string();
  std::string text;
  if (!ReadRegularFile(path, kMaxPoBytes, "translation", text, error)) return false;
  std::string why;
  if (!out.ParsePo(text, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

bool UseLanguage(const std::string& localeDir, const std::string& code, std::string& error) {
  if (code == "en") {
    UseEnglish();
    return true;
  }
  // Loading into a local keeps the catalogue in use untouched until the new one has parsed; a
  // failure then switches to English, not back to the previous language.
  Catalogue catalogue;
  if (!LoadCatalogue(localeDir, code, catalogue, error)) {
    UseEnglish();
    return false;
  }
  UseCatalogue(code, std::move(catalogue));
  return true;
}

std::vector<LanguageChoice> ListLanguages(const std::string& localeDir) {
  std::vector<LanguageChoice> out{{"en", "English"}};
  std::error_code ec;
  std::vector<std::string> codes;
  // The error_code forms do not throw on a filesystem error: a missing folder skips the loop, and
  // an error midway ends it with the codes found so far.
  for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".po") continue;
    std::string code = path.stem().string();
    // A file named "pt-br.po" is passed over because LoadCatalogue would refuse that code.
    if (NormalLanguageCode(code) == code && code != "en") codes.push_back(code);
  }
  // Directory order is unspecified; sorting keeps the list the same from run to run.
  std::sort(codes.begin(), codes.end());
  // Only each file's header is read for its name: the list is made at start and on every
  // change in Settings, and a whole file is read when its language is chosen (a file damaged
  // further down then falls back to English, saying why).
  for (const std::string& code : codes) {
    std::string path = (fs::path(localeDir) / (code + ".po")).string();
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, kMaxPoBytes, "translation", text, error)) continue;
    std::string_view header = text;
    // A PO header ends at the first blank line; without one, the whole text is parsed.
    header = header.substr(0, header.find("\n\n"));
    Catalogue catalogue;
    if (!catalogue.ParsePo(header, error)) continue;
    std::string name = catalogue.Header("X-Language-Name");
    out.push_back({code, name.empty() ? code : name});
  }
  return out;
}

}  // namespace tw
