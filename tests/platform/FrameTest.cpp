// SPDX-License-Identifier: MIT
// The order of one frame, the start phase, and fixed physics steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace tw {
namespace {

// Probes and the Recorder write to one log, so the order between game hooks and backend calls can
// be compared as a single sequence. It outlives each test, hence the clear in SetUp.
std::vector<std::string> g_log;

class Probe : public Behaviour<Probe> {
 public:
  std::string tag = "p";
  void OnCreate() override { g_log.push_back(tag + ".create"); }
  void Start() override {
    g_log.push_back(tag + ".start");
    // Started from Start, the task runs to its first co_await in the same frame and logs nothing
    // yet.
    StartTask(Phases(), "phases");
  }
  void FixedUpdate() override { g_log.push_back(tag + ".fixed"); }
  void Update() override { g_log.push_back(tag + ".update"); }
  void OnTriggerEnter(SceneObject&) override { g_log.push_back(tag + ".trigger"); }

  // Over two frames: started in frame 1, it resumes in frame 2 after Update and logs task, then
  // waits again and logs endOfFrame between render and present. That second wait is also what gets
  // a headless frame drawn.
  Task Phases() {
    co_await NextFrame();
    g_log.push_back(tag + ".task");
    co_await EndOfFrame();
    g_log.push_back(tag + ".endOfFrame");
  }
};

// Stands in for each backend, recording when the frame loop calls it.
struct Recorder : PhysicsSystem, RenderSystem, InputBackend, UISystem {
  Engine* engine = nullptr;
  // Both stay null unless a test sets them. Once set, each Step reports the contact again, so a
  // trigger entry follows every physics entry.
  SceneObject* trigger = nullptr;
  SceneObject* ball = nullptr;
  bool Poll(Engine&, float) override {
    g_log.push_back("input");
    return true;
  }
  void Step(float) override {
    g_log.push_back("physics");
    if (trigger && ball) engine->DeliverTriggerEnter(*trigger, *ball);
  }
  void ComponentEnabled(Component&, bool) override {}
  void ComponentDestroyed(Component&) override {}
  void BodyChanged(Rigidbody2D&) override {}
  void DeliverPointer(Engine&) override { g_log.push_back("ui"); }
  void Render() override { g_log.push_back("render"); }
  void ExpectReadBack() override { ++readBacksExpected; }
  int readBacksExpected = 0;
  bool ReadPixels(int, int, int, int, PixelRect&) override { return false; }
  void Present() override { g_log.push_back("present"); }
  // Makes the engine headless, so it draws only frames that something will read.
  bool IsWindowed() const override { return false; }
};

struct FrameTest : ::testing::Test {
  Engine engine;
  Recorder recorder;
  void SetUp() override {
    g_log.clear();
    recorder.engine = &engine;
    // One Recorder fills all four roles. The engine gets plain pointers to it, and the fixture
    // owns it.
    engine.systems().physics = &recorder;
    engine.systems().renderer = &recorder;
    engine.systems().input = &recorder;
    engine.systems().ui = &recorder;
  }
};

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
  SceneObject& obj = engine.CreateObject("probe");
  obj.AddComponent<Probe>();
  recorder.trigger = &obj;
  recorder.ball = &engine.CreateObject("ball");
  // Drops the p.create entry logged while the scene was built, leaving only what the frame does.
  g_log.clear();
  // 0.02 s is exactly one fixed step, so fixed, physics and trigger appear once each.
  engine.Frame(0.02f);
  // Headless and nobody reads the frame yet: nothing is drawn.
  EXPECT_EQ(g_log, (std::vector<std::string>{"input", "p.start", "p.fixed", "physics", "p.trigger",
                                             "ui", "p.update"}));
  g_log.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"input", "p.fixed", "physics", "p.trigger", "ui", "p.update",
                                      "p.task", "render", "p.endOfFrame", "present"}));
}

