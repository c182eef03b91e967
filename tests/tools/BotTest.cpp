// The autoplay bot wins ordinary mazes through the real mode scene: perfect mazes
// (corridors and walls one cell wide, made by the recursive backtracker) from small to the
// largest board, in both modes, by keyboard-strength axes and by tilt. Teleports make it
// plan again where it lands, and in mode two the relock sends it back for the key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Maze.h"
#include "PlayCommand.h"
#include "autoplay/Autoplay.h"
#include "autoplay/PlayMap.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/Platform.h"
#include "scenes/UiStyle.h"
#include "support/AsciiMap.h"

namespace tw {
namespace {

// A perfect maze with the ball and the exit at the two ends of its longest path, and in
// mode two the key in the dead end farthest off that path.
Image PerfectMaze(int columns, int rows, unsigned seed, bool withKey) {
  std::mt19937 rng(seed);
  Maze maze(columns, rows, 1);
  maze.CarveBacktracker(rng);
  auto farthest = [&](Room from) {
    std::vector<int> d = maze.Distances(from);
    Room best = from;
    for (int k = 0; k < maze.RoomCount(); ++k) {
      if (d[static_cast<std::size_t>(k)] > d[static_cast<std::size_t>(maze.Index(best))]) {
        best = maze.RoomAt(k);
      }
    }
    return best;
  };
  const Room ball = farthest({0, 0});
  const Room exit = farthest(ball);
  Image map = maze.Draw();
  DrawPiece(map, maze.PixelOf(ball), PieceKind::BALL);
  DrawPiece(map, maze.PixelOf(exit), PieceKind::EXIT);
  if (withKey) {
    const std::vector<Room> path = maze.Path(ball, exit);
    Room key = ball;
    int bestOff = -1;
    for (Room d : maze.DeadEnds()) {
      if (d == ball || d == exit) continue;
      int off = 1 << 30;
      for (Room p : path)
        off = std::min(off, maze.Distances(p)[static_cast<std::size_t>(maze.Index(d))]);
      if (off > bestOff) {
        bestOff = off;
        key = d;
      }
    }
    DrawPiece(map, maze.PixelOf(key), PieceKind::KEY);
  }
  return map;
}

struct MazeCase {
  Mode mode;
  int columns;
  int rows;
  PlayInput input;
  unsigned seed;
};

void PrintTo(const MazeCase& c, std::ostream* os) {
  *os << c.columns * 2 << "x" << c.rows * 2 << " mode " << (c.mode == Mode::TWO ? "two" : "one")
      << (c.input == PlayInput::TILT ? " tilt" : " keys") << " seed " << c.seed;
}

class BotPlaysMaze : public ::testing::TestWithParam<MazeCase> {};

TEST_P(BotPlaysMaze, Wins) {
  const MazeCase& c = GetParam();
  const Image map = PerfectMaze(c.columns, c.rows, c.seed, c.mode == Mode::TWO);
  PlayOptions options;
  options.mode = c.mode;
  options.input = c.input;
  options.maxSeconds = 400;
  const PlayResult result = PlayMapHeadless(map, options);
  EXPECT_TRUE(result.won) << result.detail;
  // Ordinary progress: a few seconds a room at worst, nothing like wandering.
  EXPECT_LT(result.seconds, 1.5 * c.columns * c.rows) << result.seconds;
  EXPECT_EQ(result.stats.stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Mazes, BotPlaysMaze,
                         ::testing::Values(MazeCase{Mode::ONE, 5, 9, PlayInput::KEYS, 1},
                                           MazeCase{Mode::ONE, 9, 16, PlayInput::KEYS, 2},
                                           MazeCase{Mode::ONE, 14, 24, PlayInput::KEYS, 3},
                                           MazeCase{Mode::ONE, 14, 24, PlayInput::TILT, 4},
                                           MazeCase{Mode::TWO, 5, 9, PlayInput::KEYS, 5},
                                           MazeCase{Mode::TWO, 9, 16, PlayInput::KEYS, 6},
                                           MazeCase{Mode::TWO, 14, 24, PlayInput::KEYS, 7},
                                           MazeCase{Mode::TWO, 14, 24, PlayInput::TILT, 8},
                                           MazeCase{Mode::TWO, 8, 14, PlayInput::TILT, 9}));

// Two bands with no way between them but a teleport: the bot must take it, notice the
// jump and plan again from where it lands. In mode two the key lies beyond the teleport,
// since the teleport locks the exit again.
TEST(BotTeleports, TakesTheOnlyWayOnAndPlansAgainWhereItLands) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    std::mt19937 rng(11);
    Maze maze(6, 10, 1);
    for (int k = 0; k < maze.RoomCount(); ++k)
      maze.SetRegion(maze.RoomAt(k), maze.RoomAt(k).j < 5 ? 0 : 1);
    maze.CarveBacktracker(rng);
    Image map = maze.Draw();
    DrawPiece(map, maze.PixelOf({0, 0}), PieceKind::BALL);
    DrawPiece(map, maze.PixelOf({5, 4}), PieceKind::TELEPORT);
    DrawPiece(map, maze.PixelOf({0, 5}), PieceKind::TELEPORT_EXIT);
    DrawPiece(map, maze.PixelOf({5, 9}), PieceKind::EXIT);
    if (mode == Mode::TWO) DrawPiece(map, maze.PixelOf({0, 9}), PieceKind::KEY);
    PlayOptions options;
    options.mode = mode;
    const PlayResult result = PlayMapHeadless(map, options);
    EXPECT_TRUE(result.won) << result.detail;
    EXPECT_EQ(result.stats.teleports, 1);
    // A plan at the start, one after the jump, and in mode two one after the key.
    EXPECT_EQ(result.stats.plans, mode == Mode::TWO ? 3 : 2);
  }
}

// Limits for people: at least 1.3 times the human model and 2.5 times the bot, a quarter
// to spare on the bot's worst teleport draw, rounded up to 5 s; the first ten levels give
// 1.6 and 3 times.
TEST(FairTimeLimit, FollowsTheHumanModelAndTheBot) {
  struct Case {
    int level;
    double bot, human, worst;
    int limit;
  };
  for (const Case& c :
       std::vector<Case>{{20, 10.0, 20.0, 10.0, 30},    // 1.3 x 20 = 26
                         {20, 12.0, 15.0, 12.0, 30},    // 2.5 x 12 = 30 beats 1.3 x 15
                         {20, 10.0, 15.0, 30.0, 40},    // a bad draw of 30 s: 40 leaves a quarter
                         {20, 10.0, 23.1, 10.0, 35},    // 30.03 rounds up
                         {3, 10.0, 20.0, 10.0, 35},     // early: 1.6 x 20 = 32
                         {3, 12.0, 15.0, 12.0, 40}}) {  // early: 3 x 12 = 36
    EXPECT_EQ(FairTimeLimit(c.level, c.bot, c.human, c.worst), c.limit)
        << c.level << " " << c.bot << " " << c.human << " " << c.worst;
  }
  for (double t = 1; t < 200; t += 0.71) {
    const int limit = FairTimeLimit(30, t, 2.2 * t, t);
    EXPECT_EQ(limit % 5, 0);
    EXPECT_GE(limit, 1.3 * 2.2 * t);
    EXPECT_GE(limit, 2.5 * t);
    EXPECT_LT(limit, 1.3 * 2.2 * t + 5);
  }
}

// The human model plays the bot's route as a person would: it still wins, more slowly,
// and the same seed gives the same run.
TEST(HumanModel, WinsMoreSlowlyThanTheBotAndRepeats) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    SCOPED_TRACE(mode == Mode::TWO ? "mode two" : "mode one");
    const Image map = PerfectMaze(7, 12, 11, mode == Mode::TWO);
    PlayOptions options;
    options.mode = mode;
    const PlayResult bot = PlayMapHeadless(map, options);
    ASSERT_TRUE(bot.won) << bot.detail;
    options.human.enabled = true;
    const PlayResult human = PlayMapHeadless(map, options);
    ASSERT_TRUE(human.won) << human.detail;
    EXPECT_GT(human.seconds, 1.2 * bot.seconds);
    EXPECT_LT(human.seconds, 4 * bot.seconds);
    EXPECT_DOUBLE_EQ(PlayMapHeadless(map, options).seconds, human.seconds);
    const PlayResult mean = PlayHumanModel(map, options);
    ASSERT_TRUE(mean.won) << mean.detail;
    EXPECT_GT(mean.seconds, bot.seconds);
  }
}

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

