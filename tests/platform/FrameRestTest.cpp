// SPDX-License-Identifier: MIT
// The frame loop's rest: asleep after a quiet stretch, awake on each kind of event and at
// what is due; and the engine's side of it, what is due and the frame after a rest. Real
// time is handed in by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/FrameRest.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kNever = FrameRest::kNever;

// Frames at 60 a second from `from` for `seconds`, each seeing `seen`; the time of the last.
double RunQuiet(FrameRest& rest, double from, double seconds, const FrameRest::Seen& seen = {}) {
  double now = from;
  for (double end = from + seconds; now < end; now += kFrame) rest.AfterFrame(now, seen);
  return now - kFrame;
}

TEST(FrameRestTest, RestsOnlyAfterTheQuietStretch) {
  FrameRest rest;
  double last = RunQuiet(rest, 0, FrameRest::kQuietSeconds - 2 * kFrame);
  EXPECT_FALSE(rest.Resting(last)) << "rested before the quiet stretch was over";
  last = RunQuiet(rest, last + kFrame, 3 * kFrame);
  EXPECT_TRUE(rest.Resting(last));
  EXPECT_EQ(rest.RestUntil(last), kNever) << "nothing is due: rests until woken";
}

// Each thing a frame sees keeps the loop awake for a whole quiet stretch after it.
TEST(FrameRestTest, EachKindOfActivityStartsTheQuietOver) {
  struct Case {
    const char* what;
    FrameRest::Seen seen;
  };
  FrameRest::Seen input;
  input.input = true;
  FrameRest::Seen drew;
  drew.drew = true;
  FrameRest::Seen everyFrame;
  everyFrame.dueIn = 0;
  for (const Case& c : {Case{"input", input}, Case{"a drawn frame", drew},
                        Case{"something running every frame", everyFrame}}) {
    FrameRest rest;
    double last = RunQuiet(rest, 0, 2.0);
    ASSERT_TRUE(rest.Resting(last)) << c.what;
    double at = last + kFrame;
    rest.AfterFrame(at, c.seen);
    EXPECT_FALSE(rest.Resting(at)) << c.what << " did not wake the loop";
    last = RunQuiet(rest, at + kFrame, FrameRest::kQuietSeconds - 2 * kFrame);
    EXPECT_FALSE(rest.Resting(last)) << c.what << ": rested before a quiet stretch after it";
    last = RunQuiet(rest, last + kFrame, 3 * kFrame);
    EXPECT_TRUE(rest.Resting(last)) << c.what << ": never rested again";
  }
}

// An event from outside (a tap, a key, a resize, the page shown, a tilt) wakes it at once.
TEST(FrameRestTest, AWakeEndsTheRestAtOnce) {
  FrameRest rest;
  double last = RunQuiet(rest, 0, 2.0);
  ASSERT_TRUE(rest.Resting(last + 5));
  rest.Wake(last + 5);
  EXPECT_FALSE(rest.Resting(last + 5));
  // The frame that handles the event saw it; a quiet stretch later the loop rests again.
  FrameRest::Seen input;
  input.input = true;
  rest.AfterFrame(last + 5, input);
  EXPECT_FALSE(rest.Resting(last + 5 + kFrame));
  last = RunQuiet(rest, last + 5 + kFrame, FrameRest::kQuietSeconds + kFrame);
  EXPECT_TRUE(rest.Resting(last));
}

TEST(FrameRestTest, RestsUntilWhatIsDue) {
  FrameRest rest;
  FrameRest::Seen due;
  due.dueIn = 2.0;
  double last = RunQuiet(rest, 0, 1.0, due);
  EXPECT_DOUBLE_EQ(rest.RestUntil(last), last + 2.0);
  EXPECT_TRUE(rest.Resting(last + 1.9));
  EXPECT_FALSE(rest.Resting(last + 2.0)) << "the rest outlasted the timer";
  // The frame at the timer drew nothing new and something else is due: straight back to rest.
  due.dueIn = 4.0;
  rest.AfterFrame(last + 2.0, due);
  EXPECT_DOUBLE_EQ(rest.RestUntil(last + 2.0), last + 6.0);
}

TEST(FrameRestTest, AConnectedGamepadIsLookedAtWhileResting) {
  FrameRest rest;
  FrameRest::Seen pad;
  pad.gamepad = true;
  double last = RunQuiet(rest, 0, 1.0, pad);
  EXPECT_DOUBLE_EQ(rest.RestUntil(last), last + FrameRest::kGamepadSeconds);
  pad.dueIn = 0.05;  // something due sooner than the next look comes first
  rest.AfterFrame(last + 1, pad);
  EXPECT_DOUBLE_EQ(rest.RestUntil(last + 1), last + 1.05);
}

