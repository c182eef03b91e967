// SPDX-License-Identifier: MIT
// The game's words in the player's language. Every text a player reads goes through Tr (or
// TrN when it counts something), written in English: the English is the key a translation
// is looked up by (gettext's msgid), and what shows when no translation has it. Translations
// are gettext PO files, data/locale/<language>.po, one per language, each with its own
// plural rule; a language is chosen once at start (from the system's or the browser's
// languages, or the player's setting) and may be changed between scenes.
//
// Arguments are numbered, never glued on: Tr("{1} of {2}", done, total) lets a translation
// put them in its own order ("{2} 中 {1}"). TrN also offers the count as {n}.
//
//   Tr("Settings")
//   Tr("Level {1}", number)
//   TrN("{n} second left", "{n} seconds left", seconds)
//   TrN("{n} star of {1}", "{n} stars of {1}", stars, total)
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tw {

// One language's translations, read from a PO file.
class Catalogue {
 public:
  Catalogue() = default;  // no translations: English

  // Reads PO text. A damaged file gives false and a one-line message naming the line; the
  // catalogue is then left empty (English). Fuzzy and untranslated entries are skipped.
  bool ParsePo(std::string_view text, std::string& error);

  // The translation of `english`; empty when there is none.
  std::string_view Find(std::string_view english) const;
  // The translation of the plural message `singular` for `count`; empty when there is none.
  std::string_view FindPlural(std::string_view singular, long long count) const;
  // Which plural form `count` takes in this language (0 for English's singular).
  int PluralForm(long long count) const;

  // A header field ("Language", "Plural-Forms", "X-Language-Name"); empty when absent.
  std::string Header(std::string_view field) const;
  // The English keys this catalogue translates (singular keys of plural messages).
  std::vector<std::string> Keys() const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> entries_;
  std::string header_;
  std::string pluralRule_;  // the C expression of Plural-Forms; empty: English's n != 1
  int pluralCount_ = 2;
};

// Evaluates a PO file's plural expression ("n%10==1 && n%100!=11 ? 0 : 1") for `n`; -1 when
// the expression cannot be read.
int EvaluatePluralRule(std::string_view rule, long long n);

// The language in use: its code ("de", "pt_BR"; "en" for English) and its catalogue.
const Catalogue& CurrentCatalogue();
const std::string& CurrentLanguage();
// Puts a catalogue in use. Called between scene loads, never while one is being built.
void UseCatalogue(std::string language, Catalogue catalogue);
// Back to English (no catalogue).
void UseEnglish();
// The English texts looked up since the last call that the language in use had no
// translation for, sorted; a test's proof that every text shown is translated. English
// itself misses nothing.
std::vector<std::string> TakeMissedTranslations();

// Replaces {1}..{9} in `pattern` with `args`, and {n} with `count`. A number beyond the
// arguments, or any other brace, stays as written.
std::string FillArguments(std::string_view pattern, const std::vector<std::string>& args,
                          std::string_view count = {});

namespace catalogue_detail {
inline std::string ArgText(std::string_view s) { return std::string(s); }
inline std::string ArgText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ArgText(const std::string& s) { return s; }
template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
std::string ArgText(T value) {
  return std::to_string(value);
}
std::string TrText(std::string_view english);
std::string TrPluralText(std::string_view singular, std::string_view plural, long long count);
}  // namespace catalogue_detail

// Marks `english` for the catalogue where the text is only named (a table of names), to be
// passed through Tr where it is shown. scripts/i18n-check collects these as it does Tr's.
constexpr const char* TrMark(const char* english) { return english; }

// `english` in the language in use, its {1}.. replaced with `args` (strings or integers).
template <class... Args>
std::string Tr(std::string_view english, const Args&... args) {
  std::string text = catalogue_detail::TrText(english);
  if constexpr (sizeof...(Args) == 0) {
    return text;
  } else {
    return FillArguments(text, {catalogue_detail::ArgText(args)...});
  }
}

// The form of `singular`/`plural` that `count` takes in the language in use, {n} replaced
// with the count and {1}.. with `args`.
template <class... Args>
std::string TrN(std::string_view singular, std::string_view plural, long long count,
                const Args&... args) {
  std::string text = catalogue_detail::TrPluralText(singular, plural, count);
  return FillArguments(text, {catalogue_detail::ArgText(args)...}, std::to_string(count));
}

}  // namespace tw
