// SPDX-License-Identifier: MIT
// The player's data folder as an unlucky or a hostile machine leaves it: links to files
// elsewhere, links to nothing, read-only folders, a per-user folder that cannot be made, a
// lock file that is a link, files named like the game's temporaries, a huge sparse file;
// and a second copy of the real game, refused by the lock, touching nothing. Each case says
// what the player is promised (docs/reliability.md) and shows it, or skips itself where
// this machine cannot make the case (a folder's mode stops no one running as root).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DataDirLock.h"
#include "platform/DataFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Quote.h"
#include "platform/SaveNotice.h"
#include "platform/backend/DataDir.h"
#include "support/TestDir.h"

// Builds awkward folders on the real file system and runs the game's data layer over them. The
// fixture gives a fresh root with a data folder and a folder outside it; Play takes the lock,
// loads and saves prefs.json, and hands back a GameRun for the checks to read. The table tests
// call TearDown and SetUp themselves before each case, since gtest does so only around a whole
// test. The trouble list, the environment, the working directory and captured standard error
// belong to the whole process, so their order of use matters. The last test starts the game as a
// child process against a lock held here.
extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& path) { return ReadWholeFile(path); }

// Follows a link at `path` and replaces what was there. The unnamed stream closes at the end of
// the statement, so the bytes are in the file before the next step looks.
void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted, because a directory is listed in no promised order and the checks compare whole lists. A
// folder that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The "level" a saved prefs.json holds, or -1.
int StoredLevel(const std::string& text) {
  // The `false` turns exceptions off: broken text gives a discarded value, which is not an object
  // and so ends as -1.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // `contains` has to come before `[]`, which would add a null "level" to the document. {"level":
  // 5} gives 5; {"level": "5"} and {"level": 5.5} give -1.
  return doc.is_object() && doc.contains("level") && doc["level"].is_number_integer()
             ? doc["level"].get<int>()
             : -1;
}

// Asks the system instead of reading the mode bits, so root is told it can write even to a 0555
// folder, and the case is skipped.
bool CannotWrite(const fs::path& dir) { return access(dir.c_str(), W_OK) != 0; }

// What one run of the game's data layer did: the store it loaded, what it said.
struct GameRun {
  // Null when refused, with the reason in lockError. Otherwise the folder stays locked for as long
  // as the GameRun lives; declared before the store, it is also released after it.
  std::unique_ptr<DataDirLock> lock;
  std::string lockError;
  // Stays null when the lock was refused, so a check for such a case must not use it.
  std::unique_ptr<PreferenceStore> store;
  std::string said;  // standard error
  std::vector<std::string> troubles;
};

// Members are public because the case lambdas reach them through a FileSystemCases&, which a
// test's derived class could not do with protected ones.
class FileSystemCases : public ::testing::Test {
 public:
  void SetUp() override {
    root_ = TestDir("tiltwick-fs");
    // A run that was killed may have left read-only folders here, and remove_all cannot empty
    // those.
    Open(root_);
    fs::remove_all(root_);
    fs::create_directories(data_ = root_ / "data");
    fs::create_directories(elsewhere_ = root_ / "elsewhere");
    // Checks expect exactly one trouble, so none may be left over from an earlier case.
    ForgetAllSaveTrouble();
  }
  // Runs again after the last case of a table test and must bear being repeated: Open returns at
  // once when the root is gone.
  void TearDown() override {
    ForgetAllSaveTrouble();
    Open(root_);
    fs::remove_all(root_);
  }
  // Every folder under `dir` writable again, so it can be cleaned away.
  static void Open(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return;
    chmod(dir.c_str(), 0755);
    // Each folder is opened up before the iterator steps into it on the next increment. Links are
    // passed over because chmod follows them and would change the target's mode.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
  }
  // Locks the folder, loads prefs.json and saves one change, as a run of the game does.
  GameRun Play(int level = 6) {
    // The cases store level 5 and Play saves 6 by default, so the number found in a file tells
    // whether a save reached it.
    GameRun run;
    ::testing::internal::CaptureStderr();
    // Capturing has already begun, so whatever is said while locking counts as part of the run
    // too.
    run.lock = DataDirLock::Acquire(data_.string(), run.lockError);
    if (run.lock) {
      run.store = std::make_unique<PreferenceStore>(data_.string());
      // Nothing flushes or closes the store afterwards: the checks read the file while it is still
      // open, so SetInt itself must have written it.
      run.store->SetInt("level", level);
      run.store->SetInt("level", level);  // a second save says nothing new
    }
    // Reached whether or not the lock was granted; gtest allows one capture of standard error at a
    // time, so each must be ended.
    run.said = ::testing::internal::GetCapturedStderr();
    run.troubles = SaveTroubles();
    return run;
  }
  fs::path Prefs() const { return data_ / "prefs.json"; }

