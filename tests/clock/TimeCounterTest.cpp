// SPDX-License-Identifier: MIT
// The countdown clock: its ticks, its colours, its one out-of-time event and alarm, and a
// label that stays where the in-play strip puts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/TimeCounter.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace tw {
namespace {

constexpr Color kRed{1, 0, 0, 1};

struct ClockRig {
  Engine engine;
  SceneObject& obj = engine.CreateObject("Clock");
  Text& label = obj.AddComponent<Text>();
  RectTransform& rect = obj.AddComponent<RectTransform>();
  AudioSource& alarm = obj.AddComponent<AudioSource>();
  TimeCounter& clock = obj.AddComponent<TimeCounter>();
  int outOfTime = 0;
  int alarmsHeardByHandler = -1;

  ClockRig() { clock.OutOfTime.Subscribe(this, &ClockRig::HandleOutOfTime); }
  void HandleOutOfTime() {
    ++outOfTime;
    alarmsHeardByHandler = alarm.playCount();
  }
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

// --- what the label shows ---

struct Shown {
  int time;
  bool shown;
  Color color;
  std::string text;
};

class ClockSetTimeTest : public ::testing::TestWithParam<Shown> {};

TEST_P(ClockSetTimeTest, ShowsTheSecondsInTheirColour) {
  ClockRig rig;
  const Shown c = GetParam();
  rig.clock.SetTime(c.time);
  EXPECT_EQ(rig.label.text, c.text);
  EXPECT_EQ(rig.label.shown, c.shown);
  EXPECT_EQ(rig.label.color, c.color);
  EXPECT_EQ(rig.clock.Time(), c.time);
}

INSTANTIATE_TEST_SUITE_P(Limits, ClockSetTimeTest,
                         ::testing::Values(Shown{30, true, Color::White(), "30"},
                                           Shown{6, true, Color::White(), "6"},
                                           Shown{5, true, kRed, "5"}, Shown{3, true, kRed, "3"},
                                           Shown{0, false, kRed, "0"},
                                           Shown{-5, true, kRed, "-5"}));

// --- counting ---

TEST(ClockCount, TicksEverySecondAndRunsOutOnce) {
  ClockRig rig;
  rig.clock.SetTime(6);
  rig.clock.StartCount();
  std::vector<std::string> texts{rig.label.text};
  for (int i = 0; i < 6; ++i) {
    rig.Seconds(1);
    texts.push_back(rig.label.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(rig.label.color, kRed);
  EXPECT_EQ(rig.outOfTime, 1);
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.alarmsHeardByHandler, 0);  // the handler runs before the alarm
  rig.Seconds(5);
  EXPECT_EQ(rig.label.text, "0");
  EXPECT_EQ(rig.outOfTime, 1);
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 0);
}

TEST(ClockCount, TurnsRedAtFive) {
  ClockRig rig;
  rig.clock.SetTime(6);
  rig.clock.StartCount();
  EXPECT_EQ(rig.label.color, Color::White());
  rig.Seconds(0.98f);
  EXPECT_EQ(rig.label.text, "6");  // the first tick is a full second after the start
  rig.Seconds(0.02f);
  EXPECT_EQ(rig.label.text, "5");
  EXPECT_EQ(rig.label.color, kRed);
}

TEST(ClockCount, NoTimeLeftMeansNoCount) {
  for (int limit : {0, -5}) {
    ClockRig rig;
    rig.clock.SetTime(limit);
    rig.clock.StartCount();
    rig.Seconds(8);
    EXPECT_EQ(rig.clock.Time(), limit);
    EXPECT_EQ(rig.outOfTime, 0);
    EXPECT_EQ(rig.alarm.playCount(), 0);
  }
}

TEST(ClockCount, AddedSecondsCountOnAndCanTurnTheLabelWhite) {
  ClockRig rig;
  rig.clock.SetTime(5);
  rig.clock.StartCount();
  rig.Seconds(1);
  ASSERT_EQ(rig.label.text, "4");
  rig.clock.AddTime(10);
  EXPECT_EQ(rig.label.text, "14");
  EXPECT_EQ(rig.label.color, Color::White());
  rig.Seconds(1);
  EXPECT_EQ(rig.label.text, "13");
}

TEST(ClockCount, AddTimeKeepsTheLabelHiddenOrShown) {
  ClockRig rig;
  rig.clock.SetTime(0);
  rig.clock.AddTime(5);
  EXPECT_FALSE(rig.label.shown);
  EXPECT_EQ(rig.label.text, "5");
}

TEST(ClockCount, AddTimeAfterZeroDoesNotRestartTheCount) {
  ClockRig rig;
  rig.clock.SetTime(1);
  rig.clock.StartCount();
  rig.Seconds(1);
  ASSERT_EQ(rig.outOfTime, 1);
  rig.clock.AddTime(5);
  EXPECT_EQ(rig.label.text, "5");
  rig.Seconds(3);
  EXPECT_EQ(rig.label.text, "5");
  EXPECT_EQ(rig.outOfTime, 1);
}

TEST(ClockCount, StopThenStartResumesWithAFullFirstSecond) {
  ClockRig rig;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.Seconds(2.5f);
  rig.clock.StopCount();
  rig.Seconds(4);
  EXPECT_EQ(rig.label.text, "8");
  rig.clock.StartCount();
  rig.Seconds(0.98f);
  EXPECT_EQ(rig.label.text, "8");
  rig.Seconds(0.02f);
  EXPECT_EQ(rig.label.text, "7");
}

TEST(ClockCount, StartingTwiceCountsTwiceAsFastAndStillRunsOutOnce) {
  ClockRig rig;
  rig.clock.SetTime(5);
  rig.clock.StartCount();
  rig.clock.StartCount();
  rig.Seconds(1);
  EXPECT_EQ(rig.label.text, "3");
  rig.Seconds(2);
  EXPECT_EQ(rig.outOfTime, 1);  // reaching zero stops every count of the clock
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 0);
}

TEST(ClockCount, APauseHoldsTheSecondsLeft) {
  ClockRig rig;
  rig.clock.SetTime(20);
  rig.clock.StartCount();
  rig.Seconds(3.5f);
  rig.engine.SetTimeScale(0);
  rig.Seconds(10);
  EXPECT_EQ(rig.label.text, "17");
  rig.engine.SetTimeScale(1);
  rig.Seconds(0.5f);
  EXPECT_EQ(rig.label.text, "16");
}

// A hint up for reading holds the clock: the second under way goes on where it stopped.
TEST(ClockHold, AHeldClockStandsStillAndGoesOnWithTheSecondItWasIn) {
  const struct {
    const char* what;
    bool startWhileHeld;  // StartCount only while held (a level starting under a hint)
    bool stopWhileHeld;   // the level ends while held
    float before;         // seconds counted before the hold
    float secondsToTick;  // after the release, until the next tick (-1: never)
    const char* shown;    // after that tick
  } cases[] = {
      {"held mid-second", false, false, 2.5f, 0.5f, "17"},
      {"held on a tick", false, false, 3, 1, "16"},
      {"started while held", true, false, 0, 1, "19"},
      {"stopped while held", false, true, 2.5f, -1, "18"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClockRig rig;
    rig.clock.SetTime(20);
    if (!c.startWhileHeld) rig.clock.StartCount();
    rig.Seconds(c.before);
    rig.clock.Hold(true);
    EXPECT_TRUE(rig.clock.Held());
    if (c.startWhileHeld) rig.clock.StartCount();
    const std::string before = rig.label.text;
    rig.Seconds(30);
    EXPECT_EQ(rig.label.text, before) << "the clock ran while held";
    EXPECT_EQ(rig.clock.TaskCount("Count"), 0);
    if (c.stopWhileHeld) rig.clock.StopCount();
    rig.clock.Hold(false);
    if (c.secondsToTick < 0) {
      rig.Seconds(5);
      EXPECT_EQ(rig.label.text, c.shown);
      continue;
    }
    rig.Seconds(c.secondsToTick - 0.02f);
    EXPECT_EQ(rig.label.text, before);
    rig.Seconds(0.02f);
    EXPECT_EQ(rig.label.text, c.shown);
  }
}

TEST(ClockHold, HoldingTwiceOrReleasingAClockNotHeldChangesNothing) {
  ClockRig rig;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.clock.Hold(false);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 1);
  rig.Seconds(0.5f);
  rig.clock.Hold(true);
  rig.clock.Hold(true);
  rig.clock.Hold(false);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 1);
  rig.Seconds(0.48f);
  EXPECT_EQ(rig.label.text, "10");
  rig.Seconds(0.02f);
  EXPECT_EQ(rig.label.text, "9");
}

