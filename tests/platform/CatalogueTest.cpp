// SPDX-License-Identifier: MIT
// The catalogue of translations: PO files read as gettext writes them (continued strings,
// escapes, contexts, fuzzy entries, plural forms with each language's rule), damaged files
// refused with the line named, and Tr/TrN filling numbered arguments in the translation's
// own order, falling back to the English when a translation is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Catalogue.h"

namespace tw {
namespace {

// Parses a small Polish PO text into a Catalogue and checks lookups, plural choice, refusals and
// argument filling, first on the catalogue itself and then through Tr and TrN. The sample holds
// one entry for each case the reader must tell apart, so the expected counts and strings below
// depend on its exact content. The language in use and the list of missed translations are shared
// by the whole process, and the fixture therefore resets them around each test.
constexpr const char* kPolish = R"(# A comment
msgid ""
msgstr ""
"Language: pl\n"
"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
"(n%100<10 || n%100>=20) ? 1 : 2);\n"
"X-Language-Name: Polski\n"

#: src/scenes/FrontScene.cpp
msgid "Settings"
msgstr "Ustawienia"

msgid "Level {1} of {2}"
msgstr "{2}: poziom {1}"

msgid "{n} second"
msgid_plural "{n} seconds"
msgstr[0] "{n} sekunda"
msgstr[1] "{n} sekundy"
msgstr[2] "{n} sekund"

msgid ""
"A long line "
"continued"
msgstr "Długi \"wiersz\"\n"
"dalej"

#, fuzzy
msgid "Play"
msgstr "Graj?"

msgid "Back"
msgstr ""

msgctxt "menu"
msgid "Close"
msgstr "Zamknij"
)";

class CatalogueTest : public ::testing::Test {
 protected:
  // Empties the list of missed strings by taking it. Misses left by an earlier test would
  // otherwise turn up in the exact comparison made in the Tr test.
  void SetUp() override { TakeMissedTranslations(); }
  // A catalogue put in use stays in use after the test that set it, so English is restored even
  // when a test fails halfway.
  void TearDown() override { UseEnglish(); }
  // Returns a freshly parsed catalogue by value, so a test may overwrite or hand over its own. It
  // uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  Catalogue Polish() {
    Catalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.ParsePo(kPolish, error)) << error;
    return catalogue;
  }
};

