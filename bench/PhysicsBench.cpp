// SPDX-License-Identifier: MIT
// The cost of one physics step of a full board: about 150 static wall cells, a few pieces'
// triggers and one ball rolling under a tilt that keeps turning, so the ball keeps hitting
// walls and crossing triggers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/backend/Box2DPhysics.h"

namespace tw {
namespace {

constexpr int kSide = 20;  // a 20 x 20 cell board

struct BenchBoard {
  Engine engine;
  Box2DPhysics physics{engine};
  Rigidbody2D* ball = nullptr;
  int walls = 0;

  BenchBoard() {
    SceneObject& wallTemplate = engine.CreateTemplate("Wall");
    wallTemplate.AddComponent<BoxCollider2D>().offset = {0, 0.5f};
    SceneObject& board = engine.CreateObject("Board");
    auto wall = [&](int x, int y) {
      SceneObject& w = engine.Instantiate(wallTemplate, {static_cast<float>(x), 0});
      w.SetParent(&board, false);
      w.SetLocalPosition({static_cast<float>(x), static_cast<float>(y)});
      ++walls;
    };
    // The border, then inner walls with a gap every few cells, as a maze has.
    for (int i = 0; i < kSide; ++i) {
      wall(i, 0);
      wall(i, kSide - 1);
      if (i > 0 && i < kSide - 1) {
        wall(0, i);
        wall(kSide - 1, i);
      }
    }
    for (int row = 4; row < kSide - 1; row += 4) {
      for (int x = 1; x < kSide - 1; ++x) {
        if ((x + row) % 9 != 0) wall(x, row);
      }
    }
    for (int x : {5, 14}) {
      for (int y : {1, 2, 3, 9, 10, 11}) wall(x, y);
    }
    for (int i = 0; i < 5; ++i) {
      SceneObject& piece = engine.CreateObject("Piece");
      piece.SetPosition({3.0f + 3 * static_cast<float>(i), 2});
      auto& box = piece.AddComponent<BoxCollider2D>();
      box.size = {0.8f, 0.8f};
      box.offset = {0, 0.5f};
      box.isTrigger = true;
    }
    SceneObject& b = engine.CreateObject("Ball");
    b.SetPosition({2, 2});
    ball = &b.AddComponent<Rigidbody2D>();
    ball->linearDrag = 2;
    b.AddComponent<CircleCollider2D>().radius = 0.4f;
  }

  // The tilt turns once every four seconds at full strength.
  void Tilt(int step) {
    float a = static_cast<float>(step) * 0.0314f;
    ball->AddForce({50 * std::cos(a), 50 * std::sin(a)});
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  BenchBoard board;
  int step = 0;
  for (auto _ : state) {
    board.Tilt(step++);
    board.physics.Step(Engine::kFixedDeltaTime);
  }
  state.counters["walls"] = board.walls;
}
BENCHMARK(BM_PhysicsStep);

// The same step inside a whole headless frame (hooks, fixed-step bookkeeping).
void BM_HeadlessFrame(benchmark::State& state) {
  BenchBoard board;
  int step = 0;
  for (auto _ : state) {
    board.Tilt(step++);
    board.engine.RunFrames(1);
  }
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
}  // namespace tw
