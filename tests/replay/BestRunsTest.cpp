// SPDX-License-Identifier: MIT
#include "replay/BestRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Puts small made-up runs into BestRuns and asks for them back, with a scratch folder as the
// records folder. ARun makes a run of one ball with three places; Get has to name the mode, level
// and map checksum it was kept under. An object also remembers runs in memory, so a test that
// wants proof from the disk opens a second BestRuns on the same folder.
std::shared_ptr<const RunRecording> ARun(Mode mode, std::uint32_t checksum, int timeMs) {
  auto run = std::make_shared<RunRecording>();
  run->version = "test";
  run->mode = mode;
  run->mapChecksum = checksum;
  run->timeMs = timeMs;
  run->balls = {{{1, 1}, {2, 1}, {3, 1}}};
  return run;
}

class BestRunsTest : public ::testing::Test {
 protected:
  ScratchDir dir_{"tiltwick-best-runs"};
  std::string Dir() const { return dir_.path().string(); }
  // Levels count from 0 here but from 1 in the file name: level 4 in Mode::ONE is
  // best-classic-005.run.
  fs::path File(Mode mode, int level) const {
    return dir_.path() / BestRuns::FileName(mode, level);
  }
  void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(BestRunsTest, ARunIsKeptBesideTheRecordsAndReadBackInTheNextGame) {
  {
    // The inner block ends this object, so `again` can know the runs only from their files.
    BestRuns runs(Dir());
    EXPECT_FALSE(runs.Get(Mode::ONE, 4, 7)) << "none yet";
    EXPECT_TRUE(runs.Put(Mode::ONE, 4, ARun(Mode::ONE, 7, 2500)));
    EXPECT_TRUE(runs.Put(Mode::TWO, 4, ARun(Mode::TWO, 8, 3100)));
  }
  EXPECT_TRUE(fs::exists(File(Mode::ONE, 4)));
  EXPECT_EQ(File(Mode::ONE, 4).filename(), "best-classic-005.run");
  EXPECT_EQ(File(Mode::TWO, 4).filename(), "best-keys-005.run");
  BestRuns again(Dir());
  auto classic = again.Get(Mode::ONE, 4, 7);
  auto keys = again.Get(Mode::TWO, 4, 8);
  ASSERT_TRUE(classic);
  ASSERT_TRUE(keys);
  EXPECT_EQ(classic->timeMs, 2500);
  EXPECT_EQ(keys->timeMs, 3100);
  EXPECT_EQ(classic->balls[0].size(), 3u);
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().string().find(".tiltwick-tmp-"), std::string::npos)
        << "no temporary left: " << entry.path();
  }
}

TEST_F(BestRunsTest, AFileThatIsNotARunOfThisLevelIsSetAsideInOneLine) {
  // A sound run for checksum 7 in Mode::ONE. The first two cases use it unchanged and ask with
  // checksum 8 or the other mode, so only the mismatch can refuse it.
  const std::string good = EncodeRun(*ARun(Mode::ONE, 7, 2500));
  struct Case {
    const char* what;
    std::string bytes;
    Mode mode;
    std::uint32_t checksum;
    const char* says;
  };
  // Half a run is reported by its checksum; the empty file is the one called cut off.
  const Case cases[] = {
      {"recorded on another map", good, Mode::ONE, 8, "another map"},
      {"recorded in the other mode", good, Mode::TWO, 7, "other mode"},
      {"cut off", good.substr(0, good.size() / 2), Mode::ONE, 7, "checksum"},
      {"text", "a note the player left here", Mode::ONE, 7, "not a run"},
      {"empty", "", Mode::ONE, 7, "cut off"},
  };
  for (const Case& c : cases) {
    const fs::path file = File(c.mode, 0);
    fs::remove(file);
    // Cases share a file name, and a .corrupt left by the one before would satisfy the check below
    // by itself.
    fs::remove(file.string() + ".corrupt");
    Write(file, c.bytes);
    BestRuns runs(Dir());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(runs.Get(c.mode, 0, c.checksum)) << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    // The first newline has to be the last character.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line: " << said;
    EXPECT_FALSE(fs::exists(file)) << c.what;
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt")) << c.what << ": kept, not deleted";
    // The level plays on without it, and its next best run is kept afresh.
    EXPECT_TRUE(runs.Put(c.mode, 0, ARun(c.mode, c.checksum, 900))) << c.what;
    // A fresh object, so the answer comes from the file just written and not from memory.
    EXPECT_TRUE(BestRuns(Dir()).Get(c.mode, 0, c.checksum)) << c.what;
  }
}

TEST_F(BestRunsTest, AFolderInPlaceOfTheFileIsLeftAloneAndNotWrittenOver) {
  fs::create_directories(File(Mode::ONE, 2));
  BestRuns runs(Dir());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(runs.Get(Mode::ONE, 2, 7));
  // False because nothing could be written, yet the run is still taken into memory: the same
  // object gives it back below.
  EXPECT_FALSE(runs.Put(Mode::ONE, 2, ARun(Mode::ONE, 7, 100)));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_directory(File(Mode::ONE, 2)));
  EXPECT_TRUE(runs.Get(Mode::ONE, 2, 7)) << "remembered for this game";
}

TEST_F(BestRunsTest, WithoutAFolderRunsLiveInMemory) {
  BestRuns runs;
  // Without a folder, memory is all that is asked for, so Put counts as a success here, unlike the
  // failed write above.
  EXPECT_TRUE(runs.Put(Mode::ONE, 0, ARun(Mode::ONE, 1, 100)));
  EXPECT_TRUE(runs.Get(Mode::ONE, 0, 1));
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

}  // namespace
}  // namespace tw
