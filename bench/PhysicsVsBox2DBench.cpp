// SPDX-License-Identifier: MIT
// A physics step of the largest classic level through the game's physics layer against a
// bare Box2D world of the same bodies: the walls as static boxes, the triggers as sensors,
// the ball as a dynamic circle with the same drag and mass, the same force every step.
// Reported: game_us and bare_us per step, ratio = game / bare (goal: at most 1.15).
// Arg 0: nothing but the ball moves; arg 1: one of the ball's rolling spots moves every step
// too; arg 2: a trigger piece turns every step (and so does the bare world's copy of it).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchLevel.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/WallLayer.h"
#include "platform/backend/Platform.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Scenes.h"

namespace tw {
namespace {

// The same bodies in a world of their own.
struct BareWorld {
  // A board's walls: one static body with a box per run, as the game's.
  void AddWalls(const WallLayer& layer) {
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* body = world.CreateBody(&def);
    ++bodies;
    for (std::size_t i = 0; i < layer.RunCount(); ++i) {
      const Vec3 p = layer.RunPosition(i);
      const Vec3 s = layer.RunScale(i);
      const float hx = std::fabs(layer.boxSize.x * s.x) / 2;
      const float hy = std::fabs(layer.boxSize.y * s.y) / 2;
      if (hx < b2_linearSlop / 2 || hy < b2_linearSlop / 2) continue;
      b2PolygonShape box;
      box.SetAsBox(hx, hy, b2Vec2(p.x + layer.boxOffset.x * s.x, p.y + layer.boxOffset.y * s.y), 0);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.density = 1;
      body->CreateFixture(&fixture);
    }
  }

  b2World world{b2Vec2(0, 0)};
  b2Body* ball = nullptr;
  int bodies = 0;
  std::unordered_map<const SceneObject*, b2Body*> byObject;

  explicit BareWorld(Engine& engine) {
    std::vector<Component*> components;
    engine.CollectActiveComponents(components);
    for (Component* c : components) {
      if (auto* layer = dynamic_cast<WallLayer*>(c)) {
        AddWalls(*layer);
        continue;
      }
      auto* collider = dynamic_cast<Collider2D*>(c);
      if (!collider) continue;
      SceneObject& obj = collider->gameObject();
      const Rigidbody2D* rb = obj.GetComponent<Rigidbody2D>();
      Vec3 p = obj.Position();
      Vec3 s = obj.LossyScale();
      b2BodyDef def;
      def.type = rb && rb->bodyType == BodyType::DYNAMIC ? b2_dynamicBody : b2_staticBody;
      def.position.Set(p.x, p.y);
      def.fixedRotation = rb ? rb->fixedRotation : true;
      def.linearDamping = rb ? rb->linearDrag : 0;
      def.bullet = def.type == b2_dynamicBody;
      b2Body* body = world.CreateBody(&def);
      ++bodies;
      byObject[&obj] = body;
      b2FixtureDef fixture;
      fixture.isSensor = collider->isTrigger;
      fixture.density = 1;
      b2Vec2 centre(collider->offset().x * s.x, collider->offset().y * s.y);
      b2PolygonShape box;
      b2CircleShape circle;
      if (auto* b = dynamic_cast<BoxCollider2D*>(collider)) {
        box.SetAsBox(std::fabs(b->size().x * s.x) / 2, std::fabs(b->size().y * s.y) / 2, centre, 0);
        fixture.shape = &box;
      } else if (auto* r = dynamic_cast<CircleCollider2D*>(collider)) {
        circle.m_p = centre;
        circle.m_radius = r->radius * std::max(std::fabs(s.x), std::fabs(s.y));
        fixture.shape = &circle;
      } else {
        continue;
      }
      body->CreateFixture(&fixture);
      if (def.type == b2_dynamicBody) {
        b2MassData mass;
        body->GetMassData(&mass);
        mass.mass = rb->mass;
        body->SetMassData(&mass);
        ball = body;
      }
    }
  }
};

void PhysicsStepOfTheLargestLevelVsBareBox2D(benchmark::State& state) {
  const int level = LargestLevel();
  auto platform = GameAtLevel(state, 1, level);
  if (!platform) return;
  Engine& engine = platform->engine();
  engine.RunFrames(5);
  Rigidbody2D* ball = nullptr;
  std::vector<Component*> components;
  engine.CollectActiveComponents(components);
  for (Component* c : components) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(c); rb && rb->bodyType == BodyType::DYNAMIC)
      ball = rb;
  }
  BareWorld bare(engine);
  if (!ball || !bare.ball || !engine.systems().physics) {
    state.SkipWithError("no ball");
    return;
  }
  using Clock = std::chrono::steady_clock;
  // In play more than the ball moves: its rolling spots every frame (arg 1), and now and then
  // a piece turns on its cell, collider and all (arg 2).
  SceneObject* mover = nullptr;
  if (state.range(0) == 1) {
    for (const auto& child : ball->gameObject().Children()) mover = child.get();
  } else if (state.range(0) == 2) {
    for (Component* c : components) {
      if (auto* collider = dynamic_cast<Collider2D*>(c); collider && collider->isTrigger)
        mover = &collider->gameObject();
    }
  }
  if (state.range(0) != 0 && !mover) {
    state.SkipWithError("nothing of that kind to move");
    return;
  }
  // The bare world turns its copy of the piece as well, as a bare program would.
  b2Body* turned = state.range(0) == 2 ? bare.byObject[mover] : nullptr;
  Clock::duration game{};
  Clock::duration reference{};
  int step = 0;
  for (auto _ : state) {
    float a = static_cast<float>(step++) * 0.03f;
    Vec2 force{20 * std::cos(a), 20 * std::sin(a)};
    auto t0 = Clock::now();
    if (state.range(0) == 1) mover->SetLocalPosition({0.01f * std::sin(a), 0, 0});
    if (state.range(0) == 2) mover->SetLocalEulerAngles({0, 0, 10 * a});
    ball->AddForce(force);
    engine.systems().physics->Step(Engine::kFixedDeltaTime);
    auto t1 = Clock::now();
    if (turned) turned->SetTransform(turned->GetPosition(), 10 * a * 3.14159265f / 180);
    bare.ball->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    bare.world.Step(Engine::kFixedDeltaTime, 8, 3);
    auto t2 = Clock::now();
    game += t1 - t0;
    reference += t2 - t1;
  }
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  };
  state.counters["game_us"] = us(game);
  state.counters["bare_us"] = us(reference);
  state.counters["ratio"] = us(reference) > 0 ? us(game) / us(reference) : 0;
  state.counters["bodies"] = bare.bodies;
  static const char* const kMoving[] = {", only the ball moving", ", a spot moving",
                                        ", a piece turning"};
  state.SetLabel("classic level " + std::to_string(level + 1) + kMoving[state.range(0)]);
}
BENCHMARK(PhysicsStepOfTheLargestLevelVsBareBox2D)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
