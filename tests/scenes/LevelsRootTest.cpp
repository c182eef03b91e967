// SPDX-License-Identifier: MIT
// Where the game looks for its level packs: the variable, then the installed copy found
// from the program's own directory, then (for programs in the build tree only) the source.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenes/LevelPack.h"

namespace tw {
namespace {

// Runs a table of layouts through ChooseLevelsRoot and compares the path it picks. Each row gives
// the variable's value, the program's directory and the set of directories that hold packs, while
// the build tree, the source tree and the relative install path are the same for every row. The
// lookup asks about packs through a callback answered from the row's set, so a row can describe
// any machine.
struct Case {
  const char* what;
  const char* env;
  const char* programDir;
  std::set<std::string> withPacks;
  const char* expected;
};

TEST(LevelsRootTest, ChoosesTheFirstPlaceThatApplies) {
  const Case cases[] = {
      {"the variable wins over an installed copy",
       "/my/packs",
       "/opt/tw/bin",
       {"/opt/tw/share/tiltwick/levels"},
       "/my/packs"},
      {"an installation anywhere finds its own packs",
       "",
       "/home/p/games/tw/bin",
       {"/home/p/games/tw/share/tiltwick/levels"},
       "/home/p/games/tw/share/tiltwick/levels"},
      {"a program in the build tree uses the source tree",
       "",
       "/src/tw/build/dev",
       {},
       "/src/tw/assets/levels"},
      {"deeper in the build tree too (tests, tools)",
       "",
       "/src/tw/build/dev/tests",
       {},
       "/src/tw/assets/levels"},
      {"an installed program never falls back on the source tree",
       "",
       "/usr/bin",
       {},
       "/usr/share/tiltwick/levels"},
      {"a sibling of the build tree is not inside it",
       "",
       "/src/tw/build/dev-other",
       {},
       "/src/tw/build/share/tiltwick/levels"},
      {"no program directory: the source tree", "", "", {}, "/src/tw/assets/levels"},
  };
  for (const Case& c : cases) {
    LevelsLookup where;
    where.fromEnvironment = c.env;
    where.programDir = c.programDir;
    where.installedFromProgram = "../share/tiltwick/levels";
    where.buildTree = "/src/tw/build/dev";
    where.sourceLevels = "/src/tw/assets/levels";
    // An empty set means that no directory holds packs, yet "/usr/bin" still yields the installed
    // path: outside the build tree that path is the answer even when nothing is found there.
    std::string got = ChooseLevelsRoot(
        where, [&c](const std::string& dir) { return c.withPacks.count(dir) != 0; });
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tw
