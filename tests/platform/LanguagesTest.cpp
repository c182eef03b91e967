// SPDX-License-Identifier: MIT
// Choosing a language: codes as systems and browsers write them, the choice among the
// shipped languages, the environment's order, and the shipped PO files themselves (each
// readable, named by its own language, with a plural rule that works).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Languages.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The chosen language is shared by the whole process, as Tr and CurrentLanguage take no catalogue.
// Going back to English after each test keeps a failed assertion from leaving German behind for
// the next one.
class LanguagesTest : public ::testing::Test {
 protected:
  void TearDown() override { UseEnglish(); }
};

// What follows a dot, an at sign or a colon is cut, a hyphen becomes an underscore, and case is
// set to lower for the language and upper for the region. An empty result means no usable
// language. In "zh-Hant-TW" the part after the language is a script, not a region, so only "zh" is
// left, while the three digits of "es-419" do count as a region.
TEST_F(LanguagesTest, CodesAreReadAsSystemsAndBrowsersWriteThem) {
  struct Case {
    const char* raw;
    const char* code;
  } cases[] = {
      {"de", "de"},
      {"de_DE.UTF-8", "de_DE"},
      {"pt-BR", "pt_BR"},
      {"pt_br@euro", "pt_BR"},
      {"fr_FR:en", "fr_FR"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"../../etc/passwd", ""},
      {"x", ""},
      {"zh-Hant-TW", "zh"},
      {"es-419", "es_419"},
      {"EN_us", "en_US"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalLanguageCode(c.raw), c.code) << c.raw;
}

// The wanted list is walked in the user's order, and a language matches even when its region
// differs: "pt_PT" takes "pt_BR", and "en_GB" takes "en" before "de" is considered. "C" is passed
// over, and with nothing matched the result is "en".
TEST_F(LanguagesTest, TheFirstWantedLanguageOnOfferIsPicked) {
  std::vector<std::string> offered{"en", "de", "fr", "pt_BR", "ru"};
  struct Case {
    std::vector<std::string> wanted;
    const char* picked;
  } cases[] = {
      {{"de_DE.UTF-8"}, "de"}, {{"de_AT"}, "de"},       {{"pt_PT"}, "pt_BR"},
      {{"pt-BR"}, "pt_BR"},    {{"ja_JP", "ru"}, "ru"}, {{"en_GB", "de"}, "en"},
      {{"C", "fr"}, "fr"},     {{"ja"}, "en"},          {{}, "en"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickLanguage(c.wanted, offered), c.picked) << ::testing::PrintToString(c.wanted);
  }
}

// LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a colon-separated list put in front of
// that locale, its empty entries dropped, and it counts for nothing when no locale is set. Values
// come back as written, encoding included.
TEST_F(LanguagesTest, TheEnvironmentIsReadInGettextsOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::vector<std::string> wanted;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, {"fr_FR"}},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}}, {"ru_RU"}},
      {{{"LANG", "de_DE"}, {"LANGUAGE", "pl:tr::it"}}, {"pl", "tr", "it", "de_DE"}},
      {{{"LANG", "C"}, {"LANGUAGE", "pl"}}, {"C"}},  // gettext ignores LANGUAGE under C
      {{{"LANGUAGE", "pl"}}, {}},
      {{{"LANG", ""}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Answers as getenv does, with null for an unset variable. The pointer stays good because the
    // row's map outlives the call.
    auto get = [&](const char* name) -> const char* {
      auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(LanguagesFromEnvironment(get), c.wanted) << ::testing::PrintToString(c.env);
  }
}

TEST_F(LanguagesTest, TheShippedLanguagesLoadWithTheirNamesAndPluralRules) {
  std::vector<LanguageChoice> languages = ListLanguages(TILTWICK_LOCALE_DIR);
  std::map<std::string, std::string> names;
  // Indexed by code, so a missing language reads as an empty name below and fails its comparison.
  // Further shipped languages do not fail the test.
  for (const LanguageChoice& language : languages) names[language.code] = language.name;
  std::map<std::string, std::string> expected{{"en", "English"},
                                              {"de", "Deutsch"},
                                              {"fr", "Français"},
                                              {"es", "Español"},
                                              {"pt_BR", "Português (Brasil)"},
                                              {"it", "Italiano"},
                                              {"pl", "Polski"},
                                              {"tr", "Türkçe"},
                                              {"ru", "Русский"}};
  for (const auto& [code, name] : expected) EXPECT_EQ(names[code], name) << code;
  // Must stop here on an empty list, since front() on one is undefined.
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front().code, "en");
  // One count of each plural kind the shipped rules tell apart.
  std::map<std::string, std::vector<int>> forms{{"de", {0, 1, 1}},    {"fr", {0, 0, 1}},
                                                {"pl", {0, 1, 2}},    {"ru", {0, 1, 2}},
                                                {"pt_BR", {0, 0, 1}}, {"tr", {0, 1, 1}}};
  for (const auto& [code, want] : forms) {
    Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(LoadCatalogue(TILTWICK_LOCALE_DIR, code, catalogue, error)) << error;
    // Catches a PO file whose header still names another language, as after copying one to start a
    // translation.
    EXPECT_EQ(catalogue.Header("Language"), code);
    // French and Brazilian Portuguese use the singular for 0 as well, so 0 replaces 3 for them: 1,
    // 0, 5 give forms 0, 0, 1. Polish and Russian need all three counts: 1, 3, 5 give 0, 1, 2.
    long long counts[] = {1, code == "fr" || code == "pt_BR" ? 0 : 3, 5};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(catalogue.PluralForm(counts[i]), want[i]) << code;
  }
}