TEST(FrameRestTest, TurnedOffNeverRests) {
  FrameRest rest;
  rest.SetEnabled(false);
  double last = RunQuiet(rest, 0, 5.0);
  EXPECT_FALSE(rest.Resting(last));
}

// ---------------------------------------------------------------- the engine's side

class Waits : public Behaviour<Waits> {
 public:
  std::vector<std::string>* log = nullptr;
  Task After(float seconds, std::string tag) {
    co_await WaitSeconds(seconds);
    log->push_back(tag);
  }
  Task EveryFrame() {
    for (;;) co_await NextFrame();
  }
};

// A countdown kept in Update, as a toast's time on screen is.
class Countdown : public Behaviour<Countdown> {
 public:
  float left = 0;
  void Update() override {
    if (left <= 0) return;
    left -= Engine::Current().DeltaTime();
    if (left > 0) Engine::Current().WakeWithin(left);
  }
};

TEST(FrameRestTest, TheEngineSaysWhatIsDueInRealSeconds) {
  Engine engine;
  std::vector<std::string> log;
  engine.RunFrames(1);
  EXPECT_EQ(engine.SecondsUntilDue(), kNever) << "an empty scene has nothing due";

  auto& obj = engine.CreateObject("waits");
  auto& waits = obj.AddComponent<Waits>();
  waits.log = &log;
  waits.StartTask(waits.After(3, "timer"), "timer");
  engine.RunFrames(1);
  EXPECT_NEAR(engine.SecondsUntilDue(), 3 - Engine::kFixedDeltaTime, 1e-6);
  engine.SetTimeScale(0.5f);  // game time at half speed: twice the real seconds
  EXPECT_NEAR(engine.SecondsUntilDue(), 2 * (3 - Engine::kFixedDeltaTime), 1e-6);
  engine.SetTimeScale(0);  // paused: nothing timed comes
  EXPECT_EQ(engine.SecondsUntilDue(), kNever);
  engine.SetTimeScale(1);

  engine.CreateObject("delayed").AddComponent<Countdown>();
  engine.Destroy(*engine.FindRoot("delayed"), 1.0f);
  engine.RunFrames(1);
  EXPECT_NEAR(engine.SecondsUntilDue(), 1 - Engine::kFixedDeltaTime, 1e-6) << "the delayed destroy";

  auto& countdown = engine.CreateObject("countdown").AddComponent<Countdown>();
  countdown.left = 0.5f;
  engine.RunFrames(2);
  EXPECT_NEAR(engine.SecondsUntilDue(), 0.5 - 2 * Engine::kFixedDeltaTime, 1e-5) << "WakeWithin";

  waits.StartTask(waits.EveryFrame(), "frames");
  engine.RunFrames(1);
  EXPECT_EQ(engine.SecondsUntilDue(), 0) << "a task waiting for the next frame";
}

// The frame after a rest carries the whole rest, so a timer and a countdown in Update end
// on it rather than a tenth of a second at a time.
TEST(FrameRestTest, TheFrameAfterARestReachesWhatWasDue) {
  Engine engine;
  std::vector<std::string> log;
  auto& waits = engine.CreateObject("waits").AddComponent<Waits>();
  waits.log = &log;
  auto& countdown = engine.CreateObject("countdown").AddComponent<Countdown>();
  engine.RunFrames(1);
  waits.StartTask(waits.After(2, "timer"), "timer");
  countdown.left = 2;
  engine.RunFrames(1);
  double before = engine.GameTime();

  engine.Frame(2.5f);
  EXPECT_NEAR(engine.GameTime() - before, Engine::kMaxFrameTime, 1e-6)
      << "a normal frame is capped";
  EXPECT_TRUE(log.empty());

  engine.FrameAfterRest(2.5f);
  EXPECT_NEAR(engine.GameTime() - before, Engine::kMaxFrameTime + 2.5, 1e-5);
  EXPECT_EQ(engine.PhysicsStepsLastFrame(), 5) << "the rest's time went through the physics";
  EXPECT_EQ(log, std::vector<std::string>{"timer"});
  EXPECT_LE(countdown.left, 0);
  EXPECT_EQ(engine.SecondsUntilDue(), kNever);
}

}  // namespace
}  // namespace tw
