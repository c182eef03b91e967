// SPDX-License-Identifier: MIT
// Only what changed is drawn: a frame that would draw what the target already holds is not
// drawn or presented again, every kind of change (sprite, text, UI element, camera) draws,
// a small change only where it lands, and what is read back is always the true frame. A
// window draws at the size it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/backend/SdlVideo.h"

namespace tw {
namespace {

std::shared_ptr<const Sprite> FlatSprite(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  for (int i = 0; i < size * size; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(t);
  return s;
}

// A small scene with one of everything that draws: a sprite, a label, a panel.
struct Scene {
  Engine engine;
  std::unique_ptr<SdlVideo> video;
  SpriteRenderer* sprite = nullptr;
  Text* label = nullptr;
  RectTransform* panel = nullptr;

  explicit Scene(VideoOptions options) {
    std::string error;
    video = SdlVideo::Create(engine, options, error);
    EXPECT_TRUE(video) << error;
    engine.mainCamera().orthographicSize = 1;
    engine.mainCamera().backgroundColor = {0, 0, 0.5f, 1};
    SceneObject& obj = engine.CreateObject("sprite");
    sprite = &obj.AddComponent<SpriteRenderer>();
    sprite->sprite = FlatSprite(40, 255, 255, 255);
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = {200, 200};
    SceneObject& p = engine.CreateObject("panel");
    p.SetParent(&canvas, false);
    panel = &p.AddComponent<RectTransform>();
    panel->Anchor({0, 0}, {10, 10}, {30, 20});
    p.AddComponent<UIImage>().color = {1, 0, 0, 1};
    SceneObject& l = engine.CreateObject("label");
    l.SetParent(&canvas, false);
    l.AddComponent<RectTransform>().Anchor({0.5f, 1}, {0, -20}, {200, 30});
    label = &l.AddComponent<Text>();
    label->text = "12";
    label->fontSize = 20;
  }
};

struct Change {
  const char* what;
  bool inPlace;  // drawn only where it changed (the rest of the target is kept)
  std::function<void(Scene&)> make;
};

const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"a sprite moves", true,
       [](Scene& s) {
         s.sprite->gameObject().SetLocalPosition({0.2f, 0, 0});
       }},
      {"a sprite's tint", true,
       [](Scene& s) {
         s.sprite->color = {0, 1, 0, 1};
       }},
      {"a sprite's fade", true, [](Scene& s) { s.sprite->materialColor.a = 0.5f; }},
      {"a sprite hides", false, [](Scene& s) { s.sprite->gameObject().SetActive(false); }},
      {"a label's text", true, [](Scene& s) { s.label->text = "11"; }},
      {"a label's colour", true,
       [](Scene& s) {
         s.label->color = {1, 0, 0, 1};
       }},
      {"a label hides", false, [](Scene& s) { s.label->shown = false; }},
      {"a panel moves", true,
       [](Scene& s) {
         s.panel->anchoredPosition = {12, 10};
       }},
      {"the camera's background", false,
       [](Scene& s) {
         s.engine.mainCamera().backgroundColor = {0, 0.5f, 0, 1};
       }},
      {"the camera's zoom", true, [](Scene& s) { s.engine.mainCamera().orthographicSize = 1.5f; }},
  };
  return changes;
}

TEST(ChangedFramesTest, AnUnchangedFrameIsNotDrawnAgainAndEveryChangeIs) {
  for (const Change& change : Changes()) {
    Scene scene({.window = {.width = 200, .height = 200}, .headless = true});
    Engine& engine = scene.engine;
    engine.RequestRender();
    engine.Frame(0.02f);
    EXPECT_FALSE(scene.video->LastFrameStats().skipped);
    engine.RequestRender();
    engine.Frame(0.02f);
    EXPECT_TRUE(scene.video->LastFrameStats().skipped) << "nothing changed";
    PixelRect before;
    ASSERT_TRUE(engine.ReadPixels(0, 0, 200, 200, before)) << "the held frame reads back";

    change.make(scene);
    engine.RequestRender();
    engine.Frame(0.02f);
    EXPECT_FALSE(scene.video->LastFrameStats().skipped) << change.what;
    EXPECT_EQ(scene.video->LastFrameStats().changedAreas > 0, change.inPlace) << change.what;
    PixelRect after;
    ASSERT_TRUE(engine.ReadPixels(0, 0, 200, 200, after));
    EXPECT_NE(before.rgba, after.rgba) << change.what << " shows";

    // The frame drawn in place, then held, is exactly what a fresh draw makes.
    engine.RequestRender();
    engine.Frame(0.02f);
    EXPECT_TRUE(scene.video->LastFrameStats().skipped) << change.what;
    PixelRect held;
    ASSERT_TRUE(engine.ReadPixels(0, 0, 200, 200, held));
    scene.video->SetStillLayerCache(true);  // forgets what the target holds
    engine.RequestRender();
    engine.Frame(0.02f);
    EXPECT_FALSE(scene.video->LastFrameStats().skipped);
    PixelRect fresh;
    ASSERT_TRUE(engine.ReadPixels(0, 0, 200, 200, fresh));
    EXPECT_EQ(held.rgba, fresh.rgba) << change.what;
  }
}

