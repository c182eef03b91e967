// SPDX-License-Identifier: MIT
#include "replay/RunRecorder.h"

#include <gtest/gtest.h>

#include "replay/RunPlayback.h"

namespace tw {
namespace {

constexpr double kStep = 0.02;

// One ball rolling along x at `speed` cells a second from x = 1, recorded for `seconds`.
struct Roll {
  RunRecorder recorder;
  double t = 0;
  float speed = 5;
  Vec2 At(double s) const { return {1 + speed * static_cast<float>(s), 3}; }
  void Until(double seconds) {
    while (t + kStep <= seconds + 1e-9) {
      t += kStep;
      const Vec2 p = At(t);
      recorder.Step(t, &p, 1);
    }
  }
};

TEST(RunRecorder, KeepsAPlaceEveryPeriodWhereverTheStepsFall) {
  Roll roll;
  roll.recorder.Begin(Mode::ONE, 42, "v", 1, 30);
  const Vec2 start = roll.At(0);
  roll.recorder.Step(0, &start, 1);
  roll.Until(1.0);
  const Vec2 end = roll.At(1.0);
  auto run = roll.recorder.Finish(1.0, &end, 1);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->timeMs, 1000);
  EXPECT_EQ(run->mapChecksum, 42u);
  ASSERT_EQ(run->SampleCount(), 1000 / kRunPeriodMs + 1);
  // Samples fall between steps (every 0.05 s against steps of 0.02 s): each on the line.
  for (int i = 0; i < run->SampleCount(); ++i) {
    EXPECT_NEAR(run->balls[0][static_cast<std::size_t>(i)].x, roll.At(i * 0.05).x, 1e-4) << i;
  }
  for (double s : {0.0, 0.013, 0.5, 0.731, 1.0, 5.0}) {
    EXPECT_NEAR(RunPlaceAt(*run, 0, s).x, roll.At(std::min(s, 1.0)).x, 1e-4) << s;
  }
  EXPECT_FALSE(roll.recorder.Recording());
}

TEST(RunRecorder, ATeleportJumpsWithoutSlidingAcrossTheBoard) {
  Roll roll;
  roll.recorder.Begin(Mode::ONE, 1, "v", 1, 30);
  const Vec2 start = roll.At(0);
  roll.recorder.Step(0, &start, 1);
  roll.Until(0.3);
  const Vec2 landing{20, 20};
  roll.recorder.Jump(0.31, 0, landing);
  roll.t = 0.32;
  roll.recorder.Step(0.32, &landing, 1);
  roll.recorder.Step(0.5, &landing, 1);
  auto run = roll.recorder.Finish(0.5, &landing, 1);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->events.size(), 1u);
  const RunEvent& jump = run->events[0];
  EXPECT_EQ(jump.kind, RunEventKind::TELEPORT);
  EXPECT_EQ(jump.sample, 7) << "the first sample after 0.31 s";
  // Up to the jump's sample the ball stays on its side; from it on, it is at the landing.
  EXPECT_LT(RunPlaceAt(*run, 0, 0.30).x, 3);
  EXPECT_LT(RunPlaceAt(*run, 0, 0.349).x, 3) << "no place between the two sides";
  EXPECT_EQ(RunPlaceAt(*run, 0, 0.35), landing);
  EXPECT_EQ(RunPlaceAt(*run, 0, 0.45), landing);
}

TEST(RunRecorder, OnlyAWonRunIsHandedBack) {
  RunRecorder recorder;
  const Vec2 p{1, 1};
  EXPECT_FALSE(recorder.Finish(1, &p, 1)) << "never begun";
  recorder.Begin(Mode::ONE, 1, "v", 1, 10);
  recorder.Step(0, &p, 1);
  recorder.Stop();  // the time ran out
  EXPECT_FALSE(recorder.Finish(1, &p, 1));
  recorder.Begin(Mode::ONE, 1, "v", 1, 10);
  recorder.Step(0, &p, 1);
  recorder.Step(kMaxRunSeconds + 1.0, &p, 1);  // longer than a run is kept
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(recorder.Finish(kMaxRunSeconds + 1.0, &p, 1));
}

}  // namespace
}  // namespace tw
