// SPDX-License-Identifier: MIT
// Saves that survive being killed: a child process saves in a loop, exactly as the game does
// (holding the data directory's lock, preferences and achievements), and is killed with
// SIGKILL at a random moment, over and over. Every file left must parse and hold the old
// or the new value, and the next start must load it without setting anything aside. The
// same with a second copy of the game on the folder: the lock keeps it from writing.
//
// No sleeping: the child reports each finished save through a pipe, and the parent kills
// it right after reading a random number of reports, while the child is in its next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "platform/DataDirLock.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/LocalServices.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kRefused = -1;  // reported by a child that did not get the lock

std::string Read(const fs::path& path) { return ReadWholeFile(path); }

// Reads one report; false at end of file (the child is gone).
bool ReadReport(int fd, std::int32_t& value) {
  char* p = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = read(fd, p + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The child: takes the lock as the game does, then saves "level" = start, start + 1, ...
// and an achievement per save, reporting each value once it is saved. Never returns.
[[noreturn]] void SaveForever(const std::string& dir, int reportFd, std::int32_t start) {
  std::string error;
  std::unique_ptr<DataDirLock> lock = DataDirLock::Acquire(dir, error);
  if (!lock) {
    std::int32_t refused = kRefused;
    (void)!write(reportFd, &refused, sizeof refused);
    _exit(0);
  }
  {
    Engine engine;
    PreferenceStore prefs(dir);
    LocalGameService games(engine, dir);
    for (std::int32_t v = start;; ++v) {
      prefs.SetInt("level", v);
      games.ReportProgress("save-" + std::to_string(v % 8), 100, nullptr);
      if (write(reportFd, &v, sizeof v) != sizeof v) break;
    }
  }
  _exit(0);
}

struct Child {
  pid_t pid = -1;
  int fd = -1;
};

Child Start(const std::string& dir, std::int32_t start) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    SaveForever(dir, fds[1], start);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Kills the child and returns the last value it reported as saved (after `reports`).
std::int32_t KillAfter(Child& child, int reports, std::int32_t lastSaved) {
  std::int32_t v = 0;
  for (int i = 0; i < reports && ReadReport(child.fd, v); ++i) lastSaved = v;
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  // What it saved between the last read and the kill, still in the pipe.
  while (ReadReport(child.fd, v)) lastSaved = v;
  close(child.fd);
  return lastSaved;
}

class CrashSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-kill");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The files as the next start finds them: both parse, nothing was set aside, and the
  // level is the last one saved or the one being saved when the child died.
  void ExpectWhole(std::int32_t lastSaved, int round) {
    nlohmann::json prefs = nlohmann::json::parse(Read(dir_ / "prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << "round " << round << ": " << Read(dir_ / "prefs.json");
    int level = prefs.value("level", -1);
    EXPECT_TRUE(level == lastSaved || level == lastSaved + 1)
        << "round " << round << ": level " << level << ", last saved " << lastSaved;
    nlohmann::json unlocked =
        nlohmann::json::parse(Read(dir_ / "achievements.json"), nullptr, false);
    ASSERT_TRUE(unlocked.is_object() && unlocked["unlocked"].is_array()) << "round " << round;
    EXPECT_FALSE(unlocked["unlocked"].empty()) << "round " << round;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".corrupt"), std::string::npos) << "round " << round << ": " << name;
    }
  }

  fs::path dir_;
};

TEST_F(CrashSafetyTest, AGameKilledWhileSavingLeavesTheOldOrTheNewFile) {
  std::mt19937 rng(1300);
  std::int32_t lastSaved = 0;
  for (int round = 0; round < 150; ++round) {
    Child child = Start(dir_.string(), lastSaved + 1);
    ASSERT_GT(child.pid, 0);
    lastSaved = KillAfter(child, 1 + static_cast<int>(rng() % 6), lastSaved);
    ASSERT_GT(lastSaved, 0) << "the child never saved";
    ExpectWhole(lastSaved, round);
    if (HasFatalFailure() || HasFailure()) return;
    // The next copy starts from what is on disk, as a player's next game does.
    lastSaved = PreferenceStore(dir_.string()).GetInt("level");
  }
  std::size_t temporaries = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_LE(temporaries, 2u) << "each start clears what the killed copy left";
}

TEST_F(CrashSafetyTest, ASecondCopyOnTheFolderNeverWrites) {
  std::mt19937 rng(1301);
  std::int32_t lastSaved = 0;
  for (int round = 0; round < 60; ++round) {
    Child first = Start(dir_.string(), lastSaved + 1);
    std::int32_t v = 0;
    ASSERT_TRUE(ReadReport(first.fd, v)) << "round " << round;
    ASSERT_NE(v, kRefused) << "round " << round << ": the folder is free";
    lastSaved = v;
    // A second copy of the game, started while the first one plays: refused at once. It
    // would save values from a million on, which must never be seen.
    Child second = Start(dir_.string(), 1000000);
    std::int32_t answer = 0;
    ASSERT_TRUE(ReadReport(second.fd, answer)) << "round " << round;
    EXPECT_EQ(answer, kRefused) << "round " << round << ": the lock held";
    waitpid(second.pid, nullptr, 0);
    close(second.fd);
    lastSaved = KillAfter(first, static_cast<int>(rng() % 5), lastSaved);
    ExpectWhole(lastSaved, round);
    if (HasFailure()) return;
    lastSaved = PreferenceStore(dir_.string()).GetInt("level");
    ASSERT_LT(lastSaved, 1000000);
  }
}

}  // namespace
}  // namespace tw
