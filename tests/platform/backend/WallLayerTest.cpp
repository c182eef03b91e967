// SPDX-License-Identifier: MIT
// A board's wall layer against what it stands for, a wall object per run: the same pixels
// drawn (tiles, shadows, mirrored runs, any target and zoom, runs added later, a ball rolling
// over and under, a device that lost its textures), the same stops for a ball, one body for
// all the runs, and its contacts and its life as an object's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsBoard.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/WallLayer.h"
#include "platform/backend/SdlVideo.h"
#include "platform/backend/TextureCache.h"
#include "platform/backend/WallPicture.h"

namespace tw {
namespace {

using testing::Board;

struct WallRun {
  Vec3 pivot;  // the middle of its bottom edge, as the decoder places a wall
  Vec3 scale;
};

// ------------------------------------------------------------------ drawing

std::shared_ptr<const Sprite> WallPicture() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 100;
  t->rgba.assign(100 * 100 * 4, 255);
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(t);
  s->pivot = {0.5f, 0};
  return s;
}

std::shared_ptr<const Sprite> BallPicture() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 40;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 400;
      const std::uint8_t a = inside ? 200 : 0;
      t->rgba.insert(t->rgba.end(), {40, 90, static_cast<std::uint8_t>(4 * x), a});
    }
  }
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(t);
  return s;
}

const Color kTint{0.9f, 0.95f, 1, 1};
const SpriteRenderer::Shadow kShadow{{0.04f, 0.05f, 0.08f, 1}, {0.16f, -0.16f}, -1};

// A headless view on a dark floor, with the runs either as one layer or as a sprite each,
// and a translucent ball whose shadow lies among the wall shadows and which rolls under
// nothing but over the floor.
struct Scene {
  Engine engine;
  std::unique_ptr<SdlVideo> video;
  WallLayer* layer = nullptr;
  SceneObject* ball = nullptr;
  bool asLayer;

  Scene(int width, int height, float orthographicSize, bool layered) : asLayer(layered) {
    std::string error;
    video = SdlVideo::Create(
        engine, {.window = {.width = width, .height = height}, .headless = true}, error);
    EXPECT_TRUE(video) << error;
    engine.mainCamera().orthographicSize = orthographicSize;
    engine.mainCamera().backgroundColor = {0.07f, 0.08f, 0.13f, 1};
    if (asLayer) {
      SceneObject& obj = engine.CreateObject("Walls");
      layer = &obj.AddComponent<WallLayer>();
      layer->sprite = WallPicture();
      layer->color = kTint;
      layer->shadow = kShadow;
    }
    ball = &engine.CreateObject("Ball");
    auto& picture = ball->AddComponent<SpriteRenderer>();
    picture.sprite = BallPicture();
    picture.sortingOrder = 3;
    SceneObject& shade = engine.CreateObject("Shadow");
    shade.SetParent(ball, false);
    shade.SetLocalPosition({0.05f, -0.07f, 0});
    auto& shadow = shade.AddComponent<SpriteRenderer>();
    shadow.sprite = BallPicture();
    shadow.color = {0, 0, 0, 0.5f};
    shadow.sortingOrder = -1;
  }

  void Add(const WallRun& run) {
    if (asLayer) {
      layer->AddRun(run.pivot, run.scale);
      return;
    }
    SceneObject& obj = engine.CreateObject("Wall");
    obj.SetLocalPosition(run.pivot);
    obj.SetLocalScale(run.scale);
    auto& sr = obj.AddComponent<SpriteRenderer>();
    sr.sprite = WallPicture();
    sr.color = kTint;
    sr.shadow = kShadow;
  }

  std::vector<std::uint8_t> Draw() {
    engine.RequestRender();
    engine.Frame(0.02f);
    PixelRect out;
    EXPECT_TRUE(engine.ReadPixels(0, 0, engine.mainCamera().pixelWidth,
                                  engine.mainCamera().pixelHeight, out));
    return out.rgba;
  }
};

struct PictureCase {
  const char* name;
  int width;
  int height;
  float orthographicSize;  // world units are then height / 2 / this many pixels
  std::vector<WallRun> runs;
};