// A failed choice does not keep the previous language: it falls back to English.
TEST_F(LanguagesTest, ABadLanguageLeavesEnglishWithAOneLineMessage) {
  fs::path dir = TestDir("tiltwick-languages");
  // Clears what an interrupted run may have left, which would change the listing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "xx.po") << "msgid \"Play\"\nmsgstr \"Spielen\n";
  // Sound but without a header, so the listing has only the code "de" to show as its name.
  std::ofstream(dir / "de.po") << "msgid \"Play\"\nmsgstr \"Spielen\"\n";
  // Listed by its sound header, refused when chosen for what lies below it.
  std::ofstream(dir / "yy.po") << "msgid \"\"\nmsgstr \"X-Language-Name: Yy\\n\"\n\n"
                                  "msgid \"Play\"\nmsgstr \"Spielen\n";
  struct Case {
    const char* code;
    const char* message;  // a part of it
  } cases[] = {
      {"xx", "xx.po: line 2: a damaged string"},
      {"yy", "yy.po: line 5: a damaged string"},
      {"fr", "fr.po"},
      {"../de", "is not a language code"},
  };
  for (const Case& c : cases) {
    std::string error;
    // German is loaded before each bad choice; otherwise English afterwards would prove nothing.
    ASSERT_TRUE(UseLanguage(dir.string(), "de", error)) << error;
    EXPECT_EQ(Tr("Play"), "Spielen");
    EXPECT_FALSE(UseLanguage(dir.string(), c.code, error)) << c.code;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(Tr("Play"), "Play");
  }
  std::vector<LanguageChoice> listed = ListLanguages(dir.string());
  // Checked before indexing. English is listed although the directory has no file for it.
  ASSERT_EQ(listed.size(), 3u);  // English, de and yy; the file damaged at its top is left out
  EXPECT_EQ(listed[1].code, "de");
  EXPECT_EQ(listed[1].name, "de");
  EXPECT_EQ(listed[2].name, "Yy");
  fs::remove_all(dir);
  // With the directory gone, English alone is still offered.
  EXPECT_EQ(ListLanguages(dir.string()).size(), 1u);
}

}  // namespace
}  // namespace tw
