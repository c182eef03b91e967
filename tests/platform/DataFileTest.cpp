// SPDX-License-Identifier: MIT
// The player's data files: an unreadable file is never taken for a missing one, every save
// has a temporary file of its own, a damaged file is kept aside or (when that fails) left
// in place with a true message, and stored numbers are read strictly.
#include "platform/DataFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DataDirLock.h"
#include "platform/PreferenceStore.h"
#include "platform/Quote.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& path) { return ReadWholeFile(path); }

// Every path a test touches lies under dir. Cases that loop within one test call Reset first, so
// nothing one case leaves behind can pass or fail the next.
struct DataFileTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = TestDir("tiltwick-datafile");
    Reset();
  }
  void TearDown() override {
    std::error_code ec;
    // The read-only folder case takes write permission off dir, and entries cannot be removed from
    // such a folder, so the owner's rights come back before remove_all. The error_code overloads
    // keep cleanup from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Removal ignores errors because the folder may not exist yet, but create_directories is the
  // throwing overload: a test cannot go on without its folder.
  void Reset() {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
  }
  fs::path Prefs() const { return dir / "prefs.json"; }
  // Replaces whatever the file held. The stream is a temporary, so the text is flushed and the
  // file closed before this returns.
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Sorted because directory_iterator promises no order. Comparing the whole list also catches a
  // stray temporary or .corrupt copy that no test names.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Counts newline characters, so a message without its final newline would count as no line at
  // all.
  static std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
};

// Ways a file can exist and still not be readable, each made so that it holds for root too
// (tests may run as root, where a mode of 000 stops nothing).
struct Unreadable {
  const char* name;
  std::function<bool(const fs::path&)> make;  // false: cannot be shown on this machine
  // Checks that the path still holds what make put there. Call it only after make, and after the
  // code under test, since the permission case changes the file's mode.
  std::function<bool(const fs::path&)> untouched;
};

std::vector<Unreadable> UnreadableFiles() {
  return {
      {"a folder in its place", [](const fs::path& p) { return fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      {"an I/O error while reading",  // reading /proc/self/mem from offset 0 fails with EIO
       [](const fs::path& p) {
         // is_regular_file follows the link, so where /proc/self/mem does not exist it gives false
         // and the case is skipped.
         fs::create_symlink("/proc/self/mem", p);
         return fs::is_regular_file(p);
       },
       [](const fs::path& p) {
         // Neither call follows the link. A save that renamed a new file over it would leave a
         // regular file here and fail the first check.
         return fs::is_symlink(p) && fs::read_symlink(p) == "/proc/self/mem";
       }},
      {"a link that loops",
       [](const fs::path& p) {
         // The target is the link's own name, relative to its folder, so opening it can never
         // reach a file.
         fs::create_symlink(p.filename(), p);
         return true;
       },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == p.filename(); }},
      {"no permission to read",
       [](const fs::path& p) {
         std::ofstream(p) << "{\"level\": 42}";
         chmod(p.c_str(), 0);
         return access(p.c_str(), R_OK) != 0;  // root reads anyway: nothing to show
       },
       [](const fs::path& p) {
         // The mode has to come back first, or the text could not be read for the comparison.
         chmod(p.c_str(), 0644);
         return Read(p) == "{\"level\": 42}";
       }},
  };
}

TEST_F(DataFileTest, AnUnreadableFileIsKeptAsItIsAndNeverWrittenOverInThatRun) {
  for (const Unreadable& c : UnreadableFiles()) {
    Reset();
    if (!c.make(Prefs())) continue;
    ::testing::internal::CaptureStderr();
    // Capturing starts before the store is built and ends after both saves, so the one-line check
    // below covers the whole run, and the second SetInt shows that the message is not repeated.
    PreferenceStore store(dir.string());
    store.SetInt("level", 1);  // the first save is what lost a player's progress
    store.SetInt("levels", 1);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1u) << c.name << ": one line, once: " << said;
    EXPECT_THAT(said, HasSubstr("cannot read " + Quoted(Prefs().string()))) << c.name;
    EXPECT_THAT(said, HasSubstr("will not save over it")) << c.name;
    EXPECT_TRUE(c.untouched(Prefs())) << c.name;
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"}) << c.name << ": nothing aside";
    // In the permission case untouched has just made the file readable again, so read-only must be
    // something the store remembers from its failed read.
    EXPECT_TRUE(store.IsReadOnly()) << c.name;
    EXPECT_EQ(store.GetInt("level"), 1) << c.name << ": the run itself goes on in memory";
  }
}