// The text cache gives the entries of texts gone unused to new ones: a label counting down
// through more numbers than the cache keeps, and back to its first one, still shows each as
// a fresh renderer draws it.
TEST(ChangedFramesTest, ALabelCountingDownShowsEachNumberAsAFreshDrawDoes) {
  const VideoOptions options{.window = {.width = 200, .height = 200}, .headless = true};
  auto draw = [](Scene& s, const std::string& text, float x) {
    s.label->text = text;
    s.sprite->gameObject().SetLocalPosition({x, 0, 0});
    s.engine.RequestRender();
    s.engine.Frame(0.02f);
  };
  auto picture = [](Scene& s) {
    PixelRect p;
    EXPECT_TRUE(s.engine.ReadPixels(0, 0, 200, 200, p));
    return p.rgba;
  };
  std::vector<std::string> texts;
  for (int n = 60; n >= 0; --n) texts.push_back(std::to_string(n));
  texts.push_back("60");
  auto checked = [&](std::size_t i) { return i % 15 == 0 || i + 1 == texts.size(); };
  // One engine at a time: the fresh draws first.
  std::vector<std::uint8_t> unlabelled;
  {
    Scene once(options);
    once.label->shown = false;
    draw(once, "", 0.1f);
    unlabelled = picture(once);
  }
  std::vector<std::vector<std::uint8_t>> fresh(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!checked(i)) continue;
    Scene once(options);
    draw(once, texts[i], 0.1f);
    fresh[i] = picture(once);
    EXPECT_NE(fresh[i], unlabelled) << texts[i] << " shows";
  }
  Scene scene(options);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The sprite moves every frame, so that every frame is drawn and the cache ages.
    for (int f = 0; f < 40; ++f) draw(scene, texts[i], static_cast<float>(f % 2) * 0.1f);
    if (checked(i)) {
      EXPECT_EQ(picture(scene), fresh[i]) << texts[i];
    }
  }
}

bool OnDummyDriver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "dummy";
}

// A still window costs nothing but the look at what changed: neither drawn nor presented.
TEST(ChangedFramesTest, AStillWindowIsNeitherDrawnNorPresentedAgain) {
  if (!OnDummyDriver()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  Scene scene({.window = {.width = 100, .height = 100}, .screenWidth = 200, .screenHeight = 200});
  Engine& engine = scene.engine;
  engine.Frame(0.02f);
  std::uint64_t presented = scene.video->FramesPresented();
  EXPECT_EQ(presented, 1u);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(scene.video->LastFrameStats().skipped);
  EXPECT_EQ(scene.video->FramesPresented(), presented);
  scene.label->text = "11";
  engine.Frame(0.02f);
  EXPECT_FALSE(scene.video->LastFrameStats().skipped);
  EXPECT_EQ(scene.video->FramesPresented(), presented + 1);
}

// The window shows the screen at its own size; what is read back is the game's screen at
// the camera's size, the same picture whatever the window.
TEST(ChangedFramesTest, AWindowDrawsAtTheShownSizeAndReadsBackTheGamesScreen) {
  if (!OnDummyDriver()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  PixelRect reference;
  {
    Scene headless({.window = {.width = 200, .height = 200}, .headless = true});
    headless.engine.RequestRender();
    headless.engine.Frame(0.02f);
    ASSERT_TRUE(headless.engine.ReadPixels(0, 0, 200, 200, reference));
  }
  for (int side : {100, 200, 300, 57}) {
    Scene scene(
        {.window = {.width = side, .height = side}, .screenWidth = 200, .screenHeight = 200});
    EXPECT_EQ(scene.video->ShownWidth(), side);
    EXPECT_EQ(scene.engine.mainCamera().pixelWidth, 200);
    scene.engine.RequestRender();
    scene.engine.Frame(0.02f);
    PixelRect read;
    ASSERT_TRUE(scene.engine.ReadPixels(0, 0, 200, 200, read)) << side;
    EXPECT_EQ(read.rgba, reference.rgba) << "window " << side;
    // Read after the frame, without notice: drawn for the read, still the same picture.
    scene.label->text = "11";
    scene.engine.Frame(0.02f);
    PixelRect later;
    ASSERT_TRUE(scene.engine.ReadPixels(0, 0, 200, 200, later));
    EXPECT_NE(later.rgba, reference.rgba) << "the read follows the game";
  }
}

}  // namespace
}  // namespace tw