TEST(ClockCount, HidingTheClockEndsTheCountAndShowingItDoesNotRestartIt) {
  ClockRig rig;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.Seconds(1);
  rig.obj.SetActive(false);
  rig.Seconds(3);
  rig.obj.SetActive(true);
  rig.Seconds(3);
  EXPECT_EQ(rig.label.text, "9");
}

TEST(ClockLabel, AClockMadeWhileHiddenStillFindsItsLabel) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("Clock");
  obj.SetActive(false);
  Text& label = obj.AddComponent<Text>();
  auto& clock = obj.AddComponent<TimeCounter>();
  clock.SetTime(7);
  EXPECT_EQ(label.text, "7");
}

// --- the label stays in the in-play strip ---

// Counts what the clock asks of the renderer: it has nothing to read from a drawn frame.
class CountingFrame : public RenderSystem {
 public:
  int renders = 0;
  int reads = 0;
  void Render() override { ++renders; }
  bool ReadPixels(int, int, int, int, PixelRect&) override {
    ++reads;
    return false;
  }
  void Present() override {}
  bool IsWindowed() const override { return false; }
};

// The board is fitted below the strip the clock sits in, so the clock has no edge to find:
// wherever the layout put it, with or without a count, with a board drawn or not, it stays.
TEST(ClockPlace, StartingAndStoppingLeavesTheLabelWhereTheLayoutPutIt) {
  const struct {
    const char* what;
    int seconds;
    bool stop;
  } cases[] = {{"a count", 10, false}, {"no limit", 0, false}, {"stopped at once", 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClockRig rig;
    CountingFrame frame;
    rig.engine.systems().renderer = &frame;
    rig.rect.anchoredPosition = {5, 7};
    rig.clock.SetTime(c.seconds);
    rig.clock.StartCount();
    if (c.stop) rig.clock.StopCount();
    rig.engine.RunFrames(3);
    EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{5, 7}));
    EXPECT_EQ(frame.reads, 0);
    EXPECT_EQ(rig.clock.TaskCount("Count"), c.seconds > 0 && !c.stop ? 1 : 0);
    rig.engine.systems().renderer = nullptr;
  }
}

}  // namespace
}  // namespace tw