TEST_F(DataFileTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
  EXPECT_EQ(ReadDataFile((dir / "none.json").string()).status, DataFileStatus::ABSENT);
  // A missing parent folder counts as a missing file too, not as an error.
  EXPECT_EQ(ReadDataFile((dir / "no-folder" / "none.json").string()).status,
            DataFileStatus::ABSENT);
  Write(dir / "empty.json", "");
  // An empty file exists and was read: its text is empty, but its status must differ from ABSENT.
  DataFileRead empty = ReadDataFile((dir / "empty.json").string());
  EXPECT_EQ(empty.status, DataFileStatus::READ);
  EXPECT_EQ(empty.text, "");
  for (const Unreadable& c : UnreadableFiles()) {
    Reset();
    if (!c.make(Prefs())) continue;
    DataFileRead read = ReadDataFile(Prefs().string());
    EXPECT_EQ(read.status, DataFileStatus::UNREADABLE) << c.name;
    EXPECT_FALSE(read.error.empty()) << c.name;
    c.untouched(Prefs());
  }
}

TEST_F(DataFileTest, EverySaveHasATemporaryFileOfItsOwn) {
  // What another writer is halfway through must be neither used nor clobbered.
  Write(dir / "prefs.json.tmp", "another writer's half");
  PreferenceStore store(dir.string());
  store.SetInt("level", 3);
  // The second save replaces a file that already exists, which the first did not have to do.
  store.SetInt("level", 4);
  EXPECT_EQ(Read(dir / "prefs.json.tmp"), "another writer's half");
  EXPECT_EQ(Names(), (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}));
  // A new store has only the disk to go by, so a 4 here proves the last save reached the file.
  EXPECT_EQ(PreferenceStore(dir.string()).GetInt("level"), 4);
  EXPECT_EQ(fs::status(Prefs()).permissions() & fs::perms::others_read, fs::perms::others_read)
      << "a saved file is as readable as any file the player makes";
}

TEST_F(DataFileTest, WhenADamagedFileCannotBeKeptAsideTheMessageSaysSoAndItStays) {
  // A name so long that "<name>.corrupt" is past the system's limit: the rename fails for
  // root as well. A read-only folder is the everyday case, shown where the user can be
  // stopped by one.
  struct Case {
    const char* name;
    fs::path file;
    std::function<bool()> prepare;
  };
  // The long name is 250 + 5 = 255 bytes, the most that common Linux file systems allow, so the
  // file itself can be made, while .corrupt would bring it to 263.
  std::vector<Case> cases = {
      {"a name with no room for .corrupt", dir / (std::string(250, 'n') + ".json"),
       [] { return true; }},
      {"a read-only folder", dir / "prefs.json",
       [this] {
         chmod(dir.c_str(), 0555);
         return access(dir.c_str(), W_OK) != 0;
       }},
  };
  for (const Case& c : cases) {
    Reset();
    Write(c.file, "not json");
    // Runs after Write because no file can be created once the folder is read-only. It gives false
    // where the mode stops nothing, as for root.
    if (!c.prepare()) continue;
    DataFile file(c.file.string());
    // Load hands back the raw text without judging it. The caller finds it is not JSON and says so
    // through MarkDamaged.
    ASSERT_EQ(file.Load(), std::optional<std::string>("not json")) << c.name;
    ::testing::internal::CaptureStderr();
    file.MarkDamaged();
    // With the damaged file still in place, Save must refuse and return false, as writing would
    // destroy the only copy. It adds no second message.
    bool saved = file.Save("{}\n");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("could not be kept aside")) << c.name;
    EXPECT_THAT(said, HasSubstr("left it in place")) << c.name;
    EXPECT_THAT(said, ::testing::Not(HasSubstr(".corrupt"))) << c.name << ": no copy claimed";
    EXPECT_EQ(Lines(said), 1u) << c.name << ": " << said;
    EXPECT_FALSE(saved) << c.name;
    EXPECT_TRUE(file.IsProtected()) << c.name;
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(Read(c.file), "not json") << c.name << ": left as it was";
    EXPECT_EQ(Names().size(), 1u) << c.name;
  }
}

