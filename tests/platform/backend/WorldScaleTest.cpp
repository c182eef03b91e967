// SPDX-License-Identifier: MIT
// The length scale between the game's world and Box2D's: the board of the finest cells sets
// it, boards of cells Box2D is made for stand at exactly 1, and on a board of small cells the
// ball plays as it does on the same maze drawn larger, in cells and in seconds: where it
// rolls, when it enters a piece, where and how fast it hits a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsBoard.h"
#include "platform/WallLayer.h"
#include "platform/backend/WorldScale.h"

namespace tw {
namespace {

using physics::kLeastCell;
using physics::kMaxSubsteps;
using physics::kMaxWorldScale;
using physics::kReferenceCell;
using physics::WorldScaleForCell;
using testing::Board;
using testing::CaseName;

// The scale past which a step is split in two.
constexpr float kSplitScale = kMaxWorldScale * kMaxSubsteps;

struct CellCase {
  const char* name;
  float cell;
  float scale;
  int substeps;
};

class ScaleForCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ScaleForCellTest, BringsSmallCellsUpToTheReferenceWithinTheBound) {
  const CellCase& c = GetParam();
  const physics::WorldScale scale = WorldScaleForCell(c.cell);
  EXPECT_EQ(scale.scale, c.scale);
  EXPECT_EQ(scale.substeps, c.substeps);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cells, ScaleForCellTest,
    ::testing::Values(
        // The game's screen: 9 x 16 cells are 1.03 units, the editor's largest (18 x 32) 0.53,
        // and the latter on a landscape window 0.28.
        CellCase{"smallestBoard", 1.03f, 1, 1}, CellCase{"largestPreset", 0.53f, 1, 1},
        CellCase{"largestPresetLandscape", 0.276f, 1, 1},
        CellCase{"reference", kReferenceCell, 1, 1}, CellCase{"half", kReferenceCell / 2, 2, 1},
        CellCase{"atTheBound", kReferenceCell / kMaxWorldScale,
                 kReferenceCell / (kReferenceCell / kMaxWorldScale), 1},
        // A 512 board's cells stay above the least cell at the bound; a 1024 board's do not,
        // and its steps are split.
        CellCase{"maze512", 0.021f, kMaxWorldScale, 1},
        CellCase{"belowTheLeast", kLeastCell / kMaxWorldScale * 0.99f, kSplitScale, 2},
        CellCase{"maze1024", 0.0105f, kSplitScale, 2}, CellCase{"finest", 0.001f, kSplitScale, 2},
        // No board's cells: nothing to scale for.
        CellCase{"none", 0, 1, 1}, CellCase{"negative", -0.01f, 1, 1},
        CellCase{"notANumber", std::nanf(""), 1, 1}, CellCase{"infinite", kInf, 1, 1}),
    CaseName{});

// A layer of one run, far from where the tests roll their balls, standing for a board of
// `cell` sized cells.
WallLayer& BoardOfCells(Board& b, float cell, const char* name = "Walls") {
  SceneObject& obj = b.engine.CreateObject(name);
  WallLayer& layer = obj.AddComponent<WallLayer>();
  layer.cellSize = cell;
  layer.AddRun({0, -100}, {cell, cell});
  return layer;
}

// The finest board the backend knows sets the scale, enabled or not; a board destroyed
// counts no more.
TEST(WorldScaleTest, TheFinestBoardSetsTheScaleUntilItGoes) {
  Board b;
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->LengthScale(), 1) << "no board";
  WallLayer& coarse = BoardOfCells(b, 0.5f, "Coarse");
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->LengthScale(), 1);
  WallLayer& fine = BoardOfCells(b, 0.08f, "Fine");
  b.engine.RunFrames(1);
  EXPECT_FLOAT_EQ(b.physics->LengthScale(), 2.5f);
  fine.gameObject().SetActive(false);
  b.engine.RunFrames(1);
  EXPECT_FLOAT_EQ(b.physics->LengthScale(), 2.5f) << "a hidden board is still the board";
  fine.cellSize = 0.01f;
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->LengthScale(), kSplitScale) << "read at every step";
  EXPECT_EQ(b.physics->Substeps(), 2);
  b.engine.Destroy(fine.gameObject());  // at the end of the next frame
  b.engine.RunFrames(2);
  EXPECT_EQ(b.physics->LengthScale(), 1);
  EXPECT_EQ(b.physics->Substeps(), 1);
  coarse.cellSize = 0;
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->LengthScale(), 1) << "runs that are no board's cells";
}