  // elsewhere_ stands for whatever lies outside the data folder, yet sits under root_ so that it
  // is cleaned away with it.
  fs::path root_, data_, elsewhere_;
};

// Counts line ends, so text without a final newline is one short: "a\nb" counts as 1.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(FileSystemCases, EachCaseKeepsThePlayersFilesAndSaysWhatHappened) {
  struct Case {
    const char* name;
    std::function<bool(FileSystemCases&)> make;  // false: this machine cannot show it
    // Called while the run's lock is still held. A failed ASSERT leaves only this function, and
    // the table goes on to the next case.
    std::function<void(FileSystemCases&, const GameRun&)> check;
  };
  const std::vector<Case> cases = {
      {"a save that is a link is written through to its target, in the target's folder",
       [](FileSystemCases& t) {
         Write(t.elsewhere_ / "prefs.json", "{\"level\": 5}");
         fs::create_symlink(t.elsewhere_ / "prefs.json", t.Prefs());
         return true;
       },
       [](FileSystemCases& t, const GameRun& run) {
         // Renaming a new file over the link's own path would leave a plain file here and the
         // target still at 5.
         EXPECT_TRUE(fs::is_symlink(t.Prefs())) << "still a link";
         EXPECT_EQ(StoredLevel(Read(t.elsewhere_ / "prefs.json")), 6);
         EXPECT_EQ(Names(t.elsewhere_), std::vector<std::string>{"prefs.json"}) << "no temporary";
         EXPECT_EQ(run.said, "");
         EXPECT_TRUE(run.troubles.empty());
       }},
      {"a link whose target's folder cannot be written is refused with a message",
       [](FileSystemCases& t) {
         Write(t.elsewhere_ / "prefs.json", "{\"level\": 5}");
         fs::create_symlink(t.elsewhere_ / "prefs.json", t.Prefs());
         // Only the folder loses its write permission, so no new file can be made beside the
         // target although the target's own mode is unchanged.
         chmod(t.elsewhere_.c_str(), 0555);
         return CannotWrite(t.elsewhere_);
       },
       [](FileSystemCases& t, const GameRun& run) {
         EXPECT_TRUE(fs::is_symlink(t.Prefs()));
         EXPECT_EQ(Read(t.elsewhere_ / "prefs.json"), "{\"level\": 5}");
         EXPECT_THAT(run.said, HasSubstr("it is a link to " + Quoted(t.elsewhere_.string())));
         EXPECT_THAT(run.said, HasSubstr("cannot be written"));
         EXPECT_EQ(Lines(run.said), 1u) << "said once for two saves: " << run.said;
         ASSERT_EQ(run.troubles.size(), 1u);
         EXPECT_THAT(run.troubles[0], HasSubstr("Progress is not being kept here"));
       }},
      {"a link to nothing (a drive not mounted) is unreadable, never absent",
       [](FileSystemCases& t) {
         // Making a link does not look at its target, so neither the folder nor the file has to
         // exist.
         fs::create_symlink(t.elsewhere_ / "unmounted" / "prefs.json", t.Prefs());
         return true;
       },
       [](FileSystemCases& t, const GameRun& run) {
         EXPECT_EQ(fs::read_symlink(t.Prefs()), t.elsewhere_ / "unmounted" / "prefs.json");
         EXPECT_FALSE(fs::exists(t.elsewhere_ / "unmounted")) << "nothing made at the target";
         // The exact list also shows that the link was not set aside under another name.
         EXPECT_EQ(Names(t.data_), (std::vector<std::string>{"prefs.json", "tiltwick.lock"}));
         EXPECT_THAT(run.said, HasSubstr("cannot read " + Quoted(t.Prefs().string())));
         EXPECT_THAT(run.said, HasSubstr("which is not there"));
         EXPECT_TRUE(run.store->IsReadOnly());
         EXPECT_EQ(run.store->GetInt("level"), 6) << "the run goes on in memory";
         ASSERT_EQ(run.troubles.size(), 1u);
       }},
      {"a read-only data folder with no lock file yet: played without saving",
       [](FileSystemCases& t) {
         // Has to come before the chmod, after which the folder takes no new files.
         Write(t.Prefs(), "{\"level\": 5}");
         chmod(t.data_.c_str(), 0555);
         return CannotWrite(t.data_);
       },
       [](FileSystemCases& t, const GameRun& run) {
         // A lock object comes back even though no lock file could be made; Writable() is what
         // tells this run from an ordinary one.
         ASSERT_TRUE(run.lock) << run.lockError;
         EXPECT_FALSE(run.lock->Writable());
         EXPECT_EQ(Read(t.Prefs()), "{\"level\": 5}");
         EXPECT_EQ(Names(t.data_), std::vector<std::string>{"prefs.json"});
         EXPECT_THAT(run.said, HasSubstr("the data folder " + Quoted(t.data_.string()) +
                                         " cannot be written"));
         EXPECT_EQ(Lines(run.said), 1u) << run.said;
         ASSERT_EQ(run.troubles.size(), 1u);
         EXPECT_THAT(run.troubles[0], HasSubstr("cannot be written"));
       }},
      {"a read-only data folder with its lock file: played without saving",
       [](FileSystemCases& t) {
         Write(t.Prefs(), "{\"level\": 5}");
         // With the lock file already there, a read-only folder can still keep out a second copy,
         // which the check below tries.
         Write(t.data_ / "tiltwick.lock", "");
         chmod(t.data_.c_str(), 0555);
         return CannotWrite(t.data_);
       },
       [](FileSystemCases& t, const GameRun& run) {
         ASSERT_TRUE(run.lock) << run.lockError;
         EXPECT_FALSE(run.lock->Writable());
         EXPECT_EQ(Read(t.Prefs()), "{\"level\": 5}");
         EXPECT_EQ(run.store->GetInt("level"), 6);
         EXPECT_TRUE(run.store->IsReadOnly());
         ASSERT_EQ(run.troubles.size(), 1u);
         // A second copy is still kept out.
         std::string error;
         // run.lock is held by this same process, so the refusal has to work between two openings
         // within one process.
         EXPECT_FALSE(DataDirLock::Acquire(t.data_.string(), error));
         EXPECT_THAT(error, HasSubstr("already running"));
       }},
      {"the lock file is a link: opened without following it, nothing made at its target",
       [](FileSystemCases& t) {
         // The link leads to nothing, so an open that followed it and created the file would leave
         // made-by-the-game in elsewhere_.
         fs::create_symlink(t.elsewhere_ / "made-by-the-game", t.data_ / "tiltwick.lock");
         return true;
       },
       [](FileSystemCases& t, const GameRun& run) {
         EXPECT_FALSE(run.lock);
         EXPECT_THAT(run.lockError, HasSubstr("is a link"));
         EXPECT_EQ(run.lockError.find('\n'), std::string::npos);
         EXPECT_TRUE(Names(t.elsewhere_).empty());
       }},
      {"only the game's own temporaries are cleared at start",
       [](FileSystemCases& t) {
         // Near misses, then one true temporary. In turn they lack the game's name, lack it again,
         // have nothing before the dot, end in five characters, in seven, and in six with a
         // hyphen. Only the last, ending in a1B2c3, may go.
         for (const char* name :
              {"notes.tmp-abcdef", "prefs.json.tmp-abcdef", ".tiltwick-tmp-abcdef",
               "x.tiltwick-tmp-abcde", "x.tiltwick-tmp-abcdefg", "x.tiltwick-tmp-abc-ef",
               "prefs.json.tiltwick-tmp-a1B2c3"})
           Write(t.data_ / name, "the player's");
         // The name fits the pattern exactly, so only its being a link keeps it.
         fs::create_symlink(t.elsewhere_ / "keep", t.data_ / "link.tiltwick-tmp-zzzzzz");
         Write(t.elsewhere_ / "keep", "kept");
         return true;
       },
       [](FileSystemCases& t, const GameRun&) {
         // prefs.json and tiltwick.lock come from Play itself. The order is by byte, so '-' puts
         // abc-ef before abcde.
         EXPECT_EQ(Names(t.data_),
                   (std::vector<std::string>{
                       ".tiltwick-tmp-abcdef", "link.tiltwick-tmp-zzzzzz", "notes.tmp-abcdef",
                       "prefs.json", "prefs.json.tmp-abcdef", "tiltwick.lock",
                       "x.tiltwick-tmp-abc-ef", "x.tiltwick-tmp-abcde", "x.tiltwick-tmp-abcdefg"}));
         EXPECT_EQ(Read(t.elsewhere_ / "keep"), "kept");
       }},
      {"a sparse 2 GB prefs.json is set aside without being read",
       [](FileSystemCases& t) {
         Write(t.Prefs(), "{\"level\": 5}");
         // Growing a file this way adds a hole, not written data: 2LL << 30 is 2147483648 bytes.
         // The LL matters, as the value does not fit a 32-bit int. A file system that refuses the
         // size skips the case.
         return truncate(t.Prefs().c_str(), 2LL << 30) == 0;
       },
       [](FileSystemCases& t, const GameRun& run) {
         EXPECT_EQ(fs::file_size(t.data_ / "prefs.json.corrupt"), 2ULL << 30) << "kept whole";
         EXPECT_EQ(StoredLevel(Read(t.Prefs())), 6) << "a fresh file saved";
         EXPECT_THAT(run.said, HasSubstr("larger than the 1048576-byte limit for a data file"));
         EXPECT_EQ(Lines(run.said), 1u) << run.said;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away what the previous case made, including one that was skipped halfway through
    // make.
    TearDown();
    SetUp();
    if (!c.make(*this)) continue;
    // Destroyed at the end of each pass, so the lock is released before the next TearDown removes
    // the folder.
    GameRun run = Play();
    c.check(*this, run);
  }
}

TEST_F(FileSystemCases, ReadingAHugeFileTakesNoMemoryForIt) {
  Write(Prefs(), "{");
  ASSERT_EQ(truncate(Prefs().c_str(), 2LL << 30), 0);
  DataFileRead read = ReadDataFile(Prefs().string());
  EXPECT_EQ(read.status, DataFileStatus::TOO_LARGE);
  EXPECT_EQ(read.size, 2ULL << 30);
  // Capacity, not size: a string that was filled and then cleared would be empty but still hold
  // its buffer.
  EXPECT_EQ(read.text.capacity() < 4096, true) << "nothing was read into memory";
}

// A per-user folder that cannot be made (XDG_DATA_HOME read-only, or a file where a folder
// should be): said, named, and not replaced by the folder the game was started from.
TEST_F(FileSystemCases, AnUnwritableXdgDataHomeIsNamedAndNothingIsSavedElsewhere) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a file where the folder should be",
       [](const fs::path& home) {
         Write(home, "not a folder");
         return true;
       }},
      {"a read-only folder",
       [](const fs::path& home) {
         fs::create_directories(home);
         chmod(home.c_str(), 0555);
         return CannotWrite(home);
       }},
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because a later setenv may overwrite what getenv pointed to; from here on oldXdg serves
  // only to tell unset from empty.
  std::string saved = oldXdg ? oldXdg : "";
  const char* oldEnv = std::getenv("TILTWICK_DATA_DIR");
  std::string savedEnv = oldEnv ? oldEnv : "";
  unsetenv("TILTWICK_DATA_DIR");
  const fs::path cwd = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fs::path home = root_ / "xdg";
    if (!c.make(home)) continue;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // A fallback to the starting folder would land in elsewhere_, where the check below would see
    // it. The old folder is restored right after the call, before a TearDown can remove the
    // current one.
    fs::current_path(elsewhere_);
    // A starting value that cannot be mistaken for the answer, so an empty `dir` shows that the
    // call set it.
    std::string dir = "unset";
    std::string error;
    ::testing::internal::CaptureStderr();
    bool ok = ResolveDataDir("", dir, error);
    std::string said = ::testing::internal::GetCapturedStderr();
    fs::current_path(cwd);
    EXPECT_TRUE(ok) << error << ": the game plays on";
    EXPECT_EQ(dir, "") << "nothing is saved";
    EXPECT_THAT(said, HasSubstr(Quoted((home / "tiltwick" / "tiltwick").string())));
    EXPECT_THAT(said, HasSubstr("progress is not being kept"));
    EXPECT_TRUE(Names(elsewhere_).empty()) << "no folder made where the game was started";
    ASSERT_EQ(SaveTroubles().size(), 1u);
    EXPECT_THAT(SaveTroubles()[0], HasSubstr("cannot make the data folder"));
  }
  if (oldXdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  if (oldEnv) setenv("TILTWICK_DATA_DIR", savedEnv.c_str(), 1);
}