// Runs at fractional pixels, over several tiles, mirrored as the right and top borders are,
// of length zero (a lone dark pixel), overlapping at a crossing and partly off the target.
std::vector<WallRun> Board1() {
  return {
      {{-0.83f, -0.91f, 0}, {0.137f, 1.71f, 0}},  // up the left
      {{-0.3f, -0.91f, 0}, {1.23f, 0.137f, 0}},   // along the bottom
      {{0.9f, 0.95f, 0}, {0.137f, -1.83f, 0}},    // down the right, mirrored
      {{0, 0.81f, 0}, {-1.9f, 0.137f, 0}},        // along the top, mirrored
      {{0.11f, -0.2f, 0}, {0.137f, 0.9f, 0}},     // a crossing
      {{0.11f, 0.1f, 0}, {0.6f, 0.137f, 0}},      //
      {{-0.4f, 0.3f, 0}, {0.137f, 0, 0}},         // length zero
      {{1.2f, -0.5f, 0}, {0.5f, 0.137f, 0}},      // half off the right edge
  };
}

// A dense maze's worth of short runs, `side` x `side` of them, more in a tile than it fills
// rectangle by rectangle: that tile becomes a picture of them. Past a thousand runs the
// tiles are small.
std::vector<WallRun> Dense(int side) {
  std::vector<WallRun> runs = Board1();
  const float step = 0.5f / static_cast<float>(side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      runs.push_back(
          {{-0.5f + step * static_cast<float>(x), 0.013f + step * static_cast<float>(y), 0},
           {step * (0.6f + 0.1f * static_cast<float>(x % 3)), step * 0.5f, 0}});
    }
  }
  return runs;
}

class WallPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WallPictureTest, ALayerDrawsThePixelsOfASpritePerRun) {
  const PictureCase& c = GetParam();
  std::vector<std::uint8_t> frames[2];
  for (int layered = 0; layered < 2; ++layered) {
    Scene scene(c.width, c.height, c.orthographicSize, layered != 0);
    for (const WallRun& run : c.runs) scene.Add(run);
    scene.ball->SetPosition({-0.55f, -0.6f, 0});
    frames[layered] = scene.Draw();
  }
  ASSERT_FALSE(frames[0].empty());
  EXPECT_EQ(frames[1], frames[0]);
}

INSTANTIATE_TEST_SUITE_P(Targets, WallPictureTest,
                         ::testing::Values(PictureCase{"square", 200, 200, 1, Board1()},
                                           PictureCase{"tall_odd", 333, 517, 1.37f, Board1()},
                                           PictureCase{"wide_zoomed", 1100, 600, 0.8f, Board1()},
                                           PictureCase{"dense_large_tiles", 300, 300, 1, Dense(16)},
                                           PictureCase{"dense_small_tiles", 300, 300, 1,
                                                       Dense(40)}),
                         testing::CaseName());

// The layer's tiles stay while nothing changes, so the still layer takes them; a ball rolling
// across keeps only the tiles it touches out of it. Every frame, still layer or not, and
// whether the runs are one layer or sprites, draws the same pixels; runs added after a few
// frames and a zoom show at once.
TEST(WallPictureTest, EveryFrameOfARollingBallMatchesASpritePerRun) {
  // Few runs on large tiles filled rectangle by rectangle; many on small tiles as pictures.
  for (const std::vector<WallRun>& runs : {Board1(), Dense(40)}) {
    SCOPED_TRACE(runs.size());
    Scene sprites(300, 300, 1, false);
    Scene layered(300, 300, 1, true);
    for (Scene* scene : {&sprites, &layered}) {
      for (const WallRun& run : runs) scene->Add(run);
    }
    bool fromCache = false;
    for (int frame = 0; frame < 50; ++frame) {
      SCOPED_TRACE(frame);
      for (Scene* scene : {&sprites, &layered}) {
        scene->ball->SetPosition({-0.9f + 0.04f * static_cast<float>(frame), -0.6f, 0});
        if (frame == 30) scene->Add({{-0.6f, 0.5f, 0}, {0.9f, 0.2f, 0}});
        if (frame == 40) scene->engine.mainCamera().orthographicSize = 1.25f;
      }
      std::vector<std::uint8_t> want = sprites.Draw();
      std::vector<std::uint8_t> got = layered.Draw();
      fromCache = fromCache || layered.video->LastFrameStats().spritesFromCache > 0;
      ASSERT_EQ(got, want);
      layered.video->SetStillLayerCache(false);
      layered.video->Render();
      PixelRect direct;
      ASSERT_TRUE(layered.video->ReadPixels(0, 0, 300, 300, direct));
      layered.video->SetStillLayerCache(true);
      ASSERT_EQ(direct.rgba, want);
    }
    // Few runs make one large tile of each picture here, which the ball always overlaps.
    if (runs.size() > 100) {
      EXPECT_TRUE(fromCache) << "the layer's tiles never joined the still layer";
    }
  }
}