CommandRun Play(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  int code = RunPlay(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(PlayCommand, ReportsTheWinTheTimeAndALimit) {
  const std::string fixtures = std::string(TILTWICK_TEST_FIXTURES) + "/validate/";
  CommandRun won = Play({fixtures + "clean_two.png", "--mode", "two", "--input=tilt"});
  EXPECT_EQ(won.code, 0) << won.err;
  EXPECT_NE(won.out.find("won in"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("suggested time limit"), std::string::npos) << won.out;
  // A sealed exit: the bot sees at once that there is no way and says so.
  CommandRun lost = Play({fixtures + "unreachable_exit.png"});
  EXPECT_EQ(lost.code, 1);
  EXPECT_NE(lost.out.find("no way to an exit"), std::string::npos) << lost.out;
  // Out of time: a limit of 1 s is not enough for anyone.
  CommandRun late = Play({fixtures + "clean_one.png", "--limit", "1"});
  EXPECT_EQ(late.code, 1);
  EXPECT_NE(late.out.find("out of time"), std::string::npos) << late.out;
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {fixtures + "missing.png"}, {}, {fixtures + "clean_one.png", "--input", "mouse"}}) {
    CommandRun run = Play(bad);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// Nothing to steer: the answer comes at once instead of a level that never ends.
TEST(PlayCommand, AMapWithNoBallIsAnsweredAtOnce) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    PlayOptions options;
    options.mode = mode;
    options.maxSeconds = 30;
    const PlayResult result = PlayMapHeadless(AsciiMap({"E.#", "..K", "T.."}), options);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.detail, "the map has no ball");
    EXPECT_LT(result.seconds, 1) << "game time spent before answering";
  }
}

