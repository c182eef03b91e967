// SPDX-License-Identifier: MIT
// Every shipped level, won by the human model through the real scene, recorded, written and
// read back, then watched through the real scene: the run read back follows the live run,
// and the watched balls end where the live ones did. Also what the recording costs on disk,
// and that the frame loop never rests under a watched run (platform/FrameRest.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "autoplay/PlayMap.h"
#include "maps/MapDecoder.h"
#include "pieces/Ball.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/backend/Platform.h"
#include "play/GameView.h"
#include "replay/RunPlayback.h"
#include "solver/BoardReader.h"
#include "support/ShippedChunks.h"

namespace tw {
namespace {

struct Sample {
  double t;
  Vec2 cell;
};

// The balls of the level in play, in the order the controller records them, as cells.
struct Watcher {
  GameView* game = nullptr;
  std::vector<std::vector<Sample>> live;  // per ball, while it is in play

  static GameView* Find(Engine& engine) {
    SceneObject* root = engine.FindRoot("Level");
    return root ? root->GetComponent<GameView>() : nullptr;
  }
  // Each ball's place now, and whether it is still rolling, for the ones in play.
  template <class F>
  static void EachBall(GameView& game, F&& f) {
    SceneObject& root = game.gameObject();
    const auto* decoder = root.GetComponent<MapDecoder>();
    if (!decoder || !root.ActiveSelf()) return;
    const BoardGeometry geometry = GeometryOf(*decoder);
    int index = 0;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      SceneObject& child = root.Child(i);
      auto* ball = child.GetComponent<Ball>();
      if (!ball || child.IsDestroyPending()) continue;
      const Vec3 p = child.Position();
      f(index++, geometry.ToCell({p.x, p.y}), ball->inPlay);
    }
  }
  static bool OnFrame(Engine& engine, void* context) {
    auto& w = *static_cast<Watcher*>(context);
    if (!w.game) w.game = Find(engine);
    if (!w.game || w.game->Watching()) return true;
    const double t = w.game->LevelSeconds();
    EachBall(*w.game, [&](int i, Vec2 cell, bool inPlay) {
      if (static_cast<int>(w.live.size()) <= i) w.live.resize(static_cast<std::size_t>(i) + 1);
      if (inPlay) w.live[static_cast<std::size_t>(i)].push_back({t, cell});
    });
    return true;
  }
};

float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }

// The live place of a ball at `t`: the frame nearest it.
Vec2 LiveAt(const std::vector<Sample>& samples, double t) {
  const Sample* best = &samples.front();
  for (const Sample& s : samples) {
    if (std::abs(s.t - t) < std::abs(best->t - t)) best = &s;
  }
  return best->cell;
}

class ReplayShippedLevels : public ::testing::TestWithParam<Chunk> {
 protected:
  void SetUp() override { setenv("TILTWICK_LEVELS_DIR", TILTWICK_LEVELS_DIR, 1); }
};

