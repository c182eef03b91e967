// SPDX-License-Identifier: MIT
// World sprites drawn headless and read back: colour, placement, mirroring, order, the
// still layer, screenshots and the window's letterboxing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/PngFile.h"
#include "platform/Render.h"
#include "platform/backend/SdlVideo.h"
#include "support/TestDir.h"

namespace tw {
namespace {

// 8-bit channels as read back.
struct Bytes {
  int r, g, b, a;
};

Bytes ToBytes(Color c) {
  auto b = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void ExpectPixel(const PixelRect& rect, int x, int y, Bytes want, int tolerance = 0) {
  Bytes got = ToBytes(rect.At(x, y));
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

std::shared_ptr<const Texture> Flat(int w, int h, Bytes c) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  for (int i = 0; i < w * h; ++i) {
    t->rgba.insert(t->rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
  }
  return t;
}

// Quarters, rows from the top as textures store them: red | green over blue | white.
std::shared_ptr<const Texture> Quarters(int size) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool right = x >= size / 2;
      bool bottom = y >= size / 2;
      Bytes c = !bottom ? (right ? Bytes{0, 255, 0, 255} : Bytes{255, 0, 0, 255})
                        : (right ? Bytes{255, 255, 255, 255} : Bytes{0, 0, 255, 255});
      t->rgba.insert(t->rgba.end(),
                     {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                      static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
    }
  }
  return t;
}

std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> tex,
                                         Vec2 pivot = {0.5f, 0.5f}) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(tex);
  s->pivot = pivot;
  return s;
}

// A headless view on a black background. At the defaults (200 x 200, orthographic size 1)
// a world unit is 100 pixels, so a texture pixel is a screen pixel and world (0, 0) is
// screen (100, 100).
struct Stage {
  Engine engine;
  std::unique_ptr<SdlVideo> video;

  explicit Stage(int size = 200, float orthographicSize = 1) {
    std::string error;
    video = SdlVideo::Create(engine, {.window = {.width = size, .height = size}, .headless = true},
                             error);
    EXPECT_TRUE(video) << error;
    engine.mainCamera().orthographicSize = orthographicSize;
    engine.mainCamera().backgroundColor = {0, 0, 0, 1};
  }

  SpriteRenderer& Add(const std::string& name, std::shared_ptr<const Sprite> sprite, Vec3 pos,
                      SceneObject* parent = nullptr) {
    SceneObject& obj = engine.CreateObject(name);
    if (parent) obj.SetParent(parent, false);
    obj.SetLocalPosition(pos);
    auto& sr = obj.AddComponent<SpriteRenderer>();
    sr.sprite = std::move(sprite);
    return sr;
  }