// The author's loop: the map in the real level scene in a window (the test's video
// driver draws nowhere), with the clock running; a shot of it after some frames.
TEST(PlayCommand, OpensTheMapInAWindowToPlayByHand) {
  namespace fs = std::filesystem;
  const std::string fixtures = std::string(TILTWICK_TEST_FIXTURES) + "/validate/";
  const fs::path shot = fs::path(TILTWICK_BINARY_DIR) / "play_window_test.png";
  fs::remove(shot);
  CommandRun run = Play({fixtures + "clean_one.png", "--window", "--frames", "10", "--screenshot",
                         shot.string(), "--size", "270x480"});
  ASSERT_EQ(run.code, 0) << run.err;
  // No --limit: the one a shipped level would get, worked out first.
  EXPECT_NE(run.out.find("time limit"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("human model"), std::string::npos) << run.out;
  Image frame;
  std::string error;
  ASSERT_TRUE(LoadPng(shot.string(), frame, error, 1 << 14)) << error;
  EXPECT_GT(frame.width(), 0);
  CommandRun both = Play({fixtures + "clean_one.png", "--window", "--human"});
  EXPECT_EQ(both.code, 2);
}

// `tiltwick --autoplay`: the pack in order, one line per level, and the player's own saved
// progress left as it was.
TEST(Autoplay, PlaysThePackInOrderWithoutTouchingThePlayersProgress) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(TILTWICK_BINARY_DIR) / "autoplay_test";
  const fs::path dataDir = root / "data";
  fs::remove_all(root);
  fs::create_directories(root / "classic");
  fs::create_directories(dataDir);
  const fs::path fixtures = fs::path(TILTWICK_TEST_FIXTURES) / "validate";
  fs::copy_file(fixtures / "clean_one.png", root / "classic" / "a.png");
  fs::copy_file(fixtures / "gap.png", root / "classic" / "b.png");
  std::ofstream(root / "classic" / "pack.json")
      << R"({"timeBoostAmount": 5, "levels": [{"map": "a.png", "timeLimit": 40},)"
      << R"( {"map": "b.png", "timeLimit": 40}]})";
  { PreferenceStore(dataDir.string()).SetInt("level", 7); }

  const char* before = std::getenv("TILTWICK_LEVELS_DIR");
  const std::string saved = before ? before : "";
  setenv("TILTWICK_LEVELS_DIR", root.string().c_str(), 1);
  std::string error;
  PlatformOptions options;
  options.dataDir = dataDir.string();
  std::unique_ptr<Platform> platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  std::ostringstream out;
  EXPECT_EQ(RunAutoplay(*platform, Mode::ONE, out), 0) << out.str();
  platform.reset();
  // The first level only, and the view after it written as a picture: its level-complete
  // panel, as the README's screenshot is made.
  const fs::path picture = root / "complete.png";
  std::ostringstream firstOnly;
  platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  EXPECT_EQ(RunAutoplay(*platform, Mode::ONE, firstOnly, 1, picture.string()), 0)
      << firstOnly.str();
  platform.reset();
  EXPECT_EQ(firstOnly.str().rfind("level  1: won", 0), 0u) << firstOnly.str();
  EXPECT_EQ(firstOnly.str().find("level  2"), std::string::npos) << firstOnly.str();
  Image shot;
  ASSERT_TRUE(LoadPng(picture.string(), shot, error, 4096)) << error;
  ASSERT_EQ(shot.width(), options.width);
  ASSERT_EQ(shot.height(), options.height);
  // The middle star of the panel, 224 design units under the top, lit in gold.
  const Color star = shot.GetPixel(options.width / 2, options.height - 224);
  const Color gold = ui::kAccent;
  EXPECT_NEAR(star.r, gold.r, 0.05f);
  EXPECT_NEAR(star.g, gold.g, 0.05f);
  EXPECT_NEAR(star.b, gold.b, 0.05f);
  if (before) {
    setenv("TILTWICK_LEVELS_DIR", saved.c_str(), 1);
  } else {
    unsetenv("TILTWICK_LEVELS_DIR");
  }

  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_EQ(text.rfind("level  1: won", 0), 0u) << text;
  EXPECT_NE(text.find("level  2: won"), std::string::npos) << text;
  EXPECT_EQ(PreferenceStore(dataDir.string()).GetInt("level"), 7);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tw