// The long entry opens with an empty msgid just as the header does; only its continued strings
// tell the two apart.
TEST_F(CatalogueTest, ReadsEntriesAsGettextWritesThem) {
  Catalogue catalogue = Polish();
  // An entry with a context is found under the context, the byte 4 and the id. That literal is
  // split after \x04 because the C of Close would otherwise be read as another hex digit.
  struct Case {
    const char* english;
    const char* found;  // "" when the catalogue has no translation
  } cases[] = {
      {"Settings", "Ustawienia"},
      {"Level {1} of {2}", "{2}: poziom {1}"},
      {"A long line continued", "Długi \"wiersz\"\ndalej"},
      {"Play", ""},   // fuzzy: a guess, not a translation
      {"Back", ""},   // untranslated
      {"Close", ""},  // only in a context
      {"menu\x04"
       "Close",
       "Zamknij"},
      {"Unknown", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogue.Find(c.english), c.found) << c.english;
  EXPECT_EQ(catalogue.Header("Language"), "pl");
  EXPECT_EQ(catalogue.Header("X-Language-Name"), "Polski");
  // Settings, Level, the plural entry, the long line and menu's Close. A plural entry counts once,
  // while the header, the fuzzy entry and the untranslated one do not count.
  EXPECT_EQ(catalogue.size(), 5u);
}

TEST_F(CatalogueTest, PluralFormsFollowTheLanguagesRule) {
  Catalogue catalogue = Polish();
  // The teens are the trap: 12 ends in 2, but 12%100 lies between 10 and 19, so it takes form 2,
  // while 22 takes form 1. For -2 the sign is dropped and the form is that of 2.
  struct Case {
    long long count;
    const char* form;
  } cases[] = {{1, "{n} sekunda"}, {2, "{n} sekundy"},  {4, "{n} sekundy"},
               {5, "{n} sekund"},  {12, "{n} sekund"},  {22, "{n} sekundy"},
               {0, "{n} sekund"},  {111, "{n} sekund"}, {-2, "{n} sekundy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(catalogue.FindPlural("{n} second", c.count), c.form) << c.count;
  }
}

TEST_F(CatalogueTest, PluralRulesOfTheShippedKinds) {
  const char* russian =
      "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
  // A form of -1 means the rule could not be evaluated: unbalanced, cut short, empty, an unknown
  // name, or a remainder by zero. Precedence is checked by n-1*2+3/1, which for 5 is 5-2+3 = 6.
  struct Case {
    const char* rule;
    long long n;
    int form;
  } cases[] = {
      {"(n != 1)", 0, 1},   {"(n != 1)", 1, 0}, {"(n != 1)", 2, 1}, {"(n > 1)", 0, 0},
      {"(n > 1)", 1, 0},    {"(n > 1)", 2, 1},  {"0", 7, 0},        {russian, 1, 0},
      {russian, 11, 2},     {russian, 21, 0},   {russian, 3, 1},    {russian, 13, 2},
      {russian, 104, 1},    {"n>=2", 2, 1},     {"!(n<=1)", 1, 0},  {"n-1*2+3/1", 5, 6},
      {"(n", 1, -1},        {"n ? 1", 1, -1},   {"n % 0", 3, -1},   {"m", 1, -1},
      {"n == 1 ||", 1, -1}, {"", 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluatePluralRule(c.rule, c.n), c.form) << c.rule << " n=" << c.n;
  }
}

TEST_F(CatalogueTest, ADamagedFileIsRefusedWithItsLineAndLeavesEnglish) {
  // The line reported is the one where reading fails, not where the entry began. A bad plural rule
  // is reported by quoting the header's text, without a line number.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b", "line 2: a damaged string (not closed, or an unknown escape)"},
      {"msgid \"a\"\n\"b\" c\n", "line 2: a damaged string (not closed, or an unknown escape)"},
      {"\"loose\"\n", "line 1: a string that belongs to no keyword"},
      {"msgid \"a\"\nmsgtxt \"b\"\n", "line 2: an unknown keyword"},
      {"msgid a\n", "line 1: a keyword without a quoted string"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"b\"\n", "line 3: plural forms out of order"},
      {"msgid \"a\"\nmsgstr[x] \"b\"\n", "line 2: a plural form without its number"},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n",
       "line 1: a damaged string (not closed, or an unknown escape)"},
      {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n+;\\n\"\n",
       "its Plural-Forms header cannot be read: nplurals=2; plural=n+;"},
  };
  for (const Case& c : cases) {
    // Starts from a filled catalogue, so a size of 0 afterwards shows that a failed parse also
    // drops the entries held before.
    Catalogue catalogue = Polish();
    std::string error;
    EXPECT_FALSE(catalogue.ParsePo(c.text, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    EXPECT_EQ(catalogue.size(), 0u);
    EXPECT_EQ(catalogue.PluralForm(1), 0);
    EXPECT_EQ(catalogue.PluralForm(2), 1);
  }
}

TEST_F(CatalogueTest, ArgumentsAreFilledByNumber) {
  // A placeholder with nothing to fill it is left as written, whether its number is beyond the
  // arguments or the count is empty.
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* count;
    const char* filled;
  } cases[] = {
      {"{1} of {2}", {"3", "10"}, "", "3 of 10"},
      {"{2}: {1}", {"a", "b"}, "", "b: a"},
      {"{1}{1}", {"x"}, "", "xx"},
      {"{3} stays", {"a"}, "", "{3} stays"},
      {"{n} left of {1}", {"9"}, "4", "4 left of 9"},
      {"{n} without a count", {}, "", "{n} without a count"},
      {"{ } {x} {1", {"a"}, "", "{ } {x} {1"},
      {"{1}", {"{2}", "b"}, "", "{2}"},  // an argument is not read again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillArguments(c.pattern, c.args, c.count), c.filled) << c.pattern;
  }
}

TEST_F(CatalogueTest, TrUsesTheLanguageInUseAndFallsBackToEnglish) {
  EXPECT_EQ(CurrentLanguage(), "en");
  EXPECT_EQ(Tr("Settings"), "Settings");
  EXPECT_EQ(Tr("Level {1} of {2}", 3, std::string("10")), "Level 3 of 10");
  EXPECT_EQ(TrN("{n} second", "{n} seconds", 1), "1 second");
  EXPECT_EQ(TrN("{n} second", "{n} seconds", 0), "0 seconds");

  UseCatalogue("pl", Polish());
  EXPECT_EQ(CurrentLanguage(), "pl");
  EXPECT_EQ(Tr("Settings"), "Ustawienia");
  EXPECT_EQ(Tr("Level {1} of {2}", 3, "10"), "10: poziom 3");
  EXPECT_EQ(TrN("{n} second", "{n} seconds", 5), "5 sekund");
  // 23%10 is 3 and 23%100 is at least 20, so this is form 1; the 5 above falls through to form 2.
  EXPECT_EQ(TrN("{n} second", "{n} seconds", 23), "23 sekundy");
  EXPECT_EQ(Tr("Back"), "Back");                                // untranslated
  EXPECT_EQ(TrN("{n} minute", "{n} minutes", 2), "2 minutes");  // missing plural
  EXPECT_EQ(Tr(TrMark("Play")), "Play");
  // Misses are listed by their English id, the singular for a plural. The order is not that of the
  // lookups: the minute entry was asked for before Play but comes after it.
  EXPECT_EQ(TakeMissedTranslations(), (std::vector<std::string>{"Back", "Play", "{n} minute"}));
  EXPECT_TRUE(TakeMissedTranslations().empty()) << "each taken once";

  UseEnglish();
  EXPECT_EQ(Tr("Settings"), "Settings");
  EXPECT_EQ(Tr("Unknown"), "Unknown");
  EXPECT_TRUE(TakeMissedTranslations().empty()) << "English misses nothing";
}

}  // namespace
}  // namespace tw
