// SPDX-License-Identifier: MIT
// Resumable tasks: when they run, how they wait, and every way they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace tw {
namespace {

class Worker : public Behaviour<Worker> {
 public:
  std::vector<std::string>* log = nullptr;

  Task Steps(std::string tag, float seconds) {
    log->push_back(tag + ":begin");
    co_await WaitSeconds(seconds);
    log->push_back(tag + ":after");
    co_await NextFrame();
    log->push_back(tag + ":end");
  }
  Task Forever(std::string tag) {
    for (;;) {
      log->push_back(tag);
      co_await NextFrame();
    }
  }
  // Holds a resource in its frame, to show the frame is released when the task ends.
  Task Holding(std::shared_ptr<int> resource) {
    co_await WaitSeconds(100);
    *resource += 1;
  }
  Task StopsItself() {
    log->push_back("tick");
    StopTask("self");
    log->push_back("after stop");  // the step runs on to its next wait
    co_await NextFrame();
    log->push_back("never");
  }
};

// Keeps `N` bytes in its frame, written at the start and checked after every wait.
template <std::size_t N>
Task Pattern(int seed, int frames, int* spoiled) {
  std::array<unsigned char, N> bytes;
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<unsigned char>(seed + i);
  for (int f = 0; f < frames; ++f) {
    co_await NextFrame();
    for (std::size_t i = 0; i < N; ++i) {
      if (bytes[i] != static_cast<unsigned char>(seed + i)) {
        ++*spoiled;
        co_return;
      }
    }
  }
}

struct TaskTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> log;
  SceneObject& obj = engine.CreateObject("worker");
  Worker& worker = obj.AddComponent<Worker>();
  void SetUp() override { worker.log = &log; }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

TEST_F(TaskTest, FirstStepRunsInsideTheStartingCall) {
  worker.StartTask(worker.Steps("a", 0.1f));
  EXPECT_EQ(log, (std::vector<std::string>{"a:begin"}));
}

TEST_F(TaskTest, WaitsCountGameTimeAndStandStillAtTimeScaleZero) {
  worker.StartTask(worker.Steps("a", 0.1f));
  engine.RunFrames(4, 0.02f);  // 0.08 s
  EXPECT_EQ(Count("a:after"), 0);
  engine.SetTimeScale(0);
  engine.RunFrames(100, 0.02f);  // real time passes, game time does not
  EXPECT_EQ(Count("a:after"), 0);
  engine.SetTimeScale(1);
  engine.RunFrames(1, 0.02f);  // 0.10 s of game time now
  EXPECT_EQ(Count("a:after"), 1);
  EXPECT_EQ(Count("a:end"), 0);
  engine.RunFrames(1, 0.02f);
  EXPECT_EQ(Count("a:end"), 1);
  EXPECT_EQ(worker.TaskCount(), 0);
}

TEST_F(TaskTest, AZeroWaitResumesInTheNextFrameNotTheSameOne) {
  worker.StartTask(worker.Steps("a", 0));
  engine.RunFrames(1);
  EXPECT_EQ(Count("a:after"), 1);
}

TEST_F(TaskTest, StopByNameEndsEveryTaskOfThatNameOnThatComponentOnly) {
  SceneObject& other = engine.CreateObject("other");
  Worker& otherWorker = other.AddComponent<Worker>();
  otherWorker.log = &log;
  worker.StartTask(worker.Forever("x1"), "X");
  worker.StartTask(worker.Forever("x2"), "X");
  worker.StartTask(worker.Forever("y"), "Y");
  otherWorker.StartTask(otherWorker.Forever("ox"), "X");
  log.clear();
  worker.StopTask("X");
  engine.RunFrames(1);
  EXPECT_EQ(Count("x1"), 0);
  EXPECT_EQ(Count("x2"), 0);
  EXPECT_EQ(Count("y"), 1);
  EXPECT_EQ(Count("ox"), 1);
}

TEST_F(TaskTest, ATaskThatStopsItselfFinishesItsStepAndIsNeverResumed) {
  worker.StartTask(worker.StopsItself(), "self");
  engine.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "after stop"}));
  EXPECT_EQ(worker.TaskCount(), 0);
}

TEST_F(TaskTest, DeactivatingTheObjectOrAnAncestorEndsTasksForGood) {
  SceneObject& parent = engine.CreateObject("parent");
  obj.SetParent(&parent);
  for (SceneObject* target : {&obj, &parent}) {
    worker.StartTask(worker.Forever("t"));
    target->SetActive(false);
    target->SetActive(true);
    log.clear();
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty()) << "deactivating " << target->name;
    EXPECT_EQ(worker.TaskCount(), 0);
  }
}

TEST_F(TaskTest, AnEndedTaskReleasesItsLocals) {
  auto resource = std::make_shared<int>(0);
  worker.StartTask(worker.Holding(resource), "hold");
  EXPECT_EQ(resource.use_count(), 2);
  worker.StopTask("hold");
  EXPECT_EQ(resource.use_count(), 1);
  EXPECT_EQ(*resource, 0);
}

TEST_F(TaskTest, TasksCannotStartOnAnInactiveObject) {
  obj.SetActive(false);
  worker.StartTask(worker.Forever("t"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(worker.TaskCount(), 0);
}

TEST_F(TaskTest, DestroyingTheObjectEndsItsTasks) {
  auto resource = std::make_shared<int>(0);
  worker.StartTask(worker.Holding(resource));
  engine.Destroy(obj);
  engine.RunFrames(1);
  EXPECT_EQ(resource.use_count(), 1);
}

// Frames and records of ended tasks serve the next ones: tasks of several frame sizes (one
// past the pooled sizes) start and end in overlapping waves, some stopped early, and none
// sees another's frame or answers to a name it no longer has.
TEST_F(TaskTest, EndedTasksFramesAndRecordsServeNewTasksUntouched) {
  int spoiled = 0;
  int seed = 0;
  for (int wave = 0; wave < 6; ++wave) {
    for (int k = 0; k < 4; ++k) {
      worker.StartTask(Pattern<8>(++seed, k + 1, &spoiled), "small");
      worker.StartTask(Pattern<100>(++seed, 2 * k + 1, &spoiled), "early");
      worker.StartTask(Pattern<1500>(++seed, k, &spoiled), "large");
      worker.StartTask(Pattern<5000>(++seed, k + 2, &spoiled), "huge");
    }
    engine.RunFrames(2);
    worker.StopTask("early");
  }
  engine.RunFrames(20);
  EXPECT_EQ(spoiled, 0);
  EXPECT_EQ(worker.TaskCount(), 0);
  worker.StartTask(worker.Forever("late"), "late");
  worker.StopTask("early");
  EXPECT_EQ(worker.TaskCount("late"), 1);
}

}  // namespace
}  // namespace tw