// The game's fastest ball (a full tilt: 25 units a second) on the finest board keeps its speed:
// the bound keeps it below what Box2D lets a body move in a step.
TEST(WorldScaleTest, TheFastestBallIsNotSlowedOnTheFinestBoard) {
  for (float cell : {0.5f, 0.05f, 0.001f}) {
    SCOPED_TRACE(cell);
    Board b;
    BoardOfCells(b, cell);
    SceneObject& ball = b.Ball({0, 0}, cell * 0.3f, 0);
    b.engine.RunFrames(1);
    Board::Body(ball).SetVelocity({25, 0});
    b.engine.RunFrames(10);
    EXPECT_NEAR(Board::Body(ball).Velocity().x, 25, 1e-3f);
    EXPECT_NEAR(ball.Position().x, 25 * 10 * Engine::kFixedDeltaTime, 1e-3f);
  }
}

// A board arriving under a rolling ball, and going again, changes nothing the game sees: the
// ball rolls on from where it was as fast, in whole steps or split ones.
TEST(WorldScaleTest, ABallKeepsItsPlaceAndSpeedWhenTheScaleChangesUnderIt) {
  for (float cell : {0.03f, 0.005f}) {
    SCOPED_TRACE(cell);
    Board b;
    SceneObject& ball = b.Ball({1, 2}, 0.01f, 0);
    b.engine.RunFrames(1);
    Board::Body(ball).SetVelocity({3, -1});
    b.engine.RunFrames(5);
    const Vec3 before = ball.Position();
    WallLayer& fine = BoardOfCells(b, cell);
    b.engine.RunFrames(1);
    ASSERT_GT(b.physics->LengthScale(), 1);
    b.engine.RunFrames(5);
    b.engine.Destroy(fine.gameObject());  // at the end of the next frame
    b.engine.RunFrames(5);
    ASSERT_EQ(b.physics->LengthScale(), 1);
    const float t = 11 * Engine::kFixedDeltaTime;
    EXPECT_NEAR(ball.Position().x, before.x + 3 * t, 1e-4f);
    EXPECT_NEAR(ball.Position().y, before.y - 1 * t, 1e-4f);
    EXPECT_NEAR(Board::Body(ball).Velocity().x, 3, 1e-4f);
    EXPECT_NEAR(Board::Body(ball).Velocity().y, -1, 1e-4f);
  }
}

// A small maze, top row first: '#' walls, 'B' the ball's start, 'P' a piece (a trigger).
const std::vector<std::string> kMaze = {
    "#########",  //
    "#.......#",  //
    "#.#####.#",  //
    "#.#P..#.#",  //
    "#.#.#.#.#",  //
    "#B..#...#",  //
    "#########",
};

// How hard the ball is pushed, in cells: a terminal speed of 8 cells a second at a drag of 2.
constexpr float kPushCells = 16;
constexpr float kDrag = 2;
constexpr float kBallCells = 0.3f;  // radius
constexpr int kStepsAPush = 50;
// Once round the maze, each push leaning on a wall so that the ball slides along it.
const Vec2 kPushes[] = {{1, -0.2f}, {0.2f, 1}, {1, 0.2f},  {0.2f, -1},
                        {1, -0.2f}, {0.2f, 1}, {-1, 0.2f}, {-0.2f, -1}};

struct Hit {
  int step;
  Vec2 rim;     // where it touched, from the ball's centre, in cells
  float speed;  // cells a second
};

struct Play {
  std::vector<Vec2> path;    // the ball's centre before each step, in cells
  std::vector<int> entries;  // steps at which it entered the piece
  std::vector<Hit> hits;
};

// Steers the ball through kPushes and notes what it does, in cells.
class MazeRunner : public Behaviour<MazeRunner> {
 public:
  float cell = 1;
  Play* play = nullptr;
  int step = 0;

  void FixedUpdate() override {
    const Vec3 p = gameObject().Position();
    play->path.push_back({p.x / cell, p.y / cell});
    const std::size_t phase = static_cast<std::size_t>(step / kStepsAPush);
    if (phase < std::size(kPushes)) {
      GetComponent<Rigidbody2D>()->AddForce(kPushes[phase] * (kPushCells * cell));
    }
    ++step;
  }
  void OnTriggerEnter(SceneObject& /*other*/) override { play->entries.push_back(step); }
  void OnCollisionEnter(const Collision2D& c) override {
    const Vec3 centre = gameObject().Position();
    play->hits.push_back({step, (c.point - centre.XY()) * (1 / cell), c.relativeSpeed / cell});
  }
};

