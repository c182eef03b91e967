// SPDX-License-Identifier: MIT
// The preference store: absent keys, persistence, atomic saves, damaged files.
#include "platform/PreferenceStore.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

struct PreferenceStoreTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = TestDir("tiltwick-prefs");
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << text;
  }
};

TEST_F(PreferenceStoreTest, AbsentKeysReadZeroAndWritesSurviveARestart) {
  {
    // The inner block destroys this store, so the values read below come from disk and not from
    // memory.
    PreferenceStore store(dir.string());
    EXPECT_EQ(store.GetInt("level"), 0);
    store.SetInt("level", 3);
    store.SetInt("levels", -2);
  }
  PreferenceStore again(dir.string());
  EXPECT_EQ(again.GetInt("level"), 3);
  EXPECT_EQ(again.GetInt("levels"), -2);
  EXPECT_EQ(again.GetInt("other"), 0);
}

TEST_F(PreferenceStoreTest, SeveralKeysGoIntoOneSave) {
  {
    PreferenceStore store(dir.string());
    // The file is read while this store is still open, so a save put off until destruction would
    // fail the checks.
    store.SetInts({{"level", 4}, {"classic.3.bestMs", 12340}, {"classic.3.stars", 2}});
    // Already in the file after that one call: nothing waits for a later write.
    std::ifstream in(dir / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const char* key :
         {"\"level\": 4", "\"classic.3.bestMs\": 12340", "\"classic.3.stars\": 2"}) {
      EXPECT_NE(text.str().find(key), std::string::npos) << key;
    }
  }
  PreferenceStore again(dir.string());
  EXPECT_EQ(again.GetInt("classic.3.bestMs"), 12340);
  EXPECT_EQ(again.GetInt("classic.3.stars"), 2);
}

TEST_F(PreferenceStoreTest, SavesReplaceTheFileWholeAndLeaveNoTemporary) {
  PreferenceStore store(dir.string());
  store.SetInt("a", 1);
  auto before = fs::directory_iterator(dir);
  store.SetInt("b", 2);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // The listing must hold this one name; a temporary file left by either save would show up as a
  // second.
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
  std::ifstream in(dir / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  // The first key must still be there after the second save, since each save writes the full set
  // of values.
  EXPECT_NE(text.str().find("\"a\": 1"), std::string::npos);
  EXPECT_NE(text.str().find("\"b\": 2"), std::string::npos);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Cut off, not JSON, an array at the top, a string for a number, and a number beyond a 32-bit
  // int (the largest is 2147483647).
  const char* damaged[] = {"{\"level\": 4", "not json", "[1, 2]", "{\"level\": \"four\"}",
                           "{\"level\": 99999999999}"};
  for (const char* text : damaged) {
    // Also clears the previous case's set-aside copy; otherwise this one would get a numbered name
    // and the checks below would read the old text.
    fs::remove_all(dir);
    Write(text);
    ::testing::internal::CaptureStderr();
    PreferenceStore store(dir.string());
    std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.GetInt("level"), 0) << text;
    EXPECT_NE(warning.find("prefs.json"), std::string::npos) << text;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << "one line: " << warning;
    ASSERT_TRUE(fs::exists(dir / "prefs.json.corrupt")) << text;
    std::ifstream kept(dir / "prefs.json.corrupt");
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), text);
    store.SetInt("level", 1);  // the fresh store saves normally
    // A second store on the same folder reads the file afresh, which shows that the save reached
    // the disk.
    EXPECT_EQ(PreferenceStore(dir.string()).GetInt("level"), 1);
  }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  Write("broken one");
  ::testing::internal::CaptureStderr();
  { PreferenceStore first(dir.string()); }
  // The first store has moved its file aside, so the name is free for another damaged one.
  Write("broken two");
  { PreferenceStore second(dir.string()); }
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt"));
  // The plain name is taken, so the second copy gets a number.
  EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt.1"));
}

}  // namespace
}  // namespace tw
