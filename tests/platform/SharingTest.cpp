// SPDX-License-Identifier: MIT
// What a file handed out is called, and how its path is shown in one line.
#include "platform/Sharing.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

// Two pure string functions are checked against tables of input and expected output. SafeFileName
// turns a wanted title into a single harmless path component, and PathToShow shortens a full path
// to a given number of characters for display. Beside the exact results, each loop checks the rule
// that must hold for its whole table.
TEST(SharingTest, AFileNameNeverLeavesItsFolderNorHidesItself) {
  struct Case {
    const char* wanted;
    const char* name;
  };
  // A run of unusable characters becomes one dash, and dashes and dots at the ends are dropped. An
  // accented letter is two bytes in UTF-8, so those bytes and the space after them still make one
  // dash. If nothing is left, the name is "level".
  const Case cases[] = {
      {"tiltwick-classic-level-3", "tiltwick-classic-level-3"},
      {"My level", "My-level"},
      {"../../etc/passwd", "etc-passwd"},
      {"..\\..\\boot.ini", "boot.ini"},
      {"/abs/path", "abs-path"},
      {"C:\\Users\\x", "C-Users-x"},
      {".hidden", "hidden"},
      {"a..b", "a.b"},
      {"a./b", "a-b"},
      {"end.", "end"},
      {"  spaced   out  ", "spaced-out"},
      {"tab\tnew\nline", "tab-new-line"},
      {"what?*:<>|\"", "what"},
      {"caf\xc3\xa9 cr\xc3\xa8me", "caf-cr-me"},
      {"under_score-dash", "under_score-dash"},
      {"--", "level"},
      {"", "level"},
      {"...", "level"},
      {"\xc3\xa9\xc3\xa9", "level"},
  };
  for (const Case& c : cases) {
    const std::string name = SafeFileName(c.wanted);
    EXPECT_EQ(name, c.name) << c.wanted;
    EXPECT_EQ(name.find('/'), std::string::npos) << c.wanted;
    EXPECT_EQ(name.find(".."), std::string::npos) << c.wanted;
    // Calling front() needs a name that is not empty, which the fallback name provides.
    EXPECT_NE(name.front(), '.') << c.wanted;
  }
  // A long name is cut, and never ends on a separator it was cut at.
  const std::string longName = SafeFileName(std::string(59, 'a') + "-bbbb");
  // The dash is the 60th character, so a cut just after it would leave it at the end; only the 59
  // letters may remain.
  EXPECT_EQ(longName, std::string(59, 'a'));
  EXPECT_EQ(SafeFileName(std::string(200, 'x')).size(), kMaxSafeNameChars);
}

TEST(SharingTest, APathShowsInOneLineWithItsFileNameWhole) {
  struct Case {
    const char* path;
    const char* home;
    std::size_t chars;
    const char* shown;
  };
  // Home is replaced only as a whole folder name. Folders are dropped from the end:
  // "/a/very/long/.../level.png" has 26 characters, and keeping "/folder" too would make 33, over
  // the limit of 30. A file name too long by itself keeps its last 17 characters after the three
  // dots, 20 in all.
  const Case cases[] = {
      {"/home/ann/Pictures/Tiltwick/a.png", "/home/ann", 44, "~/Pictures/Tiltwick/a.png"},
      {"/home/annie/x.png", "/home/ann", 44, "/home/annie/x.png"},  // not ann's home
      {"/data/exports/a.png", "", 44, "/data/exports/a.png"},
      {"/data/exports/a.png", "/", 44, "/data/exports/a.png"},
      {"/a/very/long/folder/name/that/goes/on/level.png", "", 30, "/a/very/long/.../level.png"},
      {"/x/tiltwick-classic-a-really-long-level-name.png", "", 20, "...ng-level-name.png"},
  };
  for (const Case& c : cases) {
    const std::string shown = PathToShow(c.path, c.home, c.chars);
    EXPECT_EQ(shown, c.shown) << c.path;
    EXPECT_LE(shown.size(), c.chars) << c.path;
  }
}

}  // namespace
}  // namespace tw
