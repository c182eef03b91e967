// SPDX-License-Identifier: MIT
// The UI as drawn: labels placed by a scaled canvas, alignment, colour, the pressed look,
// the slider's fill and rounded panels, read back from a headless 540 x 960 frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/backend/FontFinder.h"
#include "platform/backend/SdlVideo.h"

namespace tw {
namespace {

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // inclusive pixel bounds
  bool Empty() const { return x1 < 0; }
};

int Red(const PixelRect& r, int x, int y) { return static_cast<int>(r.At(x, y).r * 255 + 0.5f); }

// Where pixels brighter than the black background lie, in view pixels.
Box Ink(const PixelRect& rect, int threshold = 100) {
  Box box;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      if (Red(rect, x, y) < threshold) continue;
      box.x0 = std::min(box.x0, rect.x + x);
      box.x1 = std::max(box.x1, rect.x + x);
      box.y0 = std::min(box.y0, rect.y + y);
      box.y1 = std::max(box.y1, rect.y + y);
    }
  }
  return box;
}

bool HaveFont() { return !SansSerifFont(false).path.empty(); }

struct UiDrawTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<SdlVideo> video;
  SceneObject* canvas = nullptr;

  void SetUp() override {
    std::string error;
    video = SdlVideo::Create(engine, {.window = {.width = 540, .height = 960}, .headless = true},
                             error);
    ASSERT_TRUE(video) << error;
    engine.mainCamera().backgroundColor = {0, 0, 0, 1};
    canvas = &engine.CreateObject("canvas");
    canvas->AddComponent<Canvas>();  // 1080 x 1920 reference: a canvas unit is half a pixel
  }

  SceneObject& Element(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject& obj = engine.CreateObject(name);
    obj.SetParent(canvas, false);
    obj.AddComponent<RectTransform>().Anchor(anchor, pos, size);
    return obj;
  }
  Text& Label(const std::string& s, Vec2 anchor, Vec2 pos, Vec2 size, TextAlign align) {
    Text& text = Element("label", anchor, pos, size).AddComponent<Text>();
    text.text = s;
    text.fontSize = 60;
    text.alignment = align;
    return text;
  }
  PixelRect Draw() {
    engine.RequestRender();
    engine.Frame(0.02f);
    PixelRect out;
    EXPECT_TRUE(engine.ReadPixels(0, 0, 540, 960, out));
    return out;
  }
};

TEST_F(UiDrawTest, AScaledCanvasPlacesAnAnchoredLabelWhereItsRectIs) {
  if (!HaveFont()) GTEST_SKIP() << "no sans-serif font on this machine";
  // 40 canvas units from the left, 60 down from the top, 400 x 100: half that in pixels.
  Text& label = Label("Tilt", {0, 1}, {40, -60}, {400, 100}, TextAlign::LEFT);
  ScreenRect rect = RectOnScreen(label.gameObject(), 540, 960);
  EXPECT_FLOAT_EQ(rect.x, 20);
  EXPECT_FLOAT_EQ(rect.y, 880);
  EXPECT_FLOAT_EQ(rect.width, 200);
  EXPECT_FLOAT_EQ(rect.height, 50);

  Box ink = Ink(Draw());
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.x0, 20);
  EXPECT_LE(ink.x0, 26);  // left-aligned: starts at the rect's left edge
  EXPECT_LT(ink.x1, 220);
  EXPECT_GT(ink.x1 - ink.x0, 30);  // four letters at 30 pixels
  EXPECT_GE(ink.y0, 880);
  EXPECT_LE(ink.y1, 930);
  EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 905, 6);  // centred vertically
}

TEST_F(UiDrawTest, AlignmentPlacesTheTextWithinItsRect) {
  if (!HaveFont()) GTEST_SKIP() << "no sans-serif font on this machine";
  // Rect x 70..470 on screen (800 canvas units wide, centred).
  Text& label = Label("HI", {0.5f, 0.5f}, {0, 0}, {800, 120}, TextAlign::LEFT);
  struct Case {
    TextAlign align;
    double centre;  // of the ink, in pixels
    double tolerance;
  };
  const Case cases[] = {{TextAlign::LEFT, 70 + 20, 20},
                        {TextAlign::CENTER, 270, 3},
                        {TextAlign::RIGHT, 470 - 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    label.alignment = c.align;
    Box ink = Ink(Draw());
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, c.centre, c.tolerance);
    EXPECT_GE(ink.x0, 70);
    EXPECT_LE(ink.x1, 470);
  }
}

