// SPDX-License-Identifier: MIT
// Component type ids (GetComponent without dynamic_cast) and the engine's kept lists of
// active components: they follow every change of the hierarchy, and the frame calls only
// the components whose class has the hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace tw {
namespace {

// Checks how components are found by type and which of them the engine calls or lists as the
// hierarchy changes. Small test classes append their tag and hook name to the vector g_calls
// points at, and OneFrame sets that pointer for the length of a single frame and returns what was
// called. The expected vectors are compared in full, so order matters as much as presence. The
// pointer is null outside OneFrame and the hooks do not check it, so frames with Updates or Steps
// objects must go through OneFrame.
std::vector<std::string>* g_calls = nullptr;

class Updates : public Behaviour<Updates> {
 public:
  std::string tag;
  void Update() override { g_calls->push_back(tag + ".update"); }
};

class Steps : public Behaviour<Steps> {
 public:
  std::string tag;
  void FixedUpdate() override { g_calls->push_back(tag + ".step"); }
};

// Has neither hook, so it belongs in the active list but must leave no trace in the calls of a
// frame.
class Still : public Behaviour<Still> {};

// Made without a Behaviour of its own: found by its own type through dynamic_cast, and as
// the class it derives from by its id.
class WideBox : public BoxCollider2D {};

struct TicksCase {
  const char* name;
  std::uint8_t ticks;
  std::uint8_t expected;
};

// Ticks() is asked of bare temporaries, so the answer must come from the class alone, without an
// engine or an object.
TEST(ComponentListTest, EachClassKnowsWhichPerFrameHooksItHas) {
  const TicksCase cases[] = {
      {"Update only", Updates().Ticks(), Component::kUpdates},
      {"FixedUpdate only", Steps().Ticks(), Component::kFixedUpdates},
      {"neither", Still().Ticks(), 0},
      {"a collider", BoxCollider2D().Ticks(), 0},
      {"a sprite", SpriteRenderer().Ticks(), 0},
  };
  for (const TicksCase& c : cases) EXPECT_EQ(c.ticks, c.expected) << c.name;
}

TEST(ComponentListTest, GetComponentFindsAClassAndEachOfItsBases) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("obj");
  SpriteRenderer& sprite = obj.AddComponent<SpriteRenderer>();
  BoxCollider2D& box = obj.AddComponent<BoxCollider2D>();
  SceneObject& other = engine.CreateObject("other");
  WideBox& wide = other.AddComponent<WideBox>();
  CircleCollider2D& circle = other.AddComponent<CircleCollider2D>();

  EXPECT_EQ(obj.GetComponent<SpriteRenderer>(), &sprite);
  EXPECT_EQ(obj.GetComponent<Renderer>(), &sprite);
  EXPECT_EQ(obj.GetComponent<const SpriteRenderer>(), &sprite);
  EXPECT_EQ(obj.GetComponent<BoxCollider2D>(), &box);
  EXPECT_EQ(obj.GetComponent<Collider2D>(), &box);
  EXPECT_EQ(obj.GetComponent<Component>(), &sprite);  // the first one
  EXPECT_EQ(obj.GetComponent<CircleCollider2D>(), nullptr);
  EXPECT_EQ(obj.GetComponent<Rigidbody2D>(), nullptr);
  // A plain box must not pass for the class derived from it, although WideBox shares its id.
  EXPECT_EQ(obj.GetComponent<WideBox>(), nullptr);

  EXPECT_EQ(other.GetComponent<WideBox>(), &wide);
  EXPECT_EQ(other.GetComponent<BoxCollider2D>(), &wide);
  EXPECT_EQ(other.GetComponent<Collider2D>(), &wide);
  EXPECT_EQ(other.GetComponent<CircleCollider2D>(), &circle);
  EXPECT_EQ(other.GetComponent<Renderer>(), nullptr);

  // A clone is of its original's class.
  SceneObject& copy = engine.Instantiate(other);
  EXPECT_NE(copy.GetComponent<CircleCollider2D>(), nullptr);
  // Compares addresses: both objects must refer to the very same type record, not merely to equal
  // ones.
  EXPECT_EQ(&copy.GetComponent<CircleCollider2D>()->Type(), &circle.Type());
}

// Names of what a frame called, in order.
std::vector<std::string> OneFrame(Engine& engine) {
  std::vector<std::string> calls;
  g_calls = &calls;
  // The frame lasts exactly one fixed step, so each Steps component is expected once per frame,
  // ahead of the updates.
  engine.RunFrames(1, Engine::kFixedDeltaTime);
  // The vector is local, so the pointer must not outlive this call.
  g_calls = nullptr;
  return calls;
}

