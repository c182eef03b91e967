// SPDX-License-Identifier: MIT
// Which data directory the game uses, and making it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/DataDir.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Covers three functions. ChooseDataDir gets all its inputs as arguments, so the table needs
// neither real environment variables nor a disk. EnsureDataDir and ResolveDataDir do touch the
// disk, so their tests run on a fixture that gives each one an empty scratch root and removes it
// afterwards.
TEST(DataDir, TheFlagBeatsTheEnvironmentBeatsThePrefPath) {
  struct Case {
    std::string flag;
    const char* environment;
    const char* prefPath;
    std::string chosen;
    bool warns;
  };
  // The pref path loses its trailing slash, so "/pref/" is expected back as "/pref". A null and an
  // empty pref path both end at the fallback, and only those two rows warn.
  const Case cases[] = {
      {"/flag", "/env", "/pref/", "/flag", false},
      {"", "/env", "/pref/", "/env", false},
      {"", "", "/pref/", "/pref", false},  // an empty variable counts as unset
      {"", nullptr, "/home/p/.local/share/tiltwick/tiltwick/",
       "/home/p/.local/share/tiltwick/tiltwick", false},
      {"", nullptr, nullptr, kFallbackDataDir, true},
      {"", nullptr, "", kFallbackDataDir, true},
  };
  for (const Case& c : cases) {
    std::string warning;
    EXPECT_EQ(ChooseDataDir(c.flag, c.environment, c.prefPath, warning), c.chosen);
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
    if (c.warns) {
      EXPECT_THAT(warning, HasSubstr(kFallbackDataDir));
    }
  }
}

class DataDirOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TestDir("tiltwick-datadir");
    // Clearing first matters when an earlier run stopped before TearDown: leftover directories
    // would let the creation tests pass without creating anything.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataDirOnDisk, MissingDirectoriesAreCreated) {
  std::string error;
  fs::path dir = root_ / "a" / "b";
  EXPECT_TRUE(EnsureDataDir(dir.string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(EnsureDataDir(dir.string(), error)) << "an existing one is fine";
}

TEST_F(DataDirOnDisk, AFileInTheWayIsAOneLineError) {
  fs::path file = root_ / "taken";
  std::ofstream(file) << "x";
  // Two ways to be blocked: the path is itself a file, or its parent is one. The error has to name
  // the directory asked for, so the second round looks for "taken/below", not just "taken".
  for (fs::path dir : {file, file / "below"}) {
    std::string error;
    EXPECT_FALSE(EnsureDataDir(dir.string(), error));
    EXPECT_THAT(error, HasSubstr(dir.string()));
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(DataDirOnDisk, ResolvingWithTheFlagCreatesIt) {
  std::string dir;
  std::string error;
  fs::path wanted = root_ / "saves";
  ASSERT_TRUE(ResolveDataDir(wanted.string(), dir, error)) << error;
  EXPECT_EQ(dir, wanted.string());
  EXPECT_TRUE(fs::is_directory(wanted));
}

}  // namespace
}  // namespace tw