// kMaze on cells of `cell` world units, its walls one layer of row runs, played for every
// push; the board's cell (x, y) spans [x, x + 1] x [y, y + 1] cells from the origin.
Play PlayMaze(float cell, float* scale = nullptr) {
  Board b;
  SceneObject& walls = b.engine.CreateObject("Walls");
  WallLayer& layer = walls.AddComponent<WallLayer>();
  layer.cellSize = cell;
  const int rows = static_cast<int>(kMaze.size());
  Vec2 start{};
  for (int row = 0; row < rows; ++row) {
    const std::string& line = kMaze[static_cast<std::size_t>(row)];
    const float y = static_cast<float>(rows - 1 - row);
    for (std::size_t x = 0; x < line.size();) {
      const float fx = static_cast<float>(x);
      if (line[x] == 'B') start = {fx + 0.5f, y + 0.5f};
      if (line[x] == 'P')
        b.Trigger("Piece", Vec3{fx + 0.5f, y + 0.1f} * cell).SetLocalScale({cell, cell, 1});
      if (line[x] != '#') {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < line.size() && line[end] == '#') ++end;
      const float length = static_cast<float>(end - x);
      layer.AddRun(Vec3{fx + length / 2, y + 0.5f} * cell, {length * cell, cell, 1});
      x = end;
    }
  }
  SceneObject& ball = b.Ball(Vec3{start} * cell, kBallCells * cell, kDrag);
  Play play;
  auto& runner = ball.AddComponent<MazeRunner>();
  runner.cell = cell;
  runner.play = &play;
  b.engine.RunFrames(static_cast<int>(std::size(kPushes)) * kStepsAPush + 20);
  if (scale) *scale = b.physics->LengthScale();
  return play;
}

struct SizeCase {
  const char* name;
  float cell;
  // How far the ball may be from where it is on the reference board, in cells; how many steps
  // earlier or later it may enter the piece or hit a wall; how much the speed of a hit may
  // differ, in cells a second.
  float places;
  int steps;
  float speeds;
};

class SameMazeTest : public ::testing::TestWithParam<SizeCase> {};

// The reference is the maze on cells of the reference size, where Box2D's world is the game's.
TEST_P(SameMazeTest, TheBallPlaysAsOnTheMazeDrawnLarger) {
  const SizeCase& c = GetParam();
  float referenceScale = 0;
  float scale = 0;
  const Play reference = PlayMaze(kReferenceCell, &referenceScale);
  const Play play = PlayMaze(c.cell, &scale);
  ASSERT_EQ(referenceScale, 1);
  EXPECT_GT(scale, 1);
  // The ball went round the maze, through the piece, back down the left column.
  ASSERT_EQ(reference.entries.size(), 1u);
  EXPECT_LT(reference.path.back().x, 2);
  EXPECT_LT(reference.path.back().y, 4);

  ASSERT_EQ(play.path.size(), reference.path.size());
  float farthest = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < play.path.size(); ++i) {
    const float d = (play.path[i] - reference.path[i]).Magnitude();
    if (d > farthest) {
      farthest = d;
      at = i;
    }
  }
  EXPECT_LE(farthest, c.places) << "at step " << at;
  ASSERT_EQ(play.entries.size(), 1u);
  EXPECT_NEAR(play.entries[0], reference.entries[0], c.steps);
  ASSERT_EQ(play.hits.size(), reference.hits.size());
  for (std::size_t i = 0; i < play.hits.size(); ++i) {
    SCOPED_TRACE("hit " + std::to_string(i));
    EXPECT_NEAR(play.hits[i].step, reference.hits[i].step, c.steps);
    EXPECT_NEAR(play.hits[i].rim.x, reference.hits[i].rim.x, c.places);
    EXPECT_NEAR(play.hits[i].rim.y, reference.hits[i].rim.y, c.places);
    EXPECT_NEAR(play.hits[i].speed, reference.hits[i].speed, c.speeds);
  }
}

// Unscaled, the 128 board strayed 0.41 cells and hit 10 steps late, and on the 256 and 512
// ones the ball stuck at its start: Box2D's skin closed the corridors.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SameMazeTest,
    ::testing::Values(
        // Within the bound Box2D's world is the reference's, but for rounding.
        SizeCase{"maze128", 0.084f, 0.01f, 0, 0.02f},
        // Past it a cell is smaller than the reference in Box2D units, and Box2D's skin, which
        // keeps the ball off the walls, a larger share of it: a 256 board's is 0.08 of a cell
        // (the reference's 0.05), a 512 board's 0.16, and the ball plays as on an unscaled 128.
        SizeCase{"maze256", 0.042f, 0.1f, 3, 0.25f}, SizeCase{"maze512", 0.021f, 0.5f, 12, 0.7f},
        SizeCase{"maze1024", 0.0105f, 1.0f, 20, 1.0f}),
    CaseName{});

}  // namespace
}  // namespace tw
