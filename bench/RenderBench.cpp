// SPDX-License-Identifier: MIT
// The cost of drawing one frame on the software renderer, headless (the same rasteriser a
// window gets without a GPU): a board of about 300 wall tiles, a rolling ball, a few pieces
// and a level's UI (bar, labels, slider, rounded panel). Render() ends with SDL_RenderFlush,
// so the time is the whole frame's drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/backend/SdlVideo.h"

namespace tw {
namespace {

// Appends four bytes per texel, row after row, so rgba ends up size * size * 4 long with alpha 255
// throughout.
std::shared_ptr<const Texture> Flat(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  for (int i = 0; i < size * size; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
  return t;
}

// Alpha comes from the distance between a texel's centre and the disc's edge, clamped to one
// texel, which gives a soft rim. With size 100 the radius is 50: a centre 49 away or nearer is
// opaque, 49.5 gives 127, 50 or more gives 0. The colour stays the same under zero alpha, so only
// alpha shapes the disc.
std::shared_ptr<const Texture> Disc(int size) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  float c = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
      auto a = static_cast<std::uint8_t>(Clamp01(c - d) * 255);
      t->rgba.insert(t->rgba.end(), {255, 140, 60, a});
    }
  }
  return t;
}

// The sprite shares the texture instead of copying it, so sprites made from one picture keep it
// alive together.
std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> tex, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(tex);
  s->pivot = pivot;
  return s;
}

// Owns the engine and the video made on it. Members are destroyed in reverse order, so video goes
// before the engine it was created with and must stay declared after it. ball, walls and clock
// only point at things the engine holds.
struct BenchScene {
  Engine engine;
  std::unique_ptr<SdlVideo> video;
  SceneObject* ball = nullptr;
  std::vector<SpriteRenderer*> walls;
  Text* clock = nullptr;

  BenchScene(int width, int height, bool stillLayer, bool texturedWalls = false,
             bool withUI = true) {
    std::string error;
    video = SdlVideo::Create(
        engine, {.window = {.width = width, .height = height}, .headless = true}, error);
    // A constructor has no benchmark state to skip with, so a failed video ends the whole process.
    if (!video) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    video->SetStillLayerCache(stillLayer);
    // 17 x 30 cells of 0.3 units: the border and every third row and column, with gaps.
    auto wallTexture = std::make_shared<Texture>(*Flat(100, 255, 255, 255));
    // A bevelled edge makes the picture patterned: drawn as a scaled blit, not a fill.
    if (texturedWalls) {
      // 100 texels * 4 bytes * 4 rows: the red byte of the first 400 texels drops to 200 and the
      // rest of the picture stays white.
      for (int i = 0; i < 100 * 4 * 4; i += 4) wallTexture->rgba[static_cast<std::size_t>(i)] = 200;
    }
    auto wall = MakeSprite(wallTexture, {0.5f, 0});
    const int cols = 17;
    const int rows = 30;
    const float cell = 0.3f;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
        // Border cells number 90 and these rules add 185 inside, 275 walls in all. Row 3 column 7
        // stays empty: 7 % 5 is 2, the row's gap, and 7 is no multiple of 3.
        bool inner = (r % 3 == 0 && c % 5 != 2) || (c % 3 == 0 && r % 4 != 2);
        if (!border && !inner) continue;
        SceneObject& o = engine.CreateObject("Wall");
        // Columns centre on zero, from -2.4 to 2.4. Rows subtract 15 rather than 14.5 because the
        // wall's pivot is 0 in y, on the tile's edge, while it is 0.5 in x.
        o.SetLocalPosition({(static_cast<float>(c) - (cols - 1) / 2.0f) * cell,
                            (static_cast<float>(r) - rows / 2.0f) * cell, 0});
        o.SetLocalScale({cell, cell, 1});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = wall;
        // Frame() fades the walls through these pointers, so a wall must outlive the last frame
        // drawn.
        walls.push_back(&sr);
      }
    }
    auto disc = MakeSprite(Disc(100), {0.5f, 0.5f});
    for (int i = 0; i < 4; ++i) {
      SceneObject& piece = engine.CreateObject("Piece");
      piece.SetLocalPosition({-1.5f + static_cast<float>(i), 2.0f, 0});
      piece.SetLocalScale({0.3f, 0.3f, 1});
      // The pieces stand at 0, 15, 30 and 45 degrees, so the frame has both upright and rotated
      // sprites.
      piece.SetLocalEulerAngles({0, 0, 15.0f * static_cast<float>(i)});
      auto& sr = piece.AddComponent<SpriteRenderer>();
      sr.sprite = disc;
      sr.sortingOrder = 1;
    }
    ball = &engine.CreateObject("Ball");
    ball->SetLocalScale({0.25f, 0.25f, 1});
    auto& br = ball->AddComponent<SpriteRenderer>();
    br.sprite = disc;
    br.sortingOrder = 2;

    SceneObject& canvas = engine.CreateObject("Canvas");
    // Without the UI the elements below are still built under an inactive canvas, so clock is set
    // either way and Frame() needs no second path.
    canvas.SetActive(withUI);
    canvas.AddComponent<Canvas>();
    auto element = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) -> SceneObject& {
      SceneObject& o = engine.CreateObject(name);
      o.SetParent(&canvas, false);
      o.AddComponent<RectTransform>().Anchor(anchor, pos, size);
      return o;
    };
    UIImage& bar = element("Bar", {0.5f, 1}, {0, -20}, {1040, 150}).AddComponent<UIImage>();
    bar.color = {0, 0, 0, 0.55f};
    bar.cornerRadius = 40;
    Text& title = element("Title", {0, 1}, {40, -35}, {600, 120}).AddComponent<Text>();
    title.text = "Level 12";
    title.alignment = TextAlign::LEFT;
    title.fontSize = 64;
    clock = &element("Clock", {1, 1}, {-40, -35}, {300, 120}).AddComponent<Text>();
    clock->alignment = TextAlign::RIGHT;
    clock->fontSize = 72;
    element("Progress", {0.5f, 1}, {0, -190}, {1000, 24}).AddComponent<Slider>().value = 0.6f;
    UIImage& panel = element("Panel", {0.5f, 0}, {0, 60}, {800, 220}).AddComponent<UIImage>();
    panel.color = {0.25f, 0.55f, 0.95f, 0.92f};
    panel.cornerRadius = 60;
    Text& label = element("Label", {0.5f, 0}, {0, 60}, {800, 220}).AddComponent<Text>();
    label.text = "Play again";
    label.fontSize = 80;
  }

  // Moves the scene on to frame i and draws it. It calls Render() directly and never runs an
  // engine frame, so no game logic or physics enters the time.
  void Frame(int i, bool fadeWalls) {
    float t = static_cast<float>(i) * 0.02f;
    ball->SetLocalPosition({2 * std::sin(t), 3 * std::cos(t * 0.7f), 0});
    // The text changes once in 60 frames: "0:59" for frames 0 to 59, "0:58" from 60, and back to
    // "0:59" at 3600.
    if (clock) clock->text = "0:" + std::to_string(59 - (i / 60) % 60);
    if (fadeWalls) {
      // One alpha between 0.5 and 1 goes to every wall, and it moves with t.
      for (SpriteRenderer* w : walls) w->materialColor.a = 0.5f + 0.5f * std::fabs(std::sin(t));
    }
    video->Render();
  }
};