// The real game, as a second copy started while the first holds the folder: it says so and
// exits, and has read nothing, so a damaged window placement is still where it was.
TEST_F(FileSystemCases, ASecondCopyOfTheGameTouchesNothing) {
  // Both files are damaged on purpose: a copy that loaded them could set them aside, and the list
  // of names below would change.
  Write(data_ / "window.json", "{damaged");
  Write(Prefs(), "[\"damaged too\"]");
  std::string error;
  std::unique_ptr<DataDirLock> first = DataDirLock::Acquire(data_.string(), error);
  ASSERT_TRUE(first) << error;
  const std::string game = std::string(TILTWICK_BINARY_DIR) + "/tiltwick";
  const std::string out = (root_ / "said.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error goes to a file in root_, not data_, so that it does not show up in
  // the list of the data folder.
  posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {game, "--data-dir", data_.string(), "--mute"};
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must stay alive and unchanged until the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Waits for the child to end, so said.txt is complete when it is read.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  // Compares the whole output, so one extra line, such as a complaint about a damaged file, fails
  // the test.
  EXPECT_EQ(Read(out), "tiltwick: the game is already running with the data directory " +
                           Quoted(data_.string()) + "\n");
  EXPECT_EQ(Names(data_), (std::vector<std::string>{"prefs.json", "tiltwick.lock", "window.json"}));
  EXPECT_EQ(Read(data_ / "window.json"), "{damaged");
}

}  // namespace
}  // namespace tw