TEST_F(UiDrawTest, TextColourAlphaAndTheShownFlag) {
  if (!HaveFont()) GTEST_SKIP() << "no sans-serif font on this machine";
  Text& label = Label("MMMM", {0.5f, 0.5f}, {0, 0}, {800, 200}, TextAlign::CENTER);
  label.fontSize = 120;
  label.color = {1, 0, 0, 1};
  PixelRect full = Draw();
  int brightest = 0;
  for (int y = 400; y < 560; ++y) {
    for (int x = 100; x < 440; ++x) {
      brightest = std::max(brightest, Red(full, x, y));
      EXPECT_EQ(full.At(x, y).g, 0);
    }
  }
  EXPECT_EQ(brightest, 255);

  label.color = {1, 0, 0, 0.5f};
  PixelRect half = Draw();
  brightest = 0;
  for (int y = 400; y < 560; ++y) {
    for (int x = 100; x < 440; ++x) brightest = std::max(brightest, Red(half, x, y));
  }
  EXPECT_NEAR(brightest, 128, 2);

  label.shown = false;
  EXPECT_TRUE(Ink(Draw(), 1).Empty());
}

// A label too wide for its rectangle, as drawn: smaller while that keeps it at the floor (four
// fifths of its 36 pixels here), else on two lines where the rectangle holds them, else at
// the floor and too wide (counted as such).
TEST_F(UiDrawTest, ATooWideLabelShrinksToTheFloorThenTakesTwoLines) {
  if (!HaveFont()) GTEST_SKIP() << "no sans-serif font on this machine";
  const char* text = "Set level here";
  const int own = 36;    // 72 canvas units at half a pixel each
  const int floor = 29;  // four fifths of it, over the 18 pixels of 36 units
  int wide = 0;
  int wideAtFloor = 0;
  int twoLines = 0;
  int twoLinesTall = 0;
  int h = 0;
  ASSERT_TRUE(video->MeasureText(text, own, false, wide, h));
  ASSERT_TRUE(video->MeasureText(text, floor, false, wideAtFloor, h));
  ASSERT_TRUE(video->MeasureText("Set level\nhere", floor, false, twoLines, twoLinesTall));
  const float narrow = (static_cast<float>(wideAtFloor) + static_cast<float>(twoLines)) * 0.5f;
  Text& label = Label(text, {0.5f, 0.5f}, {0, 0}, {2.0f * static_cast<float>(wide) + 40, 120},
                      TextAlign::CENTER);
  label.fontSize = 72;
  RectTransform& rect = *label.gameObject().GetComponent<RectTransform>();
  const Box oneLine = Ink(Draw());
  ASSERT_FALSE(oneLine.Empty());
  const int lineInk = oneLine.y1 - oneLine.y0;
  struct Case {
    const char* what;
    float width, height;  // pixels
    bool twoLines;
    bool smaller;  // than its own size
    int tooWide;
  };
  const Case cases[] = {
      {"smaller", static_cast<float>(wide) * 0.9f, 60, false, true, 0},
      {"two lines", narrow, static_cast<float>(twoLinesTall), true, false, 0},
      {"no room for two: at the floor", narrow, static_cast<float>(twoLinesTall) * 0.6f, false,
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rect.sizeDelta = {2 * c.width, 2 * c.height};
    const Box ink = Ink(Draw());
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(video->LastFrameStats().textsTooWide, c.tooWide);
    if (c.tooWide == 0) {
      EXPECT_LE(ink.x1 - ink.x0 + 1, static_cast<int>(c.width) + 1) << "within its width";
    }
    const int height = ink.y1 - ink.y0;
    if (c.twoLines) {
      EXPECT_GT(height, lineInk * 2) << "two lines";
    } else {
      EXPECT_LT(height, lineInk * 3 / 2) << "one line";
      // Never under the floor: the letters stay near four fifths as tall as their own.
      EXPECT_GE(height * 10, lineInk * 7);
    }
    if (c.smaller) {
      EXPECT_LT(height, lineInk);
    }
  }
}

TEST_F(UiDrawTest, APressedButtonDrawsTintedWhileThePointerIsDownOnIt) {
  SceneObject& obj = Element("button", {0.5f, 0.5f}, {0, 0}, {200, 200});  // 220..320 x 430..530
  obj.AddComponent<UIImage>().color = {1, 1, 1, 1};
  Button& button = obj.AddComponent<Button>();
  button.pressedTint = {0.5f, 0.5f, 0.5f, 1};
  SceneObject& cover = Element("cover", {0.5f, 0.5f}, {80, 0}, {40, 200});  // 300..320
  cover.AddComponent<UIImage>().color = {0, 0, 1, 1};

  struct Case {
    const char* what;
    Vec2 pointer;
    bool down;
    bool interactable;
    int red;
  };
  const Case cases[] = {
      {"down on it", {250, 480}, true, true, 128},
      {"up", {250, 480}, false, true, 255},
      {"down elsewhere", {100, 100}, true, true, 255},
      {"down on the cover over it", {310, 480}, true, true, 255},
      {"down on it, not interactable", {250, 480}, true, false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.input().SetPointer(c.pointer, c.down);
    button.interactable = c.interactable;
    PixelRect out = Draw();
    EXPECT_NEAR(Red(out, 230, 480), c.red, 1);
    EXPECT_EQ(Red(out, 310, 480), 0);  // the cover stays on top
  }
}

TEST_F(UiDrawTest, TheSliderFillsToItsClampedValue) {
  SceneObject& obj = Element("slider", {0.5f, 0.5f}, {0, 0}, {800, 40});  // x 70..470
  Slider& slider = obj.AddComponent<Slider>();
  slider.backgroundColor = {0, 0, 1, 1};
  slider.fillColor = {1, 0, 0, 1};
  struct Case {
    float value;
    int filledTo;  // first pixel column that is background
  };
  const Case cases[] = {{0.25f, 170}, {0.5f, 270}, {1.7f, 470}, {-0.5f, 70}, {0, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    slider.value = c.value;
    PixelRect out = Draw();
    if (c.filledTo > 70) {
      EXPECT_EQ(Red(out, c.filledTo - 1, 480), 255);
    }
    if (c.filledTo < 470) {
      EXPECT_EQ(Red(out, c.filledTo, 480), 0);
      EXPECT_EQ(out.At(c.filledTo, 480).b, 1.0f);
    }
    EXPECT_EQ(out.At(470, 480).b, 0.0f);  // nothing past the bar
  }
}

// A translucent rounded panel: corners cut, and every pixel inside blended exactly once.
TEST_F(UiDrawTest, RoundedPanelsCutTheirCornersAndBlendOnce) {
  SceneObject& obj = Element("panel", {0.5f, 0.5f}, {0, 0}, {400, 300});  // 170..370 x 405..555
  UIImage& image = obj.AddComponent<UIImage>();
  image.color = {1, 1, 1, 0.5f};
  image.cornerRadius = 60;  // 30 pixels
  PixelRect out = Draw();
  int inside = Red(out, 270, 480);
  EXPECT_NEAR(inside, 128, 1);
  EXPECT_EQ(Red(out, 170, 405), 0);  // the very corners are cut away
  EXPECT_EQ(Red(out, 369, 554), 0);
  EXPECT_EQ(Red(out, 172, 553), 0);
  // Each band and each corner's solid part, and the seams between them.
  const int probes[][2] = {{171, 480}, {368, 480}, {270, 406}, {270, 553}, {190, 425},
                           {340, 540}, {199, 434}, {200, 435}, {270, 434}, {270, 435},
                           {199, 525}, {171, 524}, {270, 525}, {270, 524}};
  for (const auto& p : probes) EXPECT_EQ(Red(out, p[0], p[1]), inside) << p[0] << "," << p[1];
}

TEST_F(UiDrawTest, AnImageWithASpriteStretchesItTinted) {
  auto tex = std::make_shared<Texture>();
  tex->width = 2;
  tex->height = 1;
  tex->rgba = {255, 255, 255, 255, 0, 0, 0, 255};  // white | black
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  SceneObject& obj = Element("picture", {0.5f, 0.5f}, {0, 0}, {400, 100});  // 170..370
  UIImage& image = obj.AddComponent<UIImage>();
  image.sprite = sprite;
  image.color = {1, 0.5f, 1, 1};
  PixelRect out = Draw();
  EXPECT_EQ(Red(out, 180, 480), 255);
  EXPECT_NEAR(out.At(180, 480).g * 255, 128, 1);
  EXPECT_EQ(Red(out, 360, 480), 0);
}

}  // namespace
}  // namespace tw