// A device that lost its textures gets the tiles back from the pixels they keep.
TEST(WallPictureTest, TheWallsComeBackTheSameAfterTheDeviceLostItsTextures) {
  for (const std::vector<WallRun>& runs : {Board1(), Dense(40)}) {
    SCOPED_TRACE(runs.size());
    Scene layered(300, 300, 1, true);
    for (const WallRun& run : runs) layered.Add(run);
    const std::vector<std::uint8_t> before = layered.Draw();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);  // the video backend's watch hears it at once
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
    EXPECT_EQ(layered.Draw(), before);
  }
}

// A window's frame and its read-back at the game's own size are collected one after the other:
// each size keeps its tiles, made once; a change of the runs makes them again, and a size no
// longer drawn lets its tiles go.
TEST(WallPictureTest, EachTargetSizeKeepsItsTilesUntilTheRunsChangeOrItIsNoLongerDrawn) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("Walls");
  auto& layer = obj.AddComponent<WallLayer>();
  layer.sprite = WallPicture();
  for (const WallRun& run : Board1()) layer.AddRun(run.pivot, run.scale);
  std::uint64_t frame = 0;
  video::TextureCache textures(frame);  // few runs: tiles of rectangles, no texture made
  video::WallPictures pictures(textures);
  Camera window;
  window.orthographicSize = 1;
  window.pixelWidth = 270;
  window.pixelHeight = 480;
  Camera game = window;
  game.pixelWidth = 1080;
  game.pixelHeight = 1920;
  std::vector<video::SpriteDraw> draws;
  auto collect = [&](const Camera& cam) {
    draws.clear();
    pictures.Collect(layer, cam, {0, 0, cam.pixelWidth, cam.pixelHeight}, draws);
    pictures.ForgetUnseen();
    EXPECT_FALSE(draws.empty());
  };
  for (int i = 0; i < 5; ++i) {
    collect(window);
    collect(game);
  }
  EXPECT_EQ(pictures.Builds(), 2) << "once a size";
  layer.AddRun({0, 0, 0}, {0.3f, 0.1f, 0});
  collect(window);
  collect(game);
  EXPECT_EQ(pictures.Builds(), 4) << "again after a run was added";
  for (int i = 0; i < 3; ++i) collect(window);
  collect(game);
  EXPECT_EQ(pictures.Builds(), 5) << "a size not drawn for a while was let go";
}

// ------------------------------------------------------------------ physics

// A layer as the decoder makes it: a wall picture's box (size 1, offset up by half).
WallLayer& MakeLayer(Board& b, const std::vector<WallRun>& runs) {
  SceneObject& obj = b.engine.CreateObject("Walls");
  auto& layer = obj.AddComponent<WallLayer>();
  layer.boxOffset = {0, 0.5f};
  for (const WallRun& run : runs) layer.AddRun(run.pivot, run.scale);
  return layer;
}

struct StopCase {
  const char* name;
  std::vector<WallRun> runs;
  Vec2 start;
  Vec2 push;
};

class WallStopTest : public ::testing::TestWithParam<StopCase> {};