TEST_F(DataFileTest, StoredNumbersAreReadStrictly) {
  struct Case {
    const char* text;
    std::optional<int> value;  // nullopt: the file is damaged
  };
  // A number written as a float counts when it is whole and fits an int: 5.0 gives 5 and 1e3 gives
  // 1000, but 5.5 and 2147483648.0 are damage.
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {"5.0", 5},
      {"-0.0", 0},
      {"1e3", 1000},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"18446744073709551615", std::nullopt},  // read as -1 by a careless cast
      {"9223372036854775808", std::nullopt},
      {"5.5", std::nullopt},
      {"1e300", std::nullopt},
      {"2147483648.0", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[5]", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredInt(nlohmann::json::parse(c.text)), c.value) << c.text;
    Reset();
    Write(Prefs(), std::string("{\"level\": ") + c.text + ", \"levels\": 2}");
    ::testing::internal::CaptureStderr();
    PreferenceStore store(dir.string());
    std::string said = ::testing::internal::GetCapturedStderr();
    // A dropped value reads as 0, just as a stored -0.0 does, so the two checks below are what
    // tell those cases apart.
    EXPECT_EQ(store.GetInt("level"), c.value.value_or(0)) << c.text;
    // One bad number condemns the whole file: levels is a valid 2, yet it reads 0 when level is
    // damaged.
    EXPECT_EQ(store.GetInt("levels"), c.value ? 2 : 0) << c.text;
    EXPECT_EQ(fs::exists(dir / "prefs.json.corrupt"), !c.value) << c.text << ": " << said;
  }
}

TEST_F(DataFileTest, OneCopyOfTheGameHoldsTheDataDirectory) {
  std::string error;
  std::unique_ptr<DataDirLock> first = DataDirLock::Acquire(dir.string(), error);
  ASSERT_TRUE(first) << error;
  // Both attempts come from one process, so the lock must conflict even there. Classic fcntl
  // record locks would not.
  std::unique_ptr<DataDirLock> second = DataDirLock::Acquire(dir.string(), error);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, "the game is already running with the data directory " + Quoted(dir.string()));
  first.reset();
  EXPECT_TRUE(DataDirLock::Acquire(dir.string(), error)) << "free again once the first is gone";
}

TEST_F(DataFileTest, TheHolderClearsTemporariesLeftByAnInterruptedSave) {
  Write(dir / "prefs.json", "{}");
  Write(dir / "prefs.json.tiltwick-tmp-a1B2c3", "{\"lev");
  // Contains "tmp" but not the game's own marker, so clearing must match more than that word.
  Write(dir / "notes.tmp-keep", "not ours");
  std::string error;
  auto lock = DataDirLock::Acquire(dir.string(), error);
  ASSERT_TRUE(lock) << error;
  // The lock file is there because lock is still held, and prefs.json survives beside the cleared
  // temporary.
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.tmp-keep", "prefs.json", "tiltwick.lock"}));
}

}  // namespace
}  // namespace tw
