// SPDX-License-Identifier: MIT
// Scripted runs (--frames, --screenshot) leave the player's data alone: which command lines
// use the data folder, and the real game run as the README runs it, with the player's
// per-user folder watched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"

// Checks from two sides which runs touch the player's data. One test asks UsesDataDir about parsed
// options; the other starts the built game as a child process with its home inside a temporary
// folder, then looks for files there. RunGame prepares the child's arguments and environment and
// waits for its exit code, and HasFiles inspects the folders afterwards. The declaration of
// environ gives access to this process's own environment, which RunGame filters for the child.
extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(ScriptedRun, OnlyAPlayedGameOrANamedFolderUsesTheDataFolder) {
  struct Case {
    std::vector<std::string> args;
    bool usesDataDir;
  };
  // --frames or --screenshot turns the data folder off, and naming one with --data-dir turns it on
  // again. --headless or --autoplay alone does not turn it off.
  const Case cases[] = {
      {{}, true},
      {{"--mute", "--scene", "1"}, true},
      {{"--headless"}, true},
      {{"--autoplay"}, true},
      {{"--frames", "10"}, false},
      {{"--headless", "--screenshot", "a.png"}, false},
      {{"--screenshot", "a.png", "--data-dir", "d"}, true},
      {{"--frames", "5", "--data-dir", "d"}, true},
  };
  for (const Case& c : cases) {
    AppOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.args, options, error)) << error;
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(UsesDataDir(options), c.usesDataDir) << line;
  }
}

// Runs the game with HOME and XDG_DATA_HOME in `home`, TILTWICK_DATA_DIR unset; its exit code.
int RunGame(const fs::path& home, std::vector<std::string> args) {
  const std::string game = std::string(TILTWICK_BINARY_DIR) + "/tiltwick";
  args.insert(args.begin(), game);
  std::vector<char*> argv;
  // These pointers refer to the strings inside args, so args must not change from here until the
  // spawn. The null added after the loop marks the end of the list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"HOME=" + home.string(),
                                  "XDG_DATA_HOME=" + (home / "share").string(),
                                  "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    std::string key = kv.substr(0, kv.find('='));
    // Names set above are skipped so that the child does not get two entries for one name.
    // Dropping the rest of SDL_ keeps the caller's display and sound settings out of the run.
    if (key != "HOME" && key != "XDG_DATA_HOME" && key != "TILTWICK_DATA_DIR" &&
        key.rfind("SDL_", 0) != 0) {
      env.push_back(kv);
    }
  }
  // Built only after env is complete, because a later push_back could move the strings and leave
  // these pointers dangling.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number instead of setting errno. The -1 used here and for a child
  // ended by a signal cannot be mistaken for an exit status, which is 0 to 255.
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool HasFiles(const fs::path& dir) {
  // The directory iterator would throw on a missing folder. Empty subfolders do not count as
  // files.
  if (!fs::exists(dir)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) return true;
  }
  return false;
}

TEST(ScriptedRun, AScreenshotRunWritesNothingIntoThePlayersFolder) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path root =
      fs::temp_directory_path() / ("tiltwick-scripted-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "home");
  const fs::path shot = root / "front.png";
  // The first level in play shows its hints, whose being seen is saved in a played game.
  ASSERT_EQ(RunGame(root / "home", {"--headless", "--scene", "1", "--level", "1", "--frames", "30",
                                    "--screenshot", shot.string()}),
            0);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_FALSE(HasFiles(root / "home")) << "the player's folder is left alone";

  // The same level and frame count with a named folder must write something, which shows that the
  // first run had something to save and held it back.
  const fs::path named = root / "named";
  ASSERT_EQ(RunGame(root / "home", {"--headless", "--data-dir", named.string(), "--scene", "1",
                                    "--level", "1", "--frames", "30"}),
            0);
  EXPECT_TRUE(HasFiles(named)) << "a folder named on the command line is used";
  EXPECT_FALSE(HasFiles(root / "home"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace tw