  PixelRect DrawAndRead() {
    engine.RequestRender();
    engine.Frame(0.02f);
    PixelRect out;
    int w = engine.mainCamera().pixelWidth;
    int h = engine.mainCamera().pixelHeight;
    EXPECT_TRUE(engine.ReadPixels(0, 0, w, h, out));
    return out;
  }
};

TEST(SpriteRenderTest, CreateHandsTheRendererToTheEngineAndSizesTheView) {
  Stage stage;
  Engine& engine = stage.engine;
  std::unique_ptr<SdlVideo>& video = stage.video;
  EXPECT_EQ(engine.systems().renderer, video.get());
  EXPECT_FALSE(video->IsWindowed());
  EXPECT_EQ(engine.mainCamera().pixelWidth, 200);
  EXPECT_EQ(engine.mainCamera().pixelHeight, 200);
  EXPECT_EQ(engine.device().screenWidth, 200);
  EXPECT_EQ(engine.device().screenHeight, 200);
  video.reset();
  EXPECT_EQ(engine.systems().renderer, nullptr);
}

TEST(SpriteRenderTest, NothingToReadBeforeAFrameIsDrawnOrOutsideTheView) {
  Stage stage;
  std::unique_ptr<SdlVideo>& video = stage.video;
  PixelRect out;
  EXPECT_FALSE(video->ReadPixels(0, 0, 1, 1, out));
  stage.DrawAndRead();
  EXPECT_FALSE(video->ReadPixels(190, 0, 20, 1, out));
  EXPECT_FALSE(video->ReadPixels(0, -1, 1, 1, out));
  EXPECT_FALSE(video->ReadPixels(0, 0, 0, 1, out));
}

// Drawn colour = tint x material colour, clamped per channel, alpha-blended over black.
// A sprite's shadow: its rectangle again in the shadow's ink, shifted by a share of the
// picture's shorter side (a long run casts as far as a square), drawn at the shadow's own
// order, so it lies under a neighbouring wall and never darkens a picture itself.
TEST(SpriteRenderTest, AShadowIsTheRectangleShiftedByAShareOfItsShorterSide) {
  Stage stage;  // 200 x 200, world (0, 0) at screen (100, 100), 100 pixels a unit
  const Color ink{0.2f, 0.2f, 0.4f, 1};
  auto white = MakeSprite(Flat(100, 100, {255, 255, 255, 255}), {0.5f, 0});
  // A long run 80 x 20 px from (20, 20) to (100, 40) on screen, counted from the top...
  auto& run = stage.Add("run", white, {-0.2f, 0.6f, 0});
  run.gameObject().SetLocalScale({0.8f, 0.2f, 1});
  run.sortingOrder = 0;
  run.shadow = {ink, {0.5f, -0.5f}, -1};
  // ...and a neighbouring wall, 20 x 20 px, right under its shadow's far end.
  auto& square = stage.Add("square", white, {0.1f, 0.4f, 0});
  square.gameObject().SetLocalScale({0.2f, 0.2f, 1});
  PixelRect frame = stage.DrawAndRead();  // rows from the bottom
  auto at = [&](int x, int yFromTop) { return ToBytes(frame.At(x, 199 - yFromTop)); };
  const Bytes white8{255, 255, 255, 255};
  const Bytes ink8 = ToBytes(ink);
  const Bytes black{0, 0, 0, 255};
  struct Probe {
    const char* what;
    int x, y;
    Bytes want;
  };
  const Probe probes[] = {
      {"the run itself stays white", 95, 38, white8},
      {"shifted 10 px right and down: half the run's 20 px thickness", 60, 45, ink8},
      {"not shifted by half the run's length", 135, 45, black},
      {"the shadow starts 10 px in", 29, 45, black},
      {"the neighbouring wall stays over the shadow", 101, 41, white8},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    Bytes got = at(p.x, p.y);
    EXPECT_NEAR(got.r, p.want.r, 1);
    EXPECT_NEAR(got.g, p.want.g, 1);
    EXPECT_NEAR(got.b, p.want.b, 1);
  }
}

TEST(SpriteRenderTest, DrawnColourIsTintTimesMaterialClamped) {
  struct Case {
    const char* what;
    Color tint;
    Color material;
    Bytes want;
  };
  const Case cases[] = {
      {"plain", {1, 1, 1, 1}, {1, 1, 1, 1}, {200, 100, 50, 255}},
      {"tinted", {0.5f, 1, 0, 1}, {1, 1, 1, 1}, {100, 100, 0, 255}},
      {"faded material", {1, 0.5f, 1, 1}, {1, 1, 0.5f, 0.5f}, {100, 25, 13, 255}},
      {"over one and below zero", {4, -1, 1, 1}, {1, 1, 1, 2}, {200, 0, 50, 255}},
  };
  // A flat picture takes the filled-rectangle path, a patterned one the textured path.
  for (bool patterned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (patterned ? " patterned" : " flat"));
      Stage stage(40, 0.2f);
      Engine& fresh = stage.engine;
      auto tex = std::make_shared<Texture>(*Flat(20, 20, {200, 100, 50, 255}));
      if (patterned) tex->rgba[3] = 0;  // one clear corner pixel makes it patterned
      auto& sr = fresh.CreateObject("s").AddComponent<SpriteRenderer>();
      sr.sprite = MakeSprite(tex);
      sr.color = c.tint;
      sr.materialColor = c.material;
      fresh.RequestRender();
      fresh.Frame(0.02f);
      PixelRect out;
      ASSERT_TRUE(fresh.ReadPixels(20, 20, 1, 1, out));
      ExpectPixel(out, 0, 0, c.want, 1);
    }
  }
}