TEST_P(ReplayShippedLevels, ARunReadBackAndWatchedEndsWhereTheLiveRunEnded) {
  const Chunk chunk = GetParam();
  std::string error;
  PlatformOptions options;
  options.headless = true;
  std::unique_ptr<Platform> platform = Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  Engine& engine = platform->engine();
  Watcher watcher;
  HumanModel person;
  person.enabled = true;
  const bool print = std::getenv("TILTWICK_PRINT_RUN_SIZES") != nullptr;
  int checked = 0;
  auto onLevel = [&](const PackLevelRun& r) {
    SCOPED_TRACE("level " + std::to_string(r.level + 1));
    std::vector<std::vector<Sample>> ends = std::move(watcher.live);
    watcher.live.clear();
    GameView* game = watcher.game;
    ASSERT_TRUE(game);
    ASSERT_TRUE(r.result.won) << r.result.detail;
    std::shared_ptr<const RunRecording> kept = game->LastRecording();
    ASSERT_TRUE(kept) << "every win is recorded";
    const std::string bytes = EncodeRun(*kept);
    if (print) {
      std::printf("run-size %s %d %.2f %zu %zu\n", chunk.mode == Mode::TWO ? "keys" : "classic",
                  r.level + 1, kept->Seconds(), kept->balls.size(), bytes.size());
    }
    // A few kilobytes a minute at most, and far under the ceiling a file is read to.
    EXPECT_LE(static_cast<double>(bytes.size()) / std::max(kept->Seconds(), 1.0) * 60, 6000);
    EXPECT_LE(bytes.size(), kMaxRunBytes / 4);
    auto run = std::make_shared<RunRecording>();
    ASSERT_TRUE(DecodeRun(bytes, *run, error)) << error;
    ASSERT_EQ(run->balls.size(), ends.size());
    EXPECT_NEAR(run->Seconds(), r.result.seconds, 0.001);

    // Read back, it follows the live run (but for the moment of a teleport's jump).
    for (std::size_t b = 0; b < ends.size(); ++b) {
      for (const Sample& s : ends[b]) {
        bool nearJump = false;
        for (const RunEvent& e : run->events) {
          const double at = RunEventSeconds(*run, e);
          nearJump |= e.kind == RunEventKind::TELEPORT && e.ball == static_cast<int>(b) &&
                      s.t > at - 0.08 && s.t <= at + 0.001;
        }
        if (nearJump) continue;
        // A bounce between two samples is cut short by at most half a sample's roll.
        ASSERT_LT(Distance(RunPlaceAt(*run, static_cast<int>(b), s.t), s.cell), 0.5f)
            << "ball " << b << " at " << s.t << " s";
      }
    }

    // Watched through the real scene, each ball ends where it ended live.
    std::vector<Sample> watchedEnd(ends.size());
    game->WatchLevel(r.level, run);
    ASSERT_TRUE(game->Watching());
    for (int frame = 0; game->Watching() && frame < 100000; ++frame) {
      const double t = game->LevelSeconds();
      Watcher::EachBall(*game, [&](int i, Vec2 cell, bool) {
        if (static_cast<std::size_t>(i) < ends.size() && t <= RunBallInSeconds(*run, i) + 1e-9) {
          watchedEnd[static_cast<std::size_t>(i)] = {t, cell};
        }
      });
      engine.RunFrames(1, kPlayFrameSeconds);
      if (game->Watching()) {
        ASSERT_EQ(engine.SecondsUntilDue(), 0) << "the loop may rest while watching";
      }
    }
    EXPECT_FALSE(game->Watching()) << "the watch ends by itself";
    for (std::size_t b = 0; b < ends.size(); ++b) {
      ASSERT_FALSE(ends[b].empty());
      // The watched ball's last place before it went in, against the live one then: the
      // same cell, a small distance apart.
      const Vec2 watched = watchedEnd[b].cell;
      const Vec2 live = LiveAt(ends[b], watchedEnd[b].t);
      EXPECT_LT(Distance(watched, live), 0.3f) << "ball " << b;
      // Both end in the cell of the exit the run says the ball went into.
      const RunEvent* in = nullptr;
      for (const RunEvent& e : run->events) {
        if (e.kind == RunEventKind::EXIT && e.ball == static_cast<int>(b)) in = &e;
      }
      ASSERT_TRUE(in) << "ball " << b << " went in";
      EXPECT_LT(Distance(watched, in->at), 0.75f) << "ball " << b;
      EXPECT_LT(Distance(ends[b].back().cell, in->at), 0.75f) << "ball " << b;
    }
    ++checked;
  };
  std::vector<PackLevelRun> runs;
  ASSERT_TRUE(PlayPackLevels(*platform, chunk.mode, chunk.first, kLevelsPerRun,
                             BotStyle(BotInput::KEYS, person), runs, error, &Watcher::OnFrame,
                             &watcher, onLevel))
      << error;
  EXPECT_EQ(checked, kLevelsPerRun);
}

INSTANTIATE_TEST_SUITE_P(Packs, ReplayShippedLevels, ::testing::ValuesIn(AllChunks()), ChunkName);

}  // namespace
}  // namespace tw