TEST_F(FrameTest, StartRunsOnceBeforeTheFirstStepAlsoForObjectsActivatedLater) {
  SceneObject& root = engine.CreateObject("root");
  root.SetActive(false);
  SceneObject& late = engine.CreateObject("late");
  late.SetParent(&root);
  // The parent is inactive, so OnCreate is held back until the root is activated below.
  late.AddComponent<Probe>().tag = "late";
  engine.RunFrames(3);
  EXPECT_TRUE(g_log.empty() || g_log == std::vector<std::string>(g_log.size(), "input") ||
              std::find(g_log.begin(), g_log.end(), "late.create") == g_log.end());
  g_log.clear();
  root.SetActive(true);  // OnCreate now; Start in the next start phase
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.create"}));
  engine.RunFrames(1);
  // Switching off and on between frames must not bring a second Start.
  root.SetActive(false);
  root.SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late.start"), 1);
  // These find the first entry of each kind. The iterators can be compared because the log no
  // longer changes.
  auto start = std::find(g_log.begin(), g_log.end(), "late.start");
  auto fixed = std::find(g_log.begin(), g_log.end(), "late.fixed");
  auto update = std::find(g_log.begin(), g_log.end(), "late.update");
  EXPECT_LT(start, fixed);
  EXPECT_LT(start, update);
}

TEST_F(FrameTest, InactiveObjectsGetNoHooks) {
  SceneObject& obj = engine.CreateObject("probe");
  obj.AddComponent<Probe>();
  engine.RunFrames(1);
  obj.SetActive(false);
  g_log.clear();
  engine.RunFrames(3);
  // The backends still log in these frames, so only entries that begin with the probe's tag count
  // as failures. That includes p.task from the task left waiting in the first frame.
  for (const std::string& entry : g_log)
    EXPECT_EQ(entry.rfind("p.", 0), std::string::npos) << entry;
}

TEST_F(FrameTest, PhysicsStepsFollowTheAccumulatedGameTime) {
  struct Case {
    float frame;
    float scale;
    std::vector<int> steps;
  };
  // Time short of a 0.02 s step carries over. Frames of 0.05 s give 2 steps with 0.01 left, then
  // 0.06 gives 3. At scale 2 a 0.02 s frame is worth 0.04, so 2 steps.
  const Case cases[] = {
      {0.02f, 1, {1, 1, 1}},    {0.01f, 1, {0, 1, 0, 1}},
      {0.05f, 1, {2, 3, 2, 3}}, {0.5f, 1, {5, 5}},  // frame time is capped at 0.1 s
      {0.02f, 0, {0, 0, 0}},    {0.02f, 2, {2, 2}},
  };
  // All rows share one engine, so each should end with no time left over. Cutting the last frame
  // from the 0.01 row would carry 0.01 s into the next and change its counts.
  for (const Case& c : cases) {
    Engine::Current().SetTimeScale(c.scale);
    std::vector<int> steps;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      engine.Frame(c.frame);
      steps.push_back(engine.PhysicsStepsLastFrame());
    }
    EXPECT_EQ(steps, c.steps) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST_F(FrameTest, HeadlessFramesAreDrawnOnlyWhenSomeoneReadsThem) {
  SceneObject& obj = engine.CreateObject("probe");
  obj.AddComponent<Probe>();
  engine.Frame(0.02f);  // start phase; the task waits for the next frame
  EXPECT_FALSE(engine.RenderedLastFrame());
  engine.Frame(0.02f);  // the task now waits for the end of this frame
  EXPECT_TRUE(engine.RenderedLastFrame());
  EXPECT_EQ(recorder.readBacksExpected, 1) << "the renderer is told the frame will be read";
  // The task has finished by now, so nobody reads this frame and it is not drawn.
  engine.Frame(0.02f);
  EXPECT_FALSE(engine.RenderedLastFrame());
  // Asking for a render counts as a reader too, which takes the count to 2.
  engine.RequestRender();
  engine.Frame(0.02f);
  EXPECT_TRUE(engine.RenderedLastFrame());
  EXPECT_EQ(recorder.readBacksExpected, 2);
}

}  // namespace
}  // namespace tw