TEST(SpriteRenderTest, ReadBackRowsCountFromTheBottom) {
  Stage stage;
  Engine& engine = stage.engine;
  // A bar 10 pixels tall along the bottom edge of the view.
  auto& bar =
      stage.Add("bar", MakeSprite(Flat(200, 10, {255, 255, 255, 255}), {0.5f, 0}), {0, -1, 0});
  (void)bar;
  PixelRect all = stage.DrawAndRead();
  ExpectPixel(all, 5, 0, {255, 255, 255, 255});
  ExpectPixel(all, 5, 9, {255, 255, 255, 255});
  ExpectPixel(all, 5, 10, {0, 0, 0, 255});
  ExpectPixel(all, 5, 199, {0, 0, 0, 255});

  PixelRect row;
  ASSERT_TRUE(engine.ReadPixels(0, 0, 200, 1, row));
  EXPECT_EQ(row.y, 0);
  ExpectPixel(row, 100, 0, {255, 255, 255, 255});
  ASSERT_TRUE(engine.ReadPixels(0, 8, 1, 4, row));
  ExpectPixel(row, 0, 0, {255, 255, 255, 255});  // view row 8
  ExpectPixel(row, 0, 1, {255, 255, 255, 255});  // view row 9
  ExpectPixel(row, 0, 2, {0, 0, 0, 255});        // view row 10
}

// The quarters picture (red green / blue white) with its pivot at the bottom-left corner,
// at world (0, 0) = screen (100, 100): scale signs decide which side of the pivot it lies
// on and which way it faces.
TEST(SpriteRenderTest, NegativeScaleMirrorsAboutThePivot) {
  struct Probe {
    int x, y;
    Bytes want;
  };
  struct Case {
    const char* what;
    Vec3 scale;
    std::vector<Probe> probes;
  };
  const Bytes red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255}, black{0, 0, 0, 255};
  const Case cases[] = {
      {"upright",
       {1, 1, 1},
       {{105, 115, red}, {115, 115, green}, {105, 105, blue}, {95, 105, black}}},
      {"mirrored in x",
       {-1, 1, 1},
       {{85, 115, green}, {95, 115, red}, {85, 105, white}, {105, 105, black}}},
      {"mirrored in y",
       {1, -1, 1},
       {{105, 95, blue}, {115, 95, white}, {105, 85, red}, {105, 105, black}}},
      {"both, doubled",
       {-2, -2, 1},
       {{70, 90, white}, {90, 90, blue}, {70, 70, green}, {90, 70, red}}},
  };
  auto sprite = MakeSprite(Quarters(20), {0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    Engine& fresh = stage.engine;
    SceneObject& obj = fresh.CreateObject("quarters");
    obj.SetLocalScale(c.scale);
    obj.AddComponent<SpriteRenderer>().sprite = sprite;
    fresh.RequestRender();
    fresh.Frame(0.02f);
    PixelRect out;
    ASSERT_TRUE(fresh.ReadPixels(0, 0, 200, 200, out));
    for (const Probe& p : c.probes) ExpectPixel(out, p.x, p.y, p.want);
  }
}

