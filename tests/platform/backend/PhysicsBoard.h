// SPDX-License-Identifier: MIT
// A headless board built the way the game's scenes build theirs: walls are square pictures
// with the pivot at the middle of the bottom edge (a BoxCollider2D of size 1 offset up by
// half, sized by the transform's scale), pieces are trigger boxes in their cell, and the ball
// is a dynamic circle pushed by a continuous force.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/backend/Box2DPhysics.h"

namespace tw::testing {

using Log = std::vector<std::string>;

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& p) const {
    return p.param.name;
  }
};

// Writes "<self><<other>" for every trigger entry it hears.
class Recorder : public Behaviour<Recorder> {
 public:
  Log* log = nullptr;
  void OnTriggerEnter(SceneObject& other) override {
    log->push_back(gameObject().name + "<" + other.name);
  }
};

// The tilt's stand-in: the same force at every physics step.
class Pusher : public Behaviour<Pusher> {
 public:
  Vec2 force{};
  void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};

struct Board {
  Engine engine;
  std::unique_ptr<Box2DPhysics> physics;
  Log log;
  SceneObject& wallTemplate = MakeWallTemplate();

  // Without physics the board can be built first and the backend started on it later.
  explicit Board(bool withPhysics = true) {
    if (withPhysics) StartPhysics();
  }
  void StartPhysics() { physics = std::make_unique<Box2DPhysics>(engine); }

  SceneObject& MakeWallTemplate() {
    SceneObject& t = engine.CreateTemplate("Wall");
    auto& box = t.AddComponent<BoxCollider2D>();
    box.offset = {0, 0.5f};
    return t;
  }

  // A wall whose pivot (bottom middle) sits at `pivot`; the scale sizes it as the map does.
  SceneObject& Wall(Vec3 pivot, Vec3 scale, float rotation = 0) {
    SceneObject& w = Instantiate(wallTemplate, pivot, {0, 0, rotation});
    w.SetLocalScale(scale);
    return w;
  }

  // A piece: a trigger filling most of its cell, centred in it.
  SceneObject& Trigger(std::string name, Vec3 cell) {
    SceneObject& t = engine.CreateObject(std::move(name));
    t.SetPosition(cell);
    auto& box = t.AddComponent<BoxCollider2D>();
    box.size = {0.8f, 0.8f};
    box.offset = {0, 0.5f};
    box.isTrigger = true;
    t.AddComponent<Recorder>().log = &log;
    return t;
  }

  // Fields are set after AddComponent, as a scene builder tuning the ball would.
  SceneObject& Ball(Vec3 position, float radius = 0.4f, float drag = 1, float mass = 1) {
    SceneObject& b = engine.CreateObject("Ball");
    b.SetPosition(position);
    auto& rb = b.AddComponent<Rigidbody2D>();
    rb.mass = mass;
    rb.linearDrag = drag;
    b.AddComponent<CircleCollider2D>().radius = radius;
    b.AddComponent<Pusher>();
    b.AddComponent<Recorder>().log = &log;
    return b;
  }

  static Rigidbody2D& Body(SceneObject& obj) { return *obj.GetComponent<Rigidbody2D>(); }
  static void Push(SceneObject& ball, Vec2 force) { ball.GetComponent<Pusher>()->force = force; }
};

}  // namespace tw::testing