// Draws 40 frames off the clock first, so first-use work stays out of the figures. The index i
// runs on into the timed loop, so the ball does not jump between the two.
void RenderFrames(benchmark::State& state, bool stillLayer, bool fadeWalls,
                  bool texturedWalls = false) {
  BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), stillLayer,
                   texturedWalls);
  int i = 0;
  for (int warm = 0; warm < 40; ++warm) scene.Frame(i++, fadeWalls);
  for (auto _ : state) scene.Frame(i++, fadeWalls);
  // These counts describe the last timed frame alone, not an average over the run.
  SdlVideo::Stats stats = scene.video->LastFrameStats();
  state.counters["walls"] = static_cast<double>(scene.walls.size());
  state.counters["drawn"] = stats.spritesDrawn;
  state.counters["fromLayer"] = stats.spritesFromCache;
}

// The usual frame: walls still, the ball rolling, the clock ticking.
void BM_Frame(benchmark::State& state) { RenderFrames(state, true, false); }
// The same with every sprite drawn every frame.
void BM_FrameWithoutStillLayer(benchmark::State& state) { RenderFrames(state, false, false); }
// The worst case: every wall fading at once (a level's end), nothing still.
void BM_FrameAllWallsFading(benchmark::State& state) { RenderFrames(state, true, true); }

// 540 x 960 has a quarter of the pixels of 1080 x 1920, so the two times show how much of a frame
// grows with its area.
BENCHMARK(BM_Frame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
// Set against BM_Frame at the same size, this shows what the still layer saves.
BENCHMARK(BM_FrameWithoutStillLayer)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAllWallsFading)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
// Walls whose picture is not one flat colour: a scaled, colour-modulated copy each.
void BM_FrameTexturedWalls(benchmark::State& state) { RenderFrames(state, true, false, true); }
// The pair to BM_FrameTexturedWalls: same patterned walls, but with the still layer off.
void BM_FrameTexturedWallsWithoutStillLayer(benchmark::State& state) {
  RenderFrames(state, false, false, true);
}
// The world alone, to tell its share from the UI's.
void BM_FrameWithoutUI(benchmark::State& state) {
  // Builds its own scene because RenderFrames has no switch for the UI. There are no warm-up
  // frames here, so the first frame counts in the average.
  BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, false,
                   false);
  int i = 0;
  for (auto _ : state) scene.Frame(i++, false);
}
BENCHMARK(BM_FrameWithoutUI)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTexturedWalls)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTexturedWallsWithoutStillLayer)
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// One frame is drawn before the loop so there is a picture to save. The loop then times saving
// alone, each pass writing to the same path, and the file is removed at the end.
void BM_Screenshot(benchmark::State& state) {
  BenchScene scene(1080, 1920, true);
  scene.Frame(0, false);
  std::string path = "/tmp/tiltwick_bench_shot.png";
  std::string error;
  for (auto _ : state) {
    if (!scene.video->SaveScreenshot(path, error)) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