TEST(SpriteRenderTest, RotationTurnsAnticlockwiseAboutThePivot) {
  Stage stage;
  Engine& engine = stage.engine;
  // 40 x 10, pivot at the middle of its left edge, turned 90 degrees: it points up.
  SceneObject& parent = engine.CreateObject("parent");
  parent.SetLocalEulerAngles({0, 0, 60});
  auto& sr = stage.Add("arm", MakeSprite(Quarters(40), {0, 0.5f}), {0, 0, 0}, &parent);
  sr.gameObject().SetLocalEulerAngles({0, 0, 30});
  sr.gameObject().SetLocalScale({1, 0.25f, 1});
  PixelRect out = stage.DrawAndRead();
  ExpectPixel(out, 102, 130, {255, 255, 255, 255}, 2);  // the far half, right side: white
  ExpectPixel(out, 98, 110, {255, 0, 0, 255}, 2);       // near the pivot, left (now top) side
  ExpectPixel(out, 102, 110, {0, 0, 255, 255}, 2);
  ExpectPixel(out, 130, 100, {0, 0, 0, 255});  // where it lay unturned
}

TEST(SpriteRenderTest, APictureThatTurnsAboutItsMiddleStaysWhereItWas) {
  Stage stage;
  // A 40 x 40 square standing on its pivot (the middle of its bottom edge), like a piece in
  // its cell: half a turn about the pivot would flip it below; about its middle it stays.
  for (bool aboutCentre : {false, true}) {
    auto& sr = stage.Add("piece", MakeSprite(Flat(40, 40, {0, 255, 0, 255}), {0.5f, 0}), {0, 0, 0});
    sr.turnAboutCentre = aboutCentre;
    sr.gameObject().SetLocalEulerAngles({0, 0, 180});
    PixelRect out = stage.DrawAndRead();
    ExpectPixel(out, 100, 120, aboutCentre ? Bytes{0, 255, 0, 255} : Bytes{0, 0, 0, 255});
    ExpectPixel(out, 100, 80, aboutCentre ? Bytes{0, 0, 0, 255} : Bytes{0, 255, 0, 255});
    stage.engine.Destroy(sr.gameObject());
    stage.engine.RunFrames(1);
  }
}