// Pushed into the runs from the side, a ball ends where it ends against wall objects: same
// place, same speed, step for step.
TEST_P(WallStopTest, ABallStopsWhereWallObjectsStopIt) {
  const StopCase& c = GetParam();
  Vec3 ends[2];
  for (int layered = 0; layered < 2; ++layered) {
    Board b;
    if (layered != 0) {
      MakeLayer(b, c.runs);
    } else {
      for (const WallRun& run : c.runs) b.Wall(run.pivot, run.scale);
    }
    SceneObject& ball = b.Ball({c.start.x, c.start.y, 0}, 0.3f);
    Board::Push(ball, c.push);
    b.engine.RunFrames(150);
    ends[layered] = ball.Position();
  }
  EXPECT_NEAR(ends[1].x, ends[0].x, 1e-4f);
  EXPECT_NEAR(ends[1].y, ends[0].y, 1e-4f);
  EXPECT_GT(std::fabs(ends[0].x - c.start.x) + std::fabs(ends[0].y - c.start.y), 0.5f)
      << "the ball never moved";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WallStopTest,
    ::testing::Values(
        StopCase{"into_a_long_run_from_below", {{{0, 2, 0}, {6, 1, 0}}}, {0.4f, 0}, {0, 8}},
        StopCase{"into_a_mirrored_run_from_the_left", {{{3, 4, 0}, {1, -6, 0}}}, {0, 1}, {8, 0}},
        StopCase{"into_a_corner_of_two_runs",
                 {{{2, -2, 0}, {1, 5, 0}}, {{0, 2, 0}, {5, 1, 0}}},
                 {0, 0},
                 {8, 8}},
        StopCase{"along_a_column_of_stacked_runs",
                 {{{2, 0, 0}, {1, 1, 0}}, {{2, 1, 0}, {1, 1, 0}}, {{2, 2, 0}, {1, 1, 0}}},
                 {0, 0.2f},
                 {8, 2}}),
    testing::CaseName());

TEST(WallBodyTest, OneBodyForEveryRunAndOneBoxForRunsStackedExactly) {
  Board b;
  WallLayer& layer = MakeLayer(b, {
                                      {{0, 0, 0}, {2, 1, 0}},  // three rows of one run...
                                      {{0, 1, 0}, {2, 1, 0}},
                                      {{0, 2, 0}, {2, 1, 0}},
                                      {{5, 0, 0}, {1, 4, 0}},  // ...a column beside them...
                                      {{8, 0, 0}, {1, 0, 0}},  // ...and a lone dark pixel
                                      {{5, 5, 0}, {1, 1, 0}},  // a gap: not the column's
                                  });
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 1);
  EXPECT_EQ(b.physics->FixtureCount(layer.gameObject()), 3);

  // A run added later is in the body at the next step.
  layer.AddRun({-4, 0, 0}, {1, 1, 0});
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 1);
  EXPECT_EQ(b.physics->FixtureCount(layer.gameObject()), 4);
}

// Records what each solid touch met.
class Touches : public Behaviour<Touches> {
 public:
  std::vector<std::string> met;
  void OnCollisionEnter(const Collision2D& c) override { met.push_back(c.other->name); }
};

TEST(WallBodyTest, ItsTouchesNameTheLayersObjectAndItGoesWithIt) {
  Board b;
  WallLayer& layer = MakeLayer(b, {{{2, -2, 0}, {1, 5, 0}}});
  SceneObject& ball = b.Ball({0, 0, 0}, 0.3f);
  auto& touches = ball.AddComponent<Touches>();
  Board::Push(ball, {8, 0});
  b.engine.RunFrames(60);
  EXPECT_EQ(touches.met, std::vector<std::string>{"Walls"});
  const float stopped = ball.Position().x;
  EXPECT_LT(stopped, 1.5f);

  // Hidden, the walls let the ball through; shown again, they stand where they stood.
  layer.gameObject().SetActive(false);
  b.engine.RunFrames(60);
  EXPECT_GT(ball.Position().x, 3) << "an inactive layer still stopped the ball";
  EXPECT_EQ(b.physics->BodyCount(), 2) << "kept, disabled, for when it is shown again";
  layer.gameObject().SetActive(true);
  ball.SetPosition({0, 0, 0});
  Board::Body(ball).SetVelocity({});
  b.engine.RunFrames(60);
  EXPECT_NEAR(ball.Position().x, stopped, 0.05f);

  Destroy(layer.gameObject());
  b.engine.RunFrames(1);
  EXPECT_EQ(b.physics->BodyCount(), 1) << "the ball's alone";
}

}  // namespace
}  // namespace tw
