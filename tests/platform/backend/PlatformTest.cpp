// SPDX-License-Identifier: MIT
// The platform facade: a headless engine with no display, services and preferences wired
// in, and answers delivered by the frame loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/DataDirLock.h"
#include "platform/Engine.h"
#include "platform/Quote.h"
#include "platform/backend/Box2DPhysics.h"
#include "platform/backend/LocalServices.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"
#include "support/RecordingServices.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Removes a variable from the environment for the life of the object and puts it back afterwards.
// The environment is shared by the whole process, so a change left behind would reach the tests
// that run later. The optional tells a variable that was not set, which stays unset, from one set
// to an empty text, which is restored as such.
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(const char* name) : name_(name) {
    // The value is copied before unsetenv, since the pointer from getenv may no longer be valid
    // after the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    unsetenv(name);
  }
  ~ScopedUnsetEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// SetUp removes the directory but does not create it, so a test can check that Platform::Create
// makes it. Tests that need files there beforehand create it themselves.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-platform");
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PlatformTest, HeadlessNeedsNoDisplayAndNoSoundCard) {
  // The guards are declared before the platform and so destroyed after it: the variables stay
  // unset while it starts, runs and shuts down.
  ScopedUnsetEnv display("DISPLAY");
  ScopedUnsetEnv wayland("WAYLAND_DISPLAY");
  ScopedUnsetEnv driver("SDL_VIDEODRIVER");
  std::string error;
  auto platform = Platform::Create({}, error);
  ASSERT_TRUE(platform) << error;
  Engine& engine = platform->engine();
  EXPECT_EQ(platform->audio(), nullptr);
  EXPECT_EQ(platform->input(), nullptr);
  EXPECT_FALSE(platform->video().IsWindowed());
  EXPECT_EQ(engine.mainCamera().pixelWidth, 1080);
  EXPECT_EQ(engine.mainCamera().pixelHeight, 1920);
  EXPECT_EQ(&platform->services(), &platform->desktopServices());
  EXPECT_EQ(engine.systems().physics, &platform->physics());

  engine.RequestRender();
  engine.Frame(0.02f);
  PixelRect pixel;
  EXPECT_TRUE(engine.ReadPixels(0, 0, 1, 1, pixel)) << "a requested frame is drawn";
}

TEST_F(PlatformTest, HeadlessStoreButtonsOnlyLog) {
  std::string error;
  auto platform = Platform::Create({}, error);
  ASSERT_TRUE(platform) << error;
  EXPECT_FALSE(platform->engine().device().urlOpener) << "a test must never start a browser";
}

TEST_F(PlatformTest, PreferencesAndUnlocksLiveInTheDataDirectory) {
  PlatformOptions options;
  options.dataDir = (dir_ / "nested" / "data").string();
  std::string error;
  {
    // The block ends this platform before the files are checked and the next one starts, so the
    // level and the unlock read below come from the disk. Neither of the two nested folders exists
    // yet, and Create has to make both.
    auto platform = Platform::Create(options, error);
    ASSERT_TRUE(platform) << error;
    platform->engine().prefs().SetInt("levelReached", 7);
    platform->services().Games().ReportProgress("first-level", 100, nullptr);
  }
  EXPECT_TRUE(fs::exists(dir_ / "nested" / "data" / "prefs.json"));
  EXPECT_TRUE(fs::exists(dir_ / "nested" / "data" / "achievements.json"));
  auto again = Platform::Create(options, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->engine().prefs().GetInt("levelReached"), 7);
  EXPECT_TRUE(again->desktopServices().LocalGames().IsUnlocked("first-level"));
}

TEST_F(PlatformTest, WithoutADataDirectoryNothingIsWritten) {
  std::string error;
  auto platform = Platform::Create({}, error);
  ASSERT_TRUE(platform) << error;
  platform->engine().prefs().SetInt("levelReached", 3);
  EXPECT_TRUE(platform->engine().prefs().FilePath().empty());
}

TEST_F(PlatformTest, ADataDirectoryThatCannotBeMadeFailsInOneLine) {
  fs::create_directories(dir_);
  // A plain file stands where a parent folder is needed, so the directory cannot be made whatever
  // rights the user has.
  std::ofstream(dir_ / "file") << "x";
  PlatformOptions options;
  options.dataDir = (dir_ / "file" / "data").string();
  std::string error;
  EXPECT_EQ(Platform::Create(options, error), nullptr);
  EXPECT_THAT(error, HasSubstr(options.dataDir));
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(PlatformTest, ASecondCopyOnTheSameDataDirectoryDoesNotStart) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "prefs.json") << "{\"level\": 42}";
  std::string error;
  // The first copy of the game, as another process would hold it.
  std::unique_ptr<DataDirLock> first = DataDirLock::Acquire(dir_.string(), error);
  ASSERT_TRUE(first) << error;
  PlatformOptions options;
  options.dataDir = dir_.string();
  EXPECT_EQ(Platform::Create(options, error), nullptr);
  EXPECT_EQ(error, "the game is already running with the data directory " + Quoted(dir_.string()));
  first.reset();
  auto platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  EXPECT_EQ(platform->engine().prefs().GetInt("level"), 42) << "nothing was touched meanwhile";
}

TEST_F(PlatformTest, SignInIsAnsweredByTheNextFrame) {
  std::string error;
  auto platform = Platform::Create({}, error);
  ASSERT_TRUE(platform) << error;
  int answers = 0;
  // The sum tells the outcomes apart: one success gives 1, a second answer would give 2 and a
  // refusal 100. Poll is not called here; the engine's frame has to do it, and three more frames
  // must leave the sum at 1.
  platform->services().Games().SignIn([&answers](bool ok) { answers += ok ? 1 : 100; });
  EXPECT_EQ(answers, 0);
  platform->engine().Frame(0.02f);
  EXPECT_EQ(answers, 1);
  platform->engine().RunFrames(3);
  EXPECT_EQ(answers, 1);
}

TEST_F(PlatformTest, ATestDoubleInstalledAfterwardsTakesOver) {
  std::string error;
  auto platform = Platform::Create({}, error);
  ASSERT_TRUE(platform) << error;
  RecordingServices recording;
  // The platform's services() has to follow this pointer and not keep the one it was created with,
  // so the sign-in below reaches the double and is recorded there.
  platform->engine().systems().services = &recording;
  platform->services().Games().SignIn(nullptr);
  EXPECT_EQ(&platform->services(), &recording);
  ASSERT_EQ(recording.calls.size(), 1u);
  platform->engine().Frame(0.02f);  // the desktop services still poll harmlessly
}

TEST_F(PlatformTest, OnePlatformAfterAnother) {
  // Each platform is destroyed at the end of its round, before the next is created, so state left
  // behind in the process by shutting down would show in the second or third round.
  for (int i = 0; i < 3; ++i) {
    std::string error;
    auto platform = Platform::Create({}, error);
    ASSERT_TRUE(platform) << error;
    platform->engine().RunFrames(2);
  }
}

}  // namespace
}  // namespace tw