TEST(SpriteRenderTest, SortingOrderDecidesWhatIsOnTopThenHierarchyOrder) {
  struct Case {
    const char* what;
    int firstOrder, secondOrder;
    Bytes want;
  };
  const Case cases[] = {
      {"later in the hierarchy on top", 0, 0, {0, 0, 255, 255}},
      {"higher order on top though earlier", 5, 0, {255, 0, 0, 255}},
      {"negative orders too", -1, -2, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage(20, 0.1f);
    Engine& fresh = stage.engine;
    auto& first = fresh.CreateObject("first").AddComponent<SpriteRenderer>();
    first.sprite = MakeSprite(Flat(20, 20, {255, 0, 0, 255}));
    first.sortingOrder = c.firstOrder;
    // Nested, so hierarchy order is not creation order of roots alone.
    SceneObject& holder = fresh.CreateObject("holder");
    SceneObject& child = fresh.CreateObject("second");
    child.SetParent(&holder, false);
    auto& second = child.AddComponent<SpriteRenderer>();
    second.sprite = MakeSprite(Flat(20, 20, {0, 0, 255, 255}));
    second.sortingOrder = c.secondOrder;
    fresh.RequestRender();
    fresh.Frame(0.02f);
    PixelRect out;
    ASSERT_TRUE(fresh.ReadPixels(10, 10, 1, 1, out));
    ExpectPixel(out, 0, 0, c.want);
  }
}

TEST(SpriteRenderTest, InactiveAndInvisibleSpritesDrawNothing) {
  Stage stage;
  auto& hidden = stage.Add("hidden", MakeSprite(Flat(20, 20, {255, 0, 0, 255})), {0, 0, 0});
  hidden.gameObject().SetActive(false);
  auto& clear = stage.Add("clear", MakeSprite(Flat(20, 20, {0, 255, 0, 255})), {0.5f, 0, 0});
  clear.materialColor.a = 0;
  stage.Add("broken", MakeSprite(std::make_shared<Texture>(Texture{8, 8, {1, 2, 3}})),
            {-0.5f, 0, 0});
  PixelRect out = stage.DrawAndRead();
  ExpectPixel(out, 100, 100, {0, 0, 0, 255});
  ExpectPixel(out, 150, 100, {0, 0, 0, 255});
  ExpectPixel(out, 50, 100, {0, 0, 0, 255});
}

// The still layer must never change the picture: a board of walls, a ball rolling over
// some and under others, a wall fading, all compared with a frame drawn without the layer.
TEST(SpriteRenderTest, StillLayerDrawsTheSamePixelsAsDrawingEverything) {
  Stage stage;
  std::unique_ptr<SdlVideo>& video = stage.video;
  auto wall = MakeSprite(Flat(100, 100, {255, 255, 255, 255}), {0.5f, 0});
  auto pattern = MakeSprite(Quarters(40));
  std::vector<SpriteRenderer*> walls;
  for (int i = 0; i < 20; ++i) {
    auto& w = stage.Add("wall", wall, {-0.9f + 0.1f * static_cast<float>(i), -0.6f, 0});
    w.gameObject().SetLocalScale({0.1f, 0.1f, 1});
    w.color = {0.2f + 0.04f * static_cast<float>(i), 0.5f, 0.7f, 1};
    walls.push_back(&w);
  }
  auto& over = stage.Add("pattern above the ball", pattern, {0.3f, -0.55f, 0});
  over.sortingOrder = 2;
  auto& ball = stage.Add("ball", pattern, {-1, -0.55f, 0});
  ball.sortingOrder = 1;
  ball.gameObject().SetLocalScale({0.5f, 0.5f, 1});
  ball.color = {1, 1, 1, 0.7f};

  bool usedLayer = false;
  SdlVideo::Stats last;
  for (int frame = 0; frame < 60; ++frame) {
    ball.gameObject().SetLocalPosition({-1 + 0.035f * static_cast<float>(frame), -0.55f, 0});
    if (frame == 45) walls[3]->materialColor.a = 0.5f;  // a fade starts
    PixelRect cached = stage.DrawAndRead();
    last = video->LastFrameStats();
    usedLayer = usedLayer || last.spritesFromCache > 0;
    if (frame % 5 != 0 && frame < 58) continue;
    video->SetStillLayerCache(false);
    video->Render();
    PixelRect direct;
    ASSERT_TRUE(video->ReadPixels(0, 0, 200, 200, direct));
    video->SetStillLayerCache(true);
    ASSERT_EQ(cached.rgba, direct.rgba) << "frame " << frame;
  }
  EXPECT_TRUE(usedLayer);
  // Still at the end: the walls but the fading one, and the pattern now that the ball has
  // rolled past it. Moving: the ball and the fading wall.
  EXPECT_EQ(last.spritesFromCache, 20);
  EXPECT_EQ(last.spritesDrawn, 2);
}

TEST(SpriteRenderTest, ScreenshotHoldsTheDrawnFrameReadBackAsAPng) {
  Stage stage;
  Engine& engine = stage.engine;
  std::unique_ptr<SdlVideo>& video = stage.video;
  engine.mainCamera().backgroundColor = {0, 0, 0.5f, 1};
  stage.Add("corner", MakeSprite(Flat(10, 10, {255, 200, 0, 255}), {0, 0}), {-1, -1, 0});
  stage.Add("middle", MakeSprite(Quarters(20), {0, 0}), {0, 0, 0});
  const ScratchDir dir("tiltwick-render");
  const std::string path = dir.File("shot.png");
  std::string error;
  ASSERT_TRUE(video->SaveScreenshot(path, error)) << error;  // draws a frame itself
  Image shot;
  ASSERT_TRUE(LoadPng(path, shot, error)) << error;
  ASSERT_EQ(shot.width(), 200);
  ASSERT_EQ(shot.height(), 200);
  EXPECT_EQ(shot.GetPixel(0, 0), Color::FromBytes(255, 200, 0));    // bottom-left sprite
  EXPECT_EQ(shot.GetPixel(10, 10), Color::FromBytes(0, 0, 128));    // background
  EXPECT_EQ(shot.GetPixel(105, 115), Color::FromBytes(255, 0, 0));  // top-left quarter
  EXPECT_EQ(shot.GetPixel(115, 105), Color::FromBytes(255, 255, 255));
  EXPECT_EQ(shot.GetPixel(199, 199), Color::FromBytes(0, 0, 128));
  EXPECT_FALSE(video->SaveScreenshot((dir.path() / "no-such-dir" / "x.png").string(), error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
}

// The window path on SDL's dummy video driver (the tests' environment): a real SDL window
// with no display behind it.
TEST(WindowTest, FullscreenLetterboxesTheGameScreenAndMapsPointers) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  Engine engine;
  std::string error;
  auto video = SdlVideo::Create(
      engine, {.window = {.width = 90, .height = 160}, .screenWidth = 180, .screenHeight = 320},
      error);
  ASSERT_TRUE(video) << error;
  EXPECT_TRUE(video->IsWindowed());
  // The game's screen keeps its size whatever the window's: the board and the ball's speed
  // in world units stay the same.
  EXPECT_EQ(video->ViewWidth(), 180);
  EXPECT_EQ(video->ViewHeight(), 320);
  EXPECT_EQ(engine.mainCamera().pixelWidth, 180);
  EXPECT_EQ(engine.device().screenHeight, 320);
  // The dummy display is landscape (1024 x 768): full screen shows the screen 432 x 768
  // between bars left and right.
  video->ToggleFullscreen();
  ASSERT_TRUE(video->IsFullscreen());
  EXPECT_EQ(video->ViewWidth(), 180);
  int shownWidth = 432;
  int barWidth = (1024 - shownWidth) / 2;
  Vec2 bottomLeft = video->WindowToView(barWidth, 767);
  EXPECT_NEAR(bottomLeft.x, 0.5f * 180 / shownWidth, 1e-3f);
  EXPECT_NEAR(bottomLeft.y, 0.5f * 320 / 768, 1e-3f);
  Vec2 topRight = video->WindowToView(barWidth + shownWidth - 1, 0);
  EXPECT_NEAR(topRight.x, 180 - 0.5f * 180 / shownWidth, 1e-3f);
  EXPECT_NEAR(topRight.y, 320 - 0.5f * 320 / 768, 1e-3f);
  Vec2 onBar = video->WindowToView(barWidth / 2, 0);
  EXPECT_LT(onBar.x, 0);

  engine.mainCamera().backgroundColor = {1, 0, 0, 1};
  engine.Frame(0.02f);  // a window draws every frame
  EXPECT_TRUE(engine.RenderedLastFrame());
  PixelRect corner;
  EXPECT_TRUE(engine.ReadPixels(0, 0, 2, 2, corner)) << "the drawn screen stays readable";
  const ScratchDir dir("tiltwick-window-shot");
  const std::string path = dir.File("shot.png");
  ASSERT_TRUE(video->SaveScreenshot(path, error)) << error;
  Image shot;
  ASSERT_TRUE(LoadPng(path, shot, error, 2048)) << error;
  EXPECT_EQ(shot.width(), 180);  // the game's screen, not the window or its bars
  EXPECT_EQ(shot.GetPixel(0, 0), Color::FromBytes(255, 0, 0));
  EXPECT_EQ(shot.GetPixel(179, 319), Color::FromBytes(255, 0, 0));

  video->ToggleFullscreen();
  EXPECT_FALSE(video->IsFullscreen());
}

TEST(WindowTest, NoDisplayIsAOneLineError) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Engine engine;
  std::string error;
  auto video = SdlVideo::Create(engine, {}, error);
  if (old) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_FALSE(video);
  EXPECT_EQ(engine.systems().renderer, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
