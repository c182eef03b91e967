// SPDX-License-Identifier: MIT
// Scene loading: by index, after the frame, survivors, background loads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Engine.h"
#include "platform/SceneLoader.h"

namespace tw {
namespace {

class Loader : public Behaviour<Loader> {
 public:
  int target = 1;
  bool loadedYet = false;
  void Update() override {
    if (loadedYet) return;
    loadedYet = true;
    Engine::Current().scenes().Load(target);
    // The rest of this frame still runs in the old scene.
    Engine::Current().CreateObject("made after the request");
  }
};

SceneDefinition Named(const std::string& rootName) {
  SceneDefinition def;
  def.name = rootName;
  def.build = [rootName](Engine& e, const SceneAssets&) { e.CreateObject(rootName); };
  return def;
}

TEST(SceneLoaderTest, ALoadTakesEffectAfterTheFrameAndMarkedObjectsSurvive) {
  Engine engine;
  engine.scenes().Register(0, Named("front"));
  engine.scenes().Register(1, Named("mode one"));
  engine.scenes().Load(0);  // outside a frame: at once
  ASSERT_NE(engine.FindRoot("front"), nullptr);
  engine.FindRoot("front")->AddComponent<Loader>();
  SceneObject& keeper = engine.CreateObject("Tweener");
  keeper.survivesSceneLoad = true;
  ObjectHandle front(engine.FindRoot("front"));

  engine.Frame(0.02f);  // start phase
  engine.Frame(0.02f);  // Update asks for the load
  EXPECT_EQ(engine.scenes().ActiveIndex(), 1);
  EXPECT_FALSE(front);
  EXPECT_EQ(engine.FindRoot("made after the request"), nullptr);
  EXPECT_NE(engine.FindRoot("mode one"), nullptr);
  EXPECT_NE(engine.FindRoot("Tweener"), nullptr);
}

TEST(SceneLoaderTest, TemplatesBelongToTheirScene) {
  Engine engine;
  SceneDefinition def = Named("s");
  def.build = [](Engine& e, const SceneAssets&) { e.CreateTemplate("wall"); };
  engine.scenes().Register(0, def);
  engine.scenes().Load(0);
  SceneObject& wall = engine.CreateTemplate("extra");
  ObjectHandle handle(wall);
  engine.scenes().Load(0);
  EXPECT_FALSE(handle);
}

TEST(SceneLoaderTest, BackgroundLoadReportsProgressUpToNinetyPercentThenDone) {
  Engine engine;
  std::atomic<int> stage{0};
  std::atomic<bool> release{false};
  SceneDefinition def;
  def.loadSteps = {
      [](SceneAssets& assets) { assets = std::make_shared<int>(42); },
      [&](SceneAssets&) {
        stage = 1;
        while (!release) std::this_thread::yield();
      },
  };
  int built = 0;
  def.build = [&](Engine& e, const SceneAssets& assets) {
    built = *static_cast<int*>(assets.get());
    e.CreateObject("loaded");
  };
  engine.scenes().Register(1, def);
  auto load = engine.scenes().LoadAsync(1);
  while (stage == 0) std::this_thread::yield();
  engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(load->progress(), 0.45f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine.FindRoot("loaded"), nullptr);
  release = true;
  // Frames go on while the worker finishes; polled once per frame.
  while (!load->isDone()) engine.Frame(0.02f);
  EXPECT_EQ(built, 42);
  EXPECT_NE(engine.FindRoot("loaded"), nullptr);
  EXPECT_EQ(engine.scenes().ActiveIndex(), 1);
}

// A test waits for the worker instead of counting frames: one frame after the wait, the
// scene is in, however long the asset work took on the machine.
TEST(SceneLoaderTest, AfterWaitingForTheWorkerTheNextFrameBuildsTheScene) {
  Engine engine;
  std::atomic<int> steps{0};
  SceneDefinition def;
  for (int i = 0; i < 3; ++i) def.loadSteps.push_back([&steps](SceneAssets&) { ++steps; });
  def.build = [](Engine& e, const SceneAssets&) { e.CreateObject("loaded"); };
  engine.scenes().Register(1, def);
  auto load = engine.scenes().LoadAsync(1);
  engine.scenes().FinishBackgroundWork();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(load->isDone());
  engine.Frame(0.02f);
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(engine.FindRoot("loaded"), nullptr);
  engine.scenes().FinishBackgroundWork();  // no load running: nothing to wait for
}

// The browser's path: no worker, one step per frame on the main thread, so the bar moves
// frame by frame and the scene is built after the frame of the last step.
TEST(SceneLoaderTest, SlicedLoadRunsOneStepPerFrame) {
  Engine engine;
  engine.scenes().SetSliced(true);
  std::vector<int> ran;
  SceneDefinition def;
  for (int i = 0; i < 3; ++i) {
    def.loadSteps.push_back([&ran, i](SceneAssets& assets) {
      ran.push_back(i);
      if (i == 0) assets = std::make_shared<int>(7);
    });
  }
  int built = 0;
  def.build = [&](Engine&, const SceneAssets& assets) { built = *static_cast<int*>(assets.get()); };
  engine.scenes().Register(1, def);
  auto load = engine.scenes().LoadAsync(1);
  EXPECT_TRUE(ran.empty());  // nothing inside the call: the frame it came from stays short
  const float expected[] = {0.3f, 0.6f};
  for (float progress : expected) {
    engine.Frame(0.02f);
    EXPECT_NEAR(load->progress(), progress, 1e-6f);
    EXPECT_FALSE(load->isDone());
  }
  engine.Frame(0.02f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(built, 7);
  EXPECT_EQ(engine.scenes().ActiveIndex(), 1);
}

// With a share of the frame, a sliced load runs steps until it is spent: cheap steps share a
// frame, a dear one has its own, and the first of a frame always runs. The clock is the
// test's: each step costs what it says.
TEST(SceneLoaderTest, SlicedLoadRunsStepsWhileItsShareOfTheFrameLasts) {
  const struct {
    const char* what;
    double budget;
    std::vector<double> costs;
    std::vector<std::vector<int>> frames;  // the steps each frame runs
  } cases[] = {
      {"cheap steps share a frame, a dear one stands alone",
       5,
       {2, 2, 2, 9, 1, 1},
       {{0, 1, 2}, {3}, {4, 5}}},
      {"every step dearer than the share: one a frame", 5, {6, 7, 8}, {{0}, {1}, {2}}},
      {"no share: one a frame", 0, {1, 1, 1}, {{0}, {1}, {2}}},
      {"all of it in one frame", 100, {1, 2, 3, 4}, {{0, 1, 2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    double now = 0;
    engine.scenes().SetSliced(true);
    engine.scenes().SetSliceBudget(c.budget, [&now] { return now; });
    std::vector<int> ran;
    SceneDefinition def;
    for (std::size_t i = 0; i < c.costs.size(); ++i) {
      def.loadSteps.push_back([&ran, &now, &c, i](SceneAssets&) {
        ran.push_back(static_cast<int>(i));
        now += c.costs[i];
      });
    }
    def.build = [](Engine& e, const SceneAssets&) { e.CreateObject("loaded"); };
    engine.scenes().Register(1, def);
    auto load = engine.scenes().LoadAsync(1);
    std::vector<std::vector<int>> frames;
    for (int frame = 0; frame < 10 && !load->isDone(); ++frame) {
      ran.clear();
      engine.Frame(0.02f);
      frames.push_back(ran);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(load->isDone()) << "built after the frame of its last step";
    EXPECT_NE(engine.FindRoot("loaded"), nullptr);
  }
}

}  // namespace
}  // namespace tw