Updates& AddUpdates(SceneObject& obj, std::string tag) {
  Updates& u = obj.AddComponent<Updates>();
  u.tag = std::move(tag);
  return u;
}

TEST(ComponentListTest, TheFrameCallsInHierarchyOrderAfterEveryKindOfChange) {
  Engine engine;
  SceneObject& a = engine.CreateObject("a");
  SceneObject& b = engine.CreateObject("b");
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&a);
  AddUpdates(a, "a");
  AddUpdates(b, "b");
  AddUpdates(child, "child");
  Steps& steps = b.AddComponent<Steps>();
  steps.tag = "b";
  // Ten components without hooks sit among the others; a frame that called by position instead of
  // by hook would show it.
  for (int i = 0; i < 10; ++i) a.AddComponent<Still>();

  // The changes build on one another in a single engine, so each expected list includes the effect
  // of the rows before it. Inserting or reordering a row alters the lists that follow.
  struct Change {
    const char* name;
    std::function<void()> apply;
    std::vector<std::string> expected;
  };
  std::vector<Change> changes;
  changes.push_back({"first frame", [] {}, {"b.step", "a.update", "child.update", "b.update"}});
  changes.push_back({"a parent turned off", [&] { a.SetActive(false); }, {"b.step", "b.update"}});
  changes.push_back(
      {"and on", [&] { a.SetActive(true); }, {"b.step", "a.update", "child.update", "b.update"}});
  changes.push_back({"a child moved to another parent",
                     [&] { child.SetParent(&b); },
                     {"b.step", "a.update", "b.update", "child.update"}});
  // Added last of all, yet called right after a's first component, because the order follows the
  // hierarchy and not the time of adding.
  changes.push_back({"a component added",
                     [&] { AddUpdates(a, "a2"); },
                     {"b.step", "a.update", "a2.update", "b.update", "child.update"}});
  // The clone comes after the existing roots and brings its own copies of b's components and of
  // the child, tags included, so b.step appears twice.
  changes.push_back({"a clone made",
                     [&] { engine.Instantiate(b); },
                     {"b.step", "b.step", "a.update", "a2.update", "b.update", "child.update",
                      "b.update", "child.update"}});
  // Expects the same calls as the row before, since the destroyed object still takes part in the
  // frame that follows the call.
  changes.push_back({"an object destroyed (at the frame's end)",
                     [&] { engine.Destroy(a); },
                     {"b.step", "b.step", "a.update", "a2.update", "b.update", "child.update",
                      "b.update", "child.update"}});
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(OneFrame(engine), change.expected) << change.name;
  }
  // One more frame without a change: a and a2 are gone, while child stays because it was moved
  // under b earlier.
  EXPECT_EQ(OneFrame(engine),
            (std::vector<std::string>{"b.step", "b.step", "b.update", "child.update", "b.update",
                                      "child.update"}))
      << "after the destroy";
}

TEST(ComponentListTest, TheActiveListFollowsTheHierarchyWithoutAFrame) {
  Engine engine;
  SceneObject& root = engine.CreateObject("root");
  SceneObject& child = engine.CreateObject("child");
  child.SetParent(&root);
  Still& rootStill = root.AddComponent<Still>();
  Still& childStill = child.AddComponent<Still>();
  // Read before any frame has run, so the list must be brought up to date by the query or by the
  // change itself.
  EXPECT_EQ(engine.ActiveComponents(), (std::vector<Component*>{&rootStill, &childStill}));
  child.SetActive(false);
  EXPECT_EQ(engine.ActiveComponents(), (std::vector<Component*>{&rootStill}));
  child.SetActive(true);
  Still& later = root.AddComponent<Still>();
  // The new component lands between the two older ones: all of an object's components come before
  // those of its children.
  EXPECT_EQ(engine.ActiveComponents(), (std::vector<Component*>{&rootStill, &later, &childStill}));
  engine.Destroy(child);
  // The destroy takes effect during this frame. Only Still components exist here, so it can run
  // without g_calls being set.
  engine.RunFrames(1);
  EXPECT_EQ(engine.ActiveComponents(), (std::vector<Component*>{&rootStill, &later}));
  std::vector<Component*> walked;
  engine.CollectActiveComponents(walked);
  // The kept list must match, in content and order, what CollectActiveComponents gathers into an
  // empty vector.
  EXPECT_EQ(engine.ActiveComponents(), walked);
}

}  // namespace
}  // namespace tw
